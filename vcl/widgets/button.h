#pragma once
// TButton: a push button with a caption (button_control.h says how the
// mouse, Space and the accelerator press it). Besides those:
//   Enter while it has the focus         -> Click
//   Enter that the focused control and the keys' handlers leave alone
//                                        -> the form's Default button clicks
//   Escape left alone likewise           -> the form's Cancel button clicks
//   Left, Up / Right, Down               -> the focus to the parent's previous / next
//                                           button, wrapping round (a dialog's row)
// A click of a button with a ModalResult sets the form's ModalResult
// before OnClick runs, which ends the form's ShowModal.
// Looks: a raised face, flat while pressed (the caption a pixel down and
// right); a dark ring round the Default button and the focused one; a
// dotted focus frame inside the face while focused; a grey caption while
// disabled.
#include "vcl/controls/form.h"
#include "vcl/widgets/button_control.h"

namespace vcl {

class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* AOwner);

    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }

protected:
    void Click() override;
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void Dispatch(TMessage& Message) override;

private:
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
};

// Registers TButton (after the layers below) once; later calls do nothing.
void RegisterButtonClasses();

}   // namespace vcl
