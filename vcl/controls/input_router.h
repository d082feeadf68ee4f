#pragma once
// Turns raw input into window messages, as the window system does: the
// mouse goes to the deepest visible, enabled window under it (or to the
// window that captured it from a press until the last button is released),
// in that window's client coordinates; a second press of the same button
// on the same window within the double-click time and 4 pixels arrives as
// WM_xBUTTONDBLCLK; a press on a tab stop focuses it first, and when a
// handler of that focus move keeps the focus elsewhere, neither the press
// nor its release is delivered; keys go to the focus window:
//   key down -> WM_KEYDOWN, then WM_CHAR when the key types a character
//               (not when the down moved the focus with Tab)
//   key up   -> WM_KEYUP
#include <cstdint>
#include <string>

#include "vcl/controls/control_events.h"
#include "vcl/controls/messages.h"
#include "vcl/graphics/types.h"

namespace vcl {

class TApplication;

// Routes raw mouse and key input to windows as messages, with capture and double clicks.
class TInputRouter {
public:
    static constexpr UINT DoubleClickTime = 500;    // milliseconds
    static constexpr int DoubleClickDistance = 4;   // pixels either way

    explicit TInputRouter(TApplication& App) : FApp(App) {}

    // P in the client coordinates of the top-level window Root. Shift
    // carries the modifier keys; the buttons are tracked here.
    void MouseDown(HWND Root, TPoint P, TMouseButton Button, TShiftState Shift);
    void MouseUp(HWND Root, TPoint P, TMouseButton Button, TShiftState Shift);
    void MouseMove(HWND Root, TPoint P, TShiftState Shift);
    // Delta in WHEEL_DELTA units of 120 per notch, to the window under P
    // and on to its parents until one uses it.
    void MouseWheel(HWND Root, TPoint P, int Delta, TShiftState Shift);
    void KeyDown(WORD Key, TShiftState Shift);
    void KeyUp(WORD Key, TShiftState Shift);
    // UTF-8 text: per character WM_KEYDOWN, one WM_CHAR per byte, WM_KEYUP.
    void TypeText(const std::string& Text);

    HWND Capture() const { return FCapture; }
    void SetCapture(HWND Wnd) { FCapture = Wnd; }
    void ReleaseCapture() { FCapture = 0; }
    // Where the pointer was last seen: the top-level window and the point
    // in its client coordinates.
    HWND PointerRoot() const { return FPointerRoot; }
    TPoint PointerPos() const { return FPointerPos; }
    // Modifiers of the input being handled, with the buttons held.
    TShiftState KeyboardState() const;

private:
    HWND Target(HWND Root, TPoint P) const;
    void Hover(HWND Root, TPoint P);
    // False when the press must not be delivered.
    bool FocusOnPress(HWND Wnd);
    bool IsDoubleClick(HWND Wnd, TMouseButton Button, TPoint P, uint64_t Now) const;
    void SendMouse(HWND Wnd, UINT Msg, TPoint P);
    LRESULT SendKey(HWND Wnd, UINT Msg, WPARAM Key);

    TApplication& FApp;
    HWND FCapture = 0;
    HWND FHover = 0;
    HWND FPointerRoot = 0;
    TPoint FPointerPos;
    WPARAM FButtons = 0;          // MK_ flags of the buttons held
    WPARAM FRefusedButtons = 0;   // held, their press not delivered
    TShiftState FModifiers;       // ssShift, ssAlt, ssCtrl of the current input
    struct TPress {
        HWND Wnd = 0;
        TMouseButton Button = mbLeft;
        TPoint Pos;
        uint64_t Time = 0;
    } FLastPress;
};

// The character a key types with the given modifiers (Enter 13, Tab 9,
// letters, digits, Space ...), or -1 when it types none.
int CharOfKey(WORD Key, TShiftState Shift);

}   // namespace vcl
