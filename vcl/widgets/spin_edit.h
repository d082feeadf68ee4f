#pragma once
// TSpinEdit: an edit for a whole number, with an up and a down button on
// its right.
//   press on a button    -> one step at once; the button looks pressed
//   held                 -> a step after RepeatDelay ms, then every RepeatInterval ms
//   pointer off the button -> no steps, the button looks raised; back on it: steps again
//   release              -> no more steps
//   Up / Down keys, the wheel while focused -> one step
// A step adds or takes Increment. Value is the text read as an integer;
// a text that is none reads as MinValue. Setting Value writes its text, so
// it fires OnChange when the text changes. A value is clamped to
// MinValue..MaxValue only while the two differ; leaving the edit brings a
// typed value outside the range into it, and a text that is no number
// (emptied to type anew) back to the last number it showed.
// Only digits and signs can be typed.
#include <cstdint>

#include "vcl/widgets/edit.h"

namespace vcl {

class TSpinEdit : public TCustomEdit {
public:
    static constexpr unsigned RepeatDelay = 400;
    static constexpr unsigned RepeatInterval = 100;
    static constexpr int ButtonWidth = 15;

    explicit TSpinEdit(TComponent* AOwner);

    int Value() const;
    void SetValue(int Value);
    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value) { FMinValue = Value; }
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value) { FMaxValue = Value; }
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value; }

protected:
    enum TSpinButton : uint8_t { sbNone, sbUp, sbDown };

    // Value within the range, when there is one.
    int CheckValue(int64_t Value) const;
    // One step up or down; nothing while ReadOnly.
    virtual void UpClick();
    virtual void DownClick();

    TRect EditRect() const override;
    void EditKey(WORD& Key, TShiftState Shift) override;
    void EditChar(char Key) override;
    // Only the digits and signs of the clipboard's first line, as only they can be typed.
    std::string PastedText(std::string_view Clipboard) const override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void WMTimer(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void CMExit(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    // Keeps the last number shown, for a text left with none.
    void Change() override;

private:
    TRect ButtonRect(TSpinButton Button) const;
    TSpinButton ButtonAt(TPoint P) const;
    void Step(TSpinButton Button);
    void ReleaseButton();
    void PaintButton(TCanvas& Canvas, TSpinButton Button);

    int FMinValue = 0;
    int FMaxValue = 0;
    int FIncrement = 1;
    TSpinButton FPressed = sbNone;   // held with the left button
    bool FPressedHot = false;        // and the pointer is on it
    bool FRepeating = false;         // the first repeat has come
    int FLastNumber = 0;             // the last text that read as a number
};

// Registers TSpinEdit with its published properties once.
void RegisterSpinEditClasses();

}   // namespace vcl
