/*
 * Sizes, paints and answers the accelerator for a text label. ShownCaption strips the accelerator
 * mark, and both AdjustSize and Paint split its result with TextRows under the same wrap width, so
 * the measured rows are the painted ones. Changes to text, font, wrapping or bounds lead back to
 * AdjustSize, which sets the new size through SetBounds; FAdjusting breaks that loop. Dispatch
 * hands the focus to FFocusControl, a pointer that Notification clears when the control is
 * removed.
 */
#include "vcl/widgets/label.h"

#include <algorithm>

#include "vcl/controls/controls_classes.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/widgets/text_layout.h"

namespace vcl {

namespace {

void RegisterAll()
{
    auto label = RegisterClass<TLabel, TCustomControl>("TLabel");
    // The size is fitted once the whole label is read (Loaded), whatever the order.
    PublishStandardProperties(label, clBtnFace, false)
        .Property("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, taLeftJustify)
        .Property("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true)
        .Property("Caption", &TControl::Caption, &TControl::SetCaption, std::string())
        .Property("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl, static_cast<TWinControl*>(nullptr))
        .Property("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, true)
        .Property("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false);
    PublishStandardEvents(label, TKeyEvents::Without);
}

}   // namespace

void RegisterLabelClasses()
{
    // The initializer of a local static runs once, and the comma operator keeps its order: the
    // base control classes first, then TLabel, which names TCustomControl as its parent.
    static const bool registered = (RegisterControlsClasses(), RegisterAll(), true);
    (void)registered;
}

TLabel::TLabel(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetParentColor(true);
    SetBounds(0, 0, 65, 17);
    AdjustSize();
}

void TLabel::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    // Alignment only moves rows inside the label, so a repaint is enough and the size stands.
    FAlignment = Value;
    Invalidate();
}

void TLabel::SetAutoSize(bool Value)
{
    if (Value == FAutoSize)
        return;
    FAutoSize = Value;
    // Turned on, this fits the label at once; turned off, AdjustSize returns early and the last
    // size stays.
    AdjustSize();
}

void TLabel::SetWordWrap(bool Value)
{
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    AdjustSize();
    // Needed besides AdjustSize: with AutoSize off, or when the new rows give the same size,
    // nothing else here asks for a repaint.
    Invalidate();
}

void TLabel::SetShowAccelChar(bool Value)
{
    if (Value == FShowAccelChar)
        return;
    FShowAccelChar = Value;
    AdjustSize();
    Invalidate();
}

TCaptionText TLabel::ShownCaption() const
{
    if (FShowAccelChar)
        return StripAccelerator(Caption());
    // An empty mark at the end of the text: the & stays visible and nothing is underlined.
    return {Caption(), Caption().size(), Caption().size()};
}

void TLabel::SetFocusControl(TWinControl* Value)
{
    if (Value == FFocusControl)
        return;
    // The old control must drop its link to this label before the pointer is overwritten, as it
    // cannot be reached from here afterwards.
    if (FFocusControl)
        FFocusControl->RemoveFreeNotification(this);
    FFocusControl = Value;
    if (FFocusControl)
        FFocusControl->FreeNotification(this);
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    // Without this, Dispatch would call CanFocus on a control that is gone.
    if (Operation == opRemove && AComponent == FFocusControl)
        FFocusControl = nullptr;
}

// With AutoSize the text decides the size (a wrapped label's, the height
// for the width given).
void TLabel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    AdjustSize();
}

void TLabel::AdjustSize()
{
    // SetBounds calls back into this method, so FAdjusting stops the recursion. While csLoading is
    // set the properties are still coming in, and Loaded does the fitting afterwards.
    if (!FAutoSize || FAdjusting || ComponentState().Contains(csLoading))
        return;
    FAdjusting = true;
    const TCaptionText caption = ShownCaption();
    // A width of 0 stands for no wrapping, so only line ends in the caption make rows.
    const std::vector<std::string_view> rows = TextRows(*Font(), caption.Text, FWordWrap ? Width() : 0);
    int width = 0;
    for (std::string_view row : rows)
        width = std::max(width, FontEngine().TextWidth(*Font(), row));
    // Height counts rows, not text: three rows of a 13 pixel line give 39.
    const int height = FontEngine().Metrics(*Font()).LineHeight() * static_cast<int>(rows.size());
    // A wrapped label passes its own width back unchanged, so the rows just counted still hold for
    // the new bounds.
    SetBounds(Left(), Top(), FWordWrap ? Width() : width, height);
    FAdjusting = false;
}

void TLabel::Loaded()
{
    TCustomControl::Loaded();
    AdjustSize();
}

// Each row of the stripped caption keeps its place in it, so the row that
// holds the accelerator underlines it.
void TLabel::Paint()
{
    TCanvas& canvas = *Canvas();
    const TRect client = ClientRect();
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(client);
    canvas.Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
    const TCaptionText caption = ShownCaption();
    const int lineHeight = canvas.TextHeight(caption.Text);
    int y = 0;
    for (std::string_view row : TextRows(*Font(), caption.Text, FWordWrap ? Width() : 0)) {
        // Rows are views into caption.Text, so the pointer difference is the row's offset and
        // caption must outlive the loop. For "One\nTwo" with the mark at 4 to 5, the second row
        // starts at 4 and gets the mark 0 to 1; the first ends at 3, before MarkEnd, and has its
        // mark cleared below.
        const size_t start = static_cast<size_t>(row.data() - caption.Text.data());
        TCaptionText line{std::string(row), caption.Mark - std::min(caption.Mark, start),
                          caption.MarkEnd - std::min(caption.MarkEnd, start)};
        if (caption.Mark < start || caption.MarkEnd > start + row.size())
            line.Mark = line.MarkEnd = 0;   // the accelerator is on another row
        const int width = canvas.TextWidth(line.Text);
        // Centred, a 60 pixel row in a 100 pixel client starts at 20.
        const int x = FAlignment == taLeftJustify    ? 0
                      : FAlignment == taRightJustify ? client.Right - width
                                                     : (client.Width() - width) / 2;
        DrawCaption(canvas, TRect{0, y, client.Right, y + lineHeight}.Intersect(client), x, y, line);
        y += lineHeight;
    }
}

void TLabel::Dispatch(TMessage& Message)
{
    if (Message.Msg != CM_DIALOGCHAR) {
        TCustomControl::Dispatch(Message);
        return;
    }
    // A zero key is ruled out first, so it can't match whatever AcceleratorKey gives for a caption
    // without an accelerator. When a condition fails, Result is left as it came.
    if (FFocusControl && FShowAccelChar && Message.WParam != 0 && Message.WParam == AcceleratorKey(Caption()) &&
        FFocusControl->CanFocus()) {
        Message.Result = 1;
        FFocusControl->SetFocus();
    }
}

void TLabel::CMTextChanged(TMessage& Message)
{
    TCustomControl::CMTextChanged(Message);
    AdjustSize();
    // The new text can have the same size as the old one, so the repaint can't be left to the
    // resize.
    Invalidate();
}

void TLabel::CMFontChanged(TMessage& Message)
{
    TCustomControl::CMFontChanged(Message);
    AdjustSize();
}

void TLabel::CMEnabledChanged(TMessage& Message)
{
    TCustomControl::CMEnabledChanged(Message);
    Invalidate();
}

}   // namespace vcl
