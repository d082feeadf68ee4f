/*
 * Builds message boxes from a text, a kind and a set of buttons, and runs them modally.
 * CreateMessageDialog adds the icon, label and buttons as children owned by the form, then LayOut
 * derives the form's size from theirs, and Centre places the finished size on the screen. That
 * order matters, since each step reads widths and heights the one before has set. MessageDlg wraps
 * this with ShowModal, and both ShowMessage and the application's error hook go through
 * MessageDlg.
 */
#include "vcl/widgets/dialogs.h"

#include <algorithm>
#include <vector>

#include "vcl/controls/application.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/widgets/button.h"
#include "vcl/widgets/label.h"

namespace vcl {

namespace {

constexpr int Margin = 12;   // around the dialog's contents
constexpr int IconSize = 32;
constexpr int IconGap = 12;         // between the icon and the text
constexpr int TextButtonGap = 16;   // between the text and the buttons
constexpr int ButtonGap = 6;
constexpr int ButtonWidth = 75, ButtonHeight = 25;
constexpr int ButtonPadding = 16;   // at least this much room beside a button's caption
constexpr int MaxTextWidth = 480;   // a longer message wraps

// One row of the button table. Name becomes the component's name, Caption is shown with its &
// marking the accelerator, and Result is what the modal dialog returns when that button ends it.
struct TButtonKind {
    TMsgDlgBtn Button;
    const char* Name;
    const char* Caption;
    TModalResult Result;
};

// In the order the buttons stand.
constexpr TButtonKind ButtonKinds[] = {
    {mbYes, "Yes", "&Yes", mrYes},
    {mbNo, "No", "&No", mrNo},
    {mbOK, "OK", "OK", mrOk},
    {mbCancel, "Cancel", "Cancel", mrCancel},
    {mbAbort, "Abort", "&Abort", mrAbort},
    {mbRetry, "Retry", "&Retry", mrRetry},
    {mbIgnore, "Ignore", "&Ignore", mrIgnore},
    {mbAll, "All", "&All", mrAll},
    {mbNoToAll, "NoToAll", "N&o to All", mrNoToAll},
    {mbYesToAll, "YesToAll", "Yes to &All", mrYesToAll},
};

const char* CaptionOf(TMsgDlgType DlgType)
{
    switch (DlgType) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    default: return "";
    }
}

// OK is preferred to Yes, and without either the table's order decides: a set of mbRetry and
// mbAbort gives mbAbort, which stands earlier. The last return is reached with an empty set, which
// AddButtons has replaced by then.
TMsgDlgBtn DefaultButton(TMsgDlgButtons Buttons)
{
    for (TMsgDlgBtn b : {mbOK, mbYes})
        if (Buttons.Contains(b))
            return b;
    for (const TButtonKind& kind : ButtonKinds)
        if (Buttons.Contains(kind.Button))
            return kind.Button;
    return mbOK;
}

// The first of the three found in the set settles the answer, so at most one button of a dialog
// gets true. With Yes, No and Cancel, asking about mbNo finds mbCancel first and returns false.
// With Abort, Retry and Ignore each button gets false.
bool IsCancelButton(TMsgDlgButtons Buttons, TMsgDlgBtn Button)
{
    for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
        if (Buttons.Contains(b))
            return b == Button;
    return false;
}

// The kind's picture, drawn with shapes: no image files to ship.
class TDialogIcon : public TCustomControl {
public:
    TDialogIcon(TComponent* AOwner, TMsgDlgType Kind) : TCustomControl(AOwner), FKind(Kind)
    {
        SetBounds(0, 0, IconSize, IconSize);
        // The corners around the shape are filled with Color(), so following the parent's colour
        // makes them blend into the dialog.
        SetParentColor(true);
    }

protected:
    void Paint() override
    {
        TCanvas& canvas = *Canvas();
        canvas.Brush()->SetColor(Color());
        // The disc and the triangle leave corners uncovered, so the background has to be filled
        // before the shape.
        canvas.FillRect(ClientRect());
        const bool warning = FKind == mtWarning;
        const TColor fill = warning ? RGB(250, 200, 0) : FKind == mtError ? RGB(200, 30, 30) : RGB(30, 90, 200);
        canvas.Brush()->SetColor(fill);
        canvas.Pen()->SetColor(warning ? RGB(120, 90, 0) : fill);
        canvas.Polygon(warning ? Triangle() : DiscPolygon({1, 1}, IconSize - 2));
        const char* sign = warning ? "!" : FKind == mtError ? "X" : FKind == mtInformation ? "i" : "?";
        canvas.Font()->SetSize(15);
        canvas.Font()->SetStyle({fsBold});
        canvas.Font()->SetColor(warning ? clBlack : clWhite);
        // A clear brush keeps the text from painting a box behind the sign over the shape.
        canvas.Brush()->SetStyle(bsClear);
        const TSize extent = canvas.TextExtent(sign);
        // The sign is centred by its measured extent; in the triangle it goes 3 pixels lower,
        // towards the wider part.
        canvas.TextOut((IconSize - extent.cx) / 2, (IconSize - extent.cy) / 2 + (warning ? 3 : 0), sign);
    }

private:
    static std::vector<TPoint> Triangle()
    {
        return {{IconSize / 2, 1}, {IconSize - 1, IconSize - 2}, {0, IconSize - 2}};
    }

