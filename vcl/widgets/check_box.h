#pragma once
// TCheckBox and TRadioButton: a box (a disc for the radio button) and its
// caption, on the parent's colour. A person's press (a click, Space, the
// accelerator: button_control.h) moves the state on through the virtual
// Toggle, then fires OnClick; a state set in code fires nothing.
//   check box:    unchecked -> checked (-> grayed, with AllowGrayed) -> unchecked
//   radio button: checked, and every other radio button of the same parent unchecked
// Arrow keys on a radio button check the parent's next (Down, Right) or
// previous (Up, Left) radio button and focus it, wrapping round. Of a
// group only the checked radio button is a tab stop (all of them while
// none is), so Tab enters the group at its choice.
// Looks: a sunken white box with a check mark (grey on the face colour when
// grayed or disabled; the face colour while pressed), a dotted focus frame
// round the caption while focused, a grey caption while disabled.
#include <cstdint>
#include <vector>

#include "vcl/classes/typinfo.h"
#include "vcl/widgets/button_control.h"

namespace vcl {

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

// The check box: a box and its caption, checked, unchecked or grayed.
class TCustomCheckBox : public TButtonControl {
public:
    explicit TCustomCheckBox(TComponent* AOwner);

    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return FState; }
    virtual void SetState(TCheckBoxState Value);

protected:
    // The state a person's press leads to.
    virtual void Toggle() = 0;
    void Click() override;
    void AcceleratorPressed() override;
    void Paint() override;
    // The box's picture inside Box.
    virtual void PaintMark(TCanvas& Canvas, const TRect& Box) = 0;
    // Where the caption is drawn: right of the box, centred vertically.
    TRect CaptionRect(TCanvas& Canvas) const;

private:
    TCheckBoxState FState = cbUnchecked;
};

class TCheckBox : public TCustomCheckBox {
public:
    explicit TCheckBox(TComponent* AOwner);

    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }

protected:
    void Toggle() override;
    void PaintMark(TCanvas& Canvas, const TRect& Box) override;

private:
    bool FAllowGrayed = false;
};

// A radio button: checking it unchecks the other radio buttons of its parent.
class TRadioButton : public TCustomCheckBox {
public:
    explicit TRadioButton(TComponent* AOwner);
    // Checking unchecks the parent's other radio buttons.
    void SetState(TCheckBoxState Value) override;

protected:
    void Toggle() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void PaintMark(TCanvas& Canvas, const TRect& Box) override;
    void ParentChanged(TWinControl* OldParent) override;

private:
    // The parent's radio buttons, this one among them.
    std::vector<TRadioButton*> Group();
    void UncheckOthers();
};

template <>
struct TTypeInfoOf<TCheckBoxState> {
    static const TTypeInfo* Get();
};

// Registers TCheckBox and TRadioButton (after the layers below) once; later calls do nothing.
void RegisterCheckBoxClasses();

}   // namespace vcl
