/*
 * Turns Enter, Escape, the arrow keys and the presses handled by TButtonControl into clicks or
 * focus moves, and paints the button. Each way of clicking ends in Click, which hands the modal
 * result to the form before the inherited click runs. Key handlers call the base first and then
 * look at Key again, so a handler that clears it stops the button's own action.
 */
#include "vcl/widgets/button.h"

#include <algorithm>
#include <vector>

#include "vcl/controls/controls_classes.h"
#include "vcl/widgets/text_layout.h"

namespace vcl {

namespace {

void RegisterAll()
{
    RegisterClass<TButtonControl, TCustomControl>("TButtonControl");
    auto button = RegisterClass<TButton, TButtonControl>("TButton");
    // Cancel, Default and ModalResult pass as their last argument the value their fields start
    // with in the class; change both together.
    PublishStandardProperties(button, clBtnFace, true)
        .Property("Cancel", &TButton::Cancel, &TButton::SetCancel, false)
        .Property("Caption", &TControl::Caption, &TControl::SetCaption, std::string())
        .Property("Default", &TButton::Default, &TButton::SetDefault, false)
        .Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, TModalResult{mrNone});
    PublishStandardEvents(button, TKeyEvents::With);
}

}   // namespace

void RegisterButtonClasses()
{
    static const bool registered = (RegisterControlsClasses(), RegisterAll(), true);
    (void)registered;
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner)
{
    SetColor(clBtnFace);
    SetBounds(0, 0, 75, 25);
}

void TButton::SetDefault(bool Value)
{
    if (Value == FDefault)
        return;
    FDefault = Value;
    Invalidate();
}

void TButton::Click()
{
    if (FModalResult != mrNone) {
        if (TForm* form = GetParentForm(this))
            form->SetModalResult(FModalResult);
    }
    TButtonControl::Click();
}

void TButton::KeyDown(WORD& Key, TShiftState Shift)
{
    TButtonControl::KeyDown(Key, Shift);
    const bool forward = Key == VK_RIGHT || Key == VK_DOWN;
    if ((!forward && Key != VK_LEFT && Key != VK_UP) || !Parent())
        return;
    // The button itself is let in even if it cannot take the focus, so the search below finds it
    // and the row is not empty.
    std::vector<TButton*> row;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* b = dynamic_cast<TButton*>(Parent()->Controls(i));
        if (b && (b == this || b->CanFocus()))
            row.push_back(b);
    }
    const auto at = std::find(row.begin(), row.end(), this) - row.begin();
    const auto count = static_cast<std::ptrdiff_t>(row.size());
    Key = 0;
    // Adding count - 1 steps back without going negative: Left on the first of three buttons gives
    // (0 + 2) % 3 = 2, the last one.
    if (TButton* next = row[static_cast<size_t>((at + (forward ? 1 : count - 1)) % count)]; next != this)
        next->SetFocus();
}

void TButton::KeyPress(char& Key)
{
    if (Key == '\r') {
        // OnKeyPress sees it first and may swallow it; the button's own keys are not Enter.
        TCustomControl::KeyPress(Key);   // NOLINT(bugprone-parent-virtual-call)
        if (Key == '\r') {
            Key = 0;
            Click();
        }
        return;
    }
    TButtonControl::KeyPress(Key);
}

void TButton::Dispatch(TMessage& Message)
{
    if (Message.Msg != CM_DIALOGKEY) {
        TButtonControl::Dispatch(Message);
        return;
    }
    const bool mine = (Message.WParam == VK_RETURN && FDefault) || (Message.WParam == VK_ESCAPE && FCancel);
    if (mine && CanFocus()) {
        // The message is marked as taken before Click, whose handlers can run arbitrary code. A
        // disabled button leaves Result alone, so the key stays unclaimed.
        Message.Result = 1;
        Click();
    }
}

// ring (default or focused) | face, flat while pressed | caption | focus frame
void TButton::Paint()
{
    TCanvas& canvas = *Canvas();
    TRect face = ClientRect();
    if (FDefault || Focused())
        Frame3D(&canvas, face, clWindowFrame, clWindowFrame, 1);
    const bool down = Pressed();
    DrawButtonFace(canvas, face, down);
    const TCaptionText caption = StripAccelerator(Caption());
    canvas.Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
    canvas.Brush()->SetColor(clBtnFace);
    const TSize extent = canvas.TextExtent(caption.Text);
    // The centre is the same for both frames, so only this shift moves the caption. On a focused
    // 75-pixel button a 30-pixel text starts at 3 + (69 - 30) / 2 = 22 when up, and at 2 + (71 -
    // 30) / 2 + 1 = 23 when down.
    const int shift = down ? 1 : 0;
    DrawCaption(canvas, face, face.Left + (face.Width() - extent.cx) / 2 + shift,
                face.Top + (face.Height() - extent.cy) / 2 + shift, caption);
    if (Focused())
        canvas.DrawFocusRect(face.Inflate(-2, -2));
}

}   // namespace vcl