    TMsgDlgType FKind;
};

// A dialog of its own kind: its buttons end it, Close answers mrCancel.
class TMessageForm : public TForm {
public:
    using TForm::TForm;
};

// The caption is set before the width is tested, because the test needs the width the label has
// with the message in it. A label 600 pixels wide is wrapped at 480, while one of 480 or less
// keeps its width.
TLabel* AddMessage(TForm& Dialog, const std::string& Msg)
{
    auto* text = new TLabel(&Dialog);   // owned: freed with the dialog
    text->SetName("Message");
    // A & in a message is shown as it is rather than taken as an accelerator mark.
    text->SetShowAccelChar(false);
    text->SetParent(&Dialog);
    text->SetCaption(Msg);
    if (text->Width() > MaxTextWidth) {
        text->SetWordWrap(true);
        text->SetWidth(MaxTextWidth);
    }
    return text;
}

std::vector<TButton*> AddButtons(TForm& Dialog, TMsgDlgButtons Buttons)
{
    // Buttons is a copy, so putting OK into an empty set does not reach the caller.
    if (Buttons.Empty())
        Buttons = {mbOK};
    const TMsgDlgBtn defaultButton = DefaultButton(Buttons);
    std::vector<TButton*> buttons;
    // Walking the table rather than the set gives the buttons the same order however the caller
    // listed them.
    for (const TButtonKind& kind : ButtonKinds) {
        if (!Buttons.Contains(kind.Button))
            continue;
        auto* button = new TButton(&Dialog);   // owned: freed with the dialog
        button->SetName(kind.Name);
        button->SetCaption(kind.Caption);
        button->SetModalResult(kind.Result);
        button->SetDefault(kind.Button == defaultButton);
        button->SetCancel(IsCancelButton(Buttons, kind.Button));
        // The & is stripped before measuring, as it takes no room on the button. A caption of 50
        // pixels keeps the standard 75, one of 70 gives 86.
        const int captionWidth = FontEngine().TextWidth(*Dialog.Font(), StripAccelerator(kind.Caption).Text);
        button->SetBounds(0, 0, std::max(ButtonWidth, captionWidth + ButtonPadding), ButtonHeight);
        button->SetParent(&Dialog);
        buttons.push_back(button);
    }
    return buttons;
}

// icon | text        over        buttons, centred
void LayOut(TForm& Dialog, TControl* Icon, TLabel& Text, const std::vector<TButton*>& Buttons)
{
    // Starting one gap below zero leaves gaps between buttons but none after the last: two buttons
    // of 75 give -6 + 81 + 81 = 156.
    int buttonsWidth = -ButtonGap;
    for (const TButton* b : Buttons)
        buttonsWidth += b->Width() + ButtonGap;
    const int textLeft = Margin + (Icon ? IconSize + IconGap : 0);
    const int contentHeight = std::max(Icon ? IconSize : 0, Text.Height());
    // The wider of the text row and the button row decides. With an icon the text starts at 12 +
    // 32 + 12 = 56, so a text of 200 beside buttons of 156 gives max(256, 168) + 12 = 268.
    const int width = std::max(textLeft + Text.Width(), Margin + buttonsWidth) + Margin;
    const int buttonsTop = Margin + contentHeight + TextButtonGap;
    Dialog.SetBounds(0, 0, width, buttonsTop + ButtonHeight + Margin);
    if (Icon)
        Icon->SetBounds(Margin, Margin, IconSize, IconSize);
    // A text lower than the icon is centred against it: 16 pixels high beside 32, it starts 8
    // below the margin. A taller text starts at the margin.
    Text.SetBounds(textLeft, Margin + (contentHeight - Text.Height()) / 2, Text.Width(), Text.Height());
    int x = (width - buttonsWidth) / 2;
    for (TButton* b : Buttons) {
        b->SetBounds(x, buttonsTop, b->Width(), ButtonHeight);
        x += b->Width() + ButtonGap;
    }
}

// Over the active form when there is one, else in the middle of the screen.
void Centre(TForm& Dialog)
{
    TApplication* app = Application();
    TRect area = app->Backend().ScreenRect({0, 0});
    if (const TForm* active = app->ActiveForm(); active && active->Visible()) {
        const TPoint origin = app->Backend().ScreenOrigin(*active);
        area = Bounds(origin.X, origin.Y, active->Width(), active->Height());
    }
    Dialog.SetBounds(area.Left + (area.Width() - Dialog.Width()) / 2,
                     area.Top + std::max(0, (area.Height() - Dialog.Height()) / 2), Dialog.Width(), Dialog.Height());
}

}   // namespace

