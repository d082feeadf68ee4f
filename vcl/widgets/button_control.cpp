/*
 * Tracks whether a button-like control is held down by the mouse or by Space, and turns the
 * release or an accelerator into a click. The input handlers change the three press flags through
 * SetPressedLook, which repaints when the combined state changes. Accelerators arrive as
 * CM_DIALOGCHAR; a focused control also sends that message itself, through its form, when a plain
 * letter or digit is typed. Two drawing helpers for faces and discs stand beside the class.
 */
#include "vcl/widgets/button_control.h"

#include <cmath>
#include <numbers>

#include "vcl/controls/form.h"
#include "vcl/widgets/text_layout.h"

namespace vcl {

void DrawButtonFace(TCanvas& Canvas, TRect& Rect, bool Down)
{
    // The raised frame takes two pixels from each side of Rect and the pressed one a single pixel,
    // so callers must place their content by the Rect they get back.
    if (Down) {
        Frame3D(&Canvas, Rect, clBtnShadow, clBtnShadow, 1);
    } else {
        Frame3D(&Canvas, Rect, cl3DLight, cl3DDkShadow, 1);
        Frame3D(&Canvas, Rect, clBtnHighlight, clBtnShadow, 1);
    }
    Canvas.Brush()->SetColor(clBtnFace);
    Canvas.FillRect(Rect);
}

// Vertices on the circle through the outer pixels' centres: the fill
// takes the pixels whose centres lie inside.
std::vector<TPoint> DiscPolygon(TPoint Corner, int Diameter)
{
    constexpr int steps = 48;
    const double radius = Diameter / 2.0, centreX = Corner.X + radius, centreY = Corner.Y + radius;
    std::vector<TPoint> points;
    for (int i = 0; i < steps; ++i) {
        const double angle = 2 * std::numbers::pi * i / steps;
        // Rounding keeps the disc symmetric where truncation would pull points to one side.
        // Diameter 12 at (0, 0) gives (12, 6) for step 0 and (6, 12) for step 12.
        points.push_back({static_cast<int>(std::lround(centreX + radius * std::cos(angle))),
                          static_cast<int>(std::lround(centreY + radius * std::sin(angle)))});
    }
    return points;
}

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetControlStyle({csClickEvents});
    SetTabStop(true);
}

void TButtonControl::AcceleratorPressed()
{
    Click();
}

void TButtonControl::SetPressedLook(bool Mouse, bool Inside, bool Space)
{
    // Callers pass the current value of any flag they do not mean to change. If the pointer leaves
    // while Space is still down, the state stays pressed and nothing is repainted.
    const bool was = Pressed();
    FMouseDown = Mouse;
    FMouseInside = Inside;
    FSpaceDown = Space;
    if (Pressed() != was)
        Invalidate();
}

void TButtonControl::Dispatch(TMessage& Message)
{
    if (Message.Msg != CM_DIALOGCHAR) {
        TCustomControl::Dispatch(Message);
        return;
    }
    // The zero test keeps an empty key from matching a caption without an accelerator. KeyPress
    // sends letters in upper case for this comparison.
    if (Message.WParam != 0 && Message.WParam == AcceleratorKey(Caption()) && CanFocus()) {
        Message.Result = 1;
        AcceleratorPressed();
    }
}

void TButtonControl::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    if (Key == VK_SPACE && Shift.Empty())
        SetPressedLook(FMouseDown, FMouseInside, true);
}

void TButtonControl::KeyUp(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyUp(Key, Shift);
    // A Space pressed in another control and released here has not set FSpaceDown, so it clicks
    // nothing.
    if (Key != VK_SPACE || !FSpaceDown)
        return;
    // The flag is cleared before Click, so a handler that opens a dialog does not leave the button
    // held down.
    SetPressedLook(FMouseDown, FMouseInside, false);
    Click();
}

void TButtonControl::KeyPress(char& Key)
{
    TCustomControl::KeyPress(Key);
    if (Key == ' ') {
        Key = 0;
        return;
    }
    const char upper = Key >= 'a' && Key <= 'z' ? static_cast<char>(Key - 'a' + 'A') : Key;
    if (!((upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9')))
        return;
    TForm* form = GetParentForm(this);
    TMessage message{CM_DIALOGCHAR, static_cast<WPARAM>(upper), 0, 0};
    if (form)
        form->BroadcastUntilTaken(message);
    Key = 0;   // a button types nothing
}

void TButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
        SetPressedLook(true, true, FSpaceDown);
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TButtonControl::MouseMove(TShiftState Shift, int X, int Y)
{
    // FMouseDown is set by the left button alone, so dragging with another one does not change the
    // look.
    if (FMouseDown)
        SetPressedLook(true, ClientRect().Contains({X, Y}), FSpaceDown);
    TCustomControl::MouseMove(Shift, X, Y);
}

void TButtonControl::WMLButtonUp(TMessage& Message)
{
    SetPressedLook(false, false, FSpaceDown);
    TCustomControl::WMLButtonUp(Message);
}

void TButtonControl::WMSetFocus(TMessage& Message)
{
    TCustomControl::WMSetFocus(Message);
    Invalidate();
}

// Space held while the focus leaves clicks nothing on its release.
void TButtonControl::WMKillFocus(TMessage& Message)
{
    TCustomControl::WMKillFocus(Message);
    SetPressedLook(FMouseDown, FMouseInside, false);
    // The focus frame has to go even when the pressed look did not change.
    Invalidate();
}

void TButtonControl::CMTextChanged(TMessage& Message)
{
    TCustomControl::CMTextChanged(Message);
    Invalidate();
}

void TButtonControl::CMEnabledChanged(TMessage& Message)
{
    TCustomControl::CMEnabledChanged(Message);
    // Dropping the Space flag also keeps the later key release from clicking a control disabled in
    // between.
    SetPressedLook(false, false, false);
    Invalidate();
}

void TButtonControl::EraseBackground(HDC) {}

}   // namespace vcl
