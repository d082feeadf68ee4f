/*
 * Turns a text edit into a number field: the buttons, arrow keys and wheel go through Step to
 * UpClick or DownClick, which write new text. The text is the value's store, and Value parses it
 * at each call. A press on a button sets FPressed and starts a timer; the mouse, timer, focus and
 * enabling handlers share that state until ReleaseButton clears it. Typing is not held to the
 * range: that waits for CMExit, which can fall back on the number Change last recorded.
 */
#include "vcl/widgets/spin_edit.h"

#include <algorithm>
#include <limits>

#include "vcl/controls/controls_classes.h"
#include "vcl/controls/winapi.h"
#include "vcl/sysutils/strutils.h"

namespace vcl {

namespace {

constexpr UINT RepeatTimerId = 2;   // the edit's caret blinks with timer 1

// The integer a text holds, if it holds one (blanks around it allowed).
bool ReadInteger(const std::string& Text, int& Value)
{
    // Val reports success as code 0, so Value means something only when this returns true.
    int code = 0;
    Val(Trim(Text), Value, code);
    return code == 0;
}

void RegisterAll()
{
    // AutoSize before Font, and Value after the range it is clamped to.
    auto spin = RegisterClass<TSpinEdit, TCustomEdit>("TSpinEdit")
                    .Property("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect, true)
                    .Property("AutoSize", &TCustomEdit::AutoSize, &TCustomEdit::SetAutoSize, true);
    PublishStandardProperties(spin, clWindow, true)
        .Property("Increment", &TSpinEdit::Increment, &TSpinEdit::SetIncrement, 1)
        .Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0)
        .Property("MaxValue", &TSpinEdit::MaxValue, &TSpinEdit::SetMaxValue, 0)
        .Property("MinValue", &TSpinEdit::MinValue, &TSpinEdit::SetMinValue, 0)
        .Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false)
        .Property("Value", &TSpinEdit::Value, &TSpinEdit::SetValue);
    PublishStandardEvents(spin, TKeyEvents::With)
        .Property("OnChange", &TCustomEdit::OnChange, &TCustomEdit::SetOnChange);
}

}   // namespace

void RegisterSpinEditClasses()
{
    // The static's initializer runs once, and the comma operator fixes the order: the edit classes
    // come first because TSpinEdit is registered as a descendant of TCustomEdit.
    static const bool registered = (RegisterEditClasses(), RegisterAll(), true);
    (void)registered;
}

TSpinEdit::TSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner)
{
    SetText("0");
}

int TSpinEdit::Value() const
{
    // A step from an emptied text therefore starts at FMinValue: with a minimum of 5 and an
    // increment of 1, Up shows 6.
    int value = 0;
    return ReadInteger(Text(), value) ? value : FMinValue;
}

void TSpinEdit::SetValue(int Value)
{
    SetText(IntToStr(CheckValue(Value)));
}

int TSpinEdit::CheckValue(int64_t Value) const
{
    // Equal bounds, such as the initial 0 and 0, mean no range. The min and max let the bounds be
    // given in either order, since std::clamp needs the lower one first.
    if (FMaxValue != FMinValue)
        Value = std::clamp<int64_t>(Value, std::min(FMinValue, FMaxValue), std::max(FMinValue, FMaxValue));
    // The sum arrives in 64 bits, so a step up from 2147483647 stays there instead of overflowing.
    constexpr int64_t lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(Value, lowest, highest));
}

void TSpinEdit::UpClick()
{
    if (!ReadOnly())
        SetText(IntToStr(CheckValue(int64_t{Value()} + FIncrement)));
}

void TSpinEdit::DownClick()
{
    if (!ReadOnly())
        SetText(IntToStr(CheckValue(int64_t{Value()} - FIncrement)));
}

void TSpinEdit::Step(TSpinButton Button)
{
    if (Button == sbUp)
        UpClick();
    else if (Button == sbDown)
        DownClick();
}

// ---- layout: the buttons stand inside the frame, on the right, one above the other

TRect TSpinEdit::EditRect() const
{
    // Narrowing the text area keeps text and caret from running under the buttons.
    TRect area = TCustomEdit::EditRect();
    area.Right -= ButtonWidth;
    return area;
}