std::unique_ptr<TForm> CreateMessageDialog(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    // The form has no owner, so the returned pointer alone decides when it and its children are
    // freed.
    auto dialog = std::make_unique<TMessageForm>(nullptr);
    if (DlgType == mtCustom) {
        if (const TForm* main = Application()->MainForm())
            dialog->SetCaption(main->Caption());
    } else {
        dialog->SetCaption(CaptionOf(DlgType));
    }
    TControl* icon = nullptr;
    if (DlgType != mtCustom) {
        icon = new TDialogIcon(dialog.get(), DlgType);   // owned: freed with the dialog
        icon->SetName("Image");
        icon->SetParent(dialog.get());
    }
    TLabel* text = AddMessage(*dialog, Msg);
    const std::vector<TButton*> buttons = AddButtons(*dialog, Buttons);
    LayOut(*dialog, icon, *text, buttons);
    Centre(*dialog);
    for (TButton* b : buttons) {
        // Done after AddButtons has marked the default button, so the focus starts on the button
        // that Enter presses.
        if (b->Default())
            dialog->SetActiveControl(b);
    }
    return dialog;
}

TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    // The dialog lives until ShowModal has returned its result, then is freed with its children on
    // leaving.
    const std::unique_ptr<TForm> dialog = CreateMessageDialog(Msg, DlgType, Buttons);
    return dialog->ShowModal();
}

void ShowMessage(const std::string& Msg)
{
    MessageDlg(Msg, mtCustom, {mbOK});
}

void UseMessageDialogForErrors()
{
    // The handler captures nothing, so it depends on no object from this call when it runs later.
    Application()->SetErrorDialog([](const std::string& Message) { MessageDlg(Message, mtError, {mbOK}); });
}

}   // namespace vcl
