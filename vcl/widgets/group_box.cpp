/*
 * Implements a captioned frame that holds other controls. The font's line height, read through
 * CaptionHeight, drives both the painting and the client area left to aligned children, so the two
 * stay in step when the font changes. A dialog character matching the caption's accelerator moves
 * the focus to a control inside the box, as the box itself is passed over. Changes of text or
 * enabled state only repaint, while a font change lays the children out again.
 */
#include "vcl/widgets/group_box.h"

#include <algorithm>

#include "vcl/controls/controls_classes.h"
#include "vcl/controls/form.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/widgets/text_layout.h"

namespace vcl {

namespace {

constexpr int CaptionLeft = 8;    // where the caption starts in the top edge
constexpr int FramePadding = 2;   // between the frame and the aligned children

void RegisterAll()
{
    auto group = RegisterClass<TGroupBox, TCustomControl>("TGroupBox");
    PublishStandardProperties(group, clBtnFace, false)
        .Property("Caption", &TControl::Caption, &TControl::SetCaption, std::string());
    PublishStandardEvents(group, TKeyEvents::Without).Property("OnResize", &TControl::OnResize, &TControl::SetOnResize);
}

// The first control inside Parent, depth first in tab order, that takes the focus.
TWinControl* FirstFocusable(TWinControl& Parent)
{
    TForm* form = GetParentForm(&Parent);
    if (!form)
        return nullptr;
    TWinControl* found = nullptr;
    for (int i = 0; i < Parent.ControlCount() && !found; ++i) {
        auto* w = dynamic_cast<TWinControl*>(Parent.Controls(i));
        if (!w || !w->CanFocus())
            continue;
        // A control that can take the focus but is no tab stop is searched for one inside it; a
        // tab stop is taken itself, without looking at its children.
        found = w->TabStop() ? w : FirstFocusable(*w);
    }
    return found;
}

}   // namespace

void RegisterGroupBoxClasses()
{
    // The static's initializer runs once however often this is called, and the comma operator
    // registers the base classes before TGroupBox.
    static const bool registered = (RegisterControlsClasses(), RegisterAll(), true);
    (void)registered;
}

TGroupBox::TGroupBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetControlStyle({csAcceptsControls, csClickEvents, csDoubleClicks});
    SetParentColor(true);
    SetBounds(0, 0, 185, 105);
}

int TGroupBox::CaptionHeight() const
{
    return FontEngine().Metrics(*Font()).LineHeight();
}

void TGroupBox::AdjustClientRect(TRect& Rect) const
{
    Rect = TRect{Rect.Left + FramePadding, Rect.Top + CaptionHeight(), Rect.Right - FramePadding,
                 Rect.Bottom - FramePadding};
    // A box too small for its padding gets an empty area, not an inverted one: at width 3, Left is
    // 2 and Right would be 1, so Right becomes 2.
    Rect.Right = std::max(Rect.Right, Rect.Left);
    Rect.Bottom = std::max(Rect.Bottom, Rect.Top);
}

// An etched frame, its top edge through the caption's middle, broken for the caption.
void TGroupBox::Paint()
{
    TCanvas& canvas = *Canvas();
    const TRect client = ClientRect();
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(client);
    const int lineHeight = CaptionHeight();
    TRect frame{client.Left, client.Top + lineHeight / 2, client.Right, client.Bottom};
    TRect inner{frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom};
    // The highlight goes first, one pixel right and down, so that the shadow frame drawn next wins
    // where the two cross.
    Frame3D(&canvas, inner, clBtnHighlight, clBtnHighlight, 1);
    frame.Right -= 1;
    frame.Bottom -= 1;
    Frame3D(&canvas, frame, clBtnShadow, clBtnShadow, 1);
    const TCaptionText caption = StripAccelerator(Caption());
    if (caption.Text.empty())
        return;
    const int width = canvas.TextWidth(caption.Text);
    // Leaves two pixels on each side of the text: a width of 40 gives 8 to 52, with the text drawn
    // from 10.
    const TRect text = TRect{CaptionLeft, 0, CaptionLeft + width + 4, lineHeight}.Intersect(client);
    canvas.Brush()->SetColor(Color());
    canvas.Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
    DrawCaption(canvas, text, CaptionLeft + 2, 0, caption);
}

void TGroupBox::Dispatch(TMessage& Message)
{
    if (Message.Msg != CM_DIALOGCHAR) {
        TCustomControl::Dispatch(Message);
        return;
    }
    // The zero test keeps an empty character from matching a key of 0. Result stays as it came
    // unless a control is found.
    if (Message.WParam == 0 || Message.WParam != AcceleratorKey(Caption()))
        return;
    if (TWinControl* first = FirstFocusable(*this)) {
        Message.Result = 1;
        first->SetFocus();
    }
}

void TGroupBox::CMTextChanged(TMessage& Message)
{
    TCustomControl::CMTextChanged(Message);
    Invalidate();
}

void TGroupBox::CMEnabledChanged(TMessage& Message)
{
    TCustomControl::CMEnabledChanged(Message);
    Invalidate();
}

// The caption's height moves the aligned children.
void TGroupBox::CMFontChanged(TMessage& Message)
{
    TCustomControl::CMFontChanged(Message);
    Realign();
}

}   // namespace vcl