TRect TSpinEdit::ButtonRect(TSpinButton Button) const
{
    const int frame = FrameWidth();
    const TRect inner = ClientRect().Inflate(-frame, -frame);
    const int middle = inner.Top + inner.Height() / 2;
    // In a control narrower than a button, the left edge stops at the frame.
    const int left = std::max(inner.Right - ButtonWidth, inner.Left);
    if (Button == sbUp)
        return {left, inner.Top, inner.Right, middle};
    if (Button == sbDown)
        return {left, middle, inner.Right, inner.Bottom};
    return {};
}

TSpinEdit::TSpinButton TSpinEdit::ButtonAt(TPoint P) const
{
    for (TSpinButton b : {sbUp, sbDown}) {
        if (ButtonRect(b).Contains(P))
            return b;
    }
    return sbNone;
}

// ---- input

void TSpinEdit::EditKey(WORD& Key, TShiftState Shift)
{
    // The keys are used up even while ReadOnly, when the step itself does nothing; the base edit
    // does not see them.
    if (Key == VK_UP || Key == VK_DOWN) {
        Step(Key == VK_UP ? sbUp : sbDown);
        Key = 0;
        return;
    }
    TCustomEdit::EditKey(Key, Shift);
}

std::string TSpinEdit::PastedText(std::string_view Clipboard) const
{
    std::string kept;
    // The base picks the text to paste first, then the filter drops the rest: "1,234" becomes
    // "1234", but "12.5" becomes "125".
    for (const char c : TCustomEdit::PastedText(Clipboard)) {
        if ((c >= '0' && c <= '9') || c == '-' || c == '+')
            kept += c;
    }
    return kept;
}

void TSpinEdit::EditChar(char Key)
{
    // Control characters such as backspace must reach the base edit. The unsigned cast keeps bytes
    // from 128 up from counting as negative and slipping through the test below 32.
    const auto byte = static_cast<unsigned char>(Key);
    if (byte < 32 || (Key >= '0' && Key <= '9') || Key == '-' || Key == '+')
        TCustomEdit::EditChar(Key);
}

void TSpinEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const TSpinButton button = Button == mbLeft ? ButtonAt({X, Y}) : sbNone;
    if (button == sbNone) {
        TCustomEdit::MouseDown(Button, Shift, X, Y);
        return;
    }
    if (!HasEditFocus())
        FocusEdit();
    FPressed = button;
    FPressedHot = true;
    FRepeating = false;
    SetTimer(Handle(), RepeatTimerId, RepeatDelay);
    Invalidate();
    // The step comes after the press is recorded and the timer set, so an OnChange handler that
    // moves the focus away ends the repeat through WMKillFocus.
    Step(button);
    TCustomControl::MouseDown(Button, Shift, X, Y);   // NOLINT(bugprone-parent-virtual-call): places no caret
}

void TSpinEdit::MouseMove(TShiftState Shift, int X, int Y)
{
    if (FPressed != sbNone) {
        // Only the pressed button counts: sliding from the up button onto the down one pauses the
        // steps and does not reverse them.
        const bool hot = ButtonAt({X, Y}) == FPressed;
        if (hot != FPressedHot) {
            FPressedHot = hot;
            Invalidate();
        }
        TCustomControl::MouseMove(Shift, X, Y);   // NOLINT(bugprone-parent-virtual-call): selects no text
        return;
    }
    TCustomEdit::MouseMove(Shift, X, Y);
}

void TSpinEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Releasing another mouse button during a press goes to the edit and leaves the repeat
    // running.
    if (Button == mbLeft && FPressed != sbNone) {
        ReleaseButton();
        TCustomControl::MouseUp(Button, Shift, X, Y);   // NOLINT(bugprone-parent-virtual-call): as the press
        return;
    }
    TCustomEdit::MouseUp(Button, Shift, X, Y);
}

void TSpinEdit::ReleaseButton()
{
    // Mouse release, focus loss and disabling can each call this, so a second call has to do
    // nothing.
    if (FPressed == sbNone)
        return;
    FPressed = sbNone;
    FPressedHot = false;
    if (HandleAllocated())
        KillTimer(Handle(), RepeatTimerId);
    Invalidate();
}

bool TSpinEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    // The base edit has first claim on the wheel. Otherwise one message is one step, however large
    // WheelDelta is, and an unfocused edit returns false so that the wheel is not taken.
    if (TCustomEdit::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    if (!HasEditFocus() || WheelDelta == 0)
        return false;
    Step(WheelDelta > 0 ? sbUp : sbDown);
    return true;
}

void TSpinEdit::WMTimer(TMessage& Message)
{
    if (Message.WParam != RepeatTimerId) {
        TCustomEdit::WMTimer(Message);
        return;
    }
    // The first tick ends the long delay; setting a timer with the same id replaces it, so later
    // ticks come at RepeatInterval.
    if (!FRepeating) {
        FRepeating = true;
        SetTimer(Handle(), RepeatTimerId, RepeatInterval);
    }
    // The timer keeps running while the pointer is off the button, so steps resume at the next
    // tick after it returns.
    if (FPressedHot)
        Step(FPressed);
}

void TSpinEdit::WMKillFocus(TMessage& Message)
{
    ReleaseButton();
    TCustomEdit::WMKillFocus(Message);
}

void TSpinEdit::CMEnabledChanged(TMessage& Message)
{
    // A disabled window gets no mouse input, so the release that would end the press might not
    // arrive.
    if (!Enabled())
        ReleaseButton();
    TCustomEdit::CMEnabledChanged(Message);
}

// A typed value outside the range is brought into it before OnExit, and
// a text that is no number back to the last number shown.
void TSpinEdit::CMExit(TMessage& Message)
{
    int value = 0;
    // The last number may itself be out of range: with 0..100, typing 500 and then emptying the
    // text gives 100 through SetValue. A number within the range is not rewritten, so "007" stays
    // as typed.
    if (!ReadInteger(Text(), value))
        SetValue(FLastNumber);
    else if (CheckValue(value) != value)
        SetValue(value);
    TCustomEdit::CMExit(Message);
}

void TSpinEdit::Change()
{
    int value = 0;
    // Recorded unclamped on each change; a text that does not parse leaves the earlier number for
    // CMExit.
    if (ReadInteger(Text(), value))
        FLastNumber = value;
    TCustomEdit::Change();
}

// ---- painting

void TSpinEdit::Paint()
{
    TCustomEdit::Paint();
    PaintButton(*Canvas(), sbUp);
    PaintButton(*Canvas(), sbDown);
}

// A raised button (sunken while held with the pointer on it) with a small
// solid arrow in the middle.
void TSpinEdit::PaintButton(TCanvas& Canvas, TSpinButton Button)
{
    TRect r = ButtonRect(Button);
    if (r.IsEmpty())
        return;
    const bool down = FPressed == Button && FPressedHot;
    if (down) {
        Frame3D(&Canvas, r, clBtnShadow, clBtnShadow, 1);
    } else {
        Frame3D(&Canvas, r, cl3DLight, cl3DDkShadow, 1);
        Frame3D(&Canvas, r, clBtnHighlight, clBtnShadow, 1);
    }
    Canvas.Brush()->SetColor(clBtnFace);
    Canvas.FillRect(r);
    // At most 4 rows, fewer on a small face: one 11 wide and 4 high gets min(3, 6) = 3.
    const int rows = std::clamp(std::min(r.Height() - 1, (r.Width() + 1) / 2), 1, 4);
    const int shift = down ? 1 : 0;
    const int cx = r.Left + (r.Width() - 1) / 2 + shift;
    const int top = r.Top + (r.Height() - rows) / 2 + shift;
    Canvas.Brush()->SetColor(Enabled() ? clBtnText : clGrayText);
    for (int row = 0; row < rows; ++row) {
        // With 4 rows the up arrow is 1, 3, 5 and 7 pixels wide from the top; the down arrow runs
        // the other way.
        const int half = Button == sbUp ? row : rows - 1 - row;
        Canvas.FillRect({cx - half, top + row, cx + half + 1, top + row + 1});
    }
}

}   // namespace vcl
