#include "vcl/controls/input_router.h"

#include <cstdlib>

#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/controls/winapi.h"
#include "vcl/sysutils/clock.h"

namespace vcl {

namespace {

struct TButtonMessages {
    WPARAM Flag;
    UINT Down, Up, DoubleClick;
};

TButtonMessages MessagesOf(TMouseButton Button)
{
    switch (Button) {
    case mbRight: return {MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};
    case mbMiddle: return {MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK};
    default: return {MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
    }
}

// Drops the button flags a caller passes in: held buttons are tracked in FButtons alone.
TShiftState Modifiers(TShiftState Shift)
{
    TShiftState modifiers;
    for (TShiftStateFlag f : {ssShift, ssAlt, ssCtrl}) {
        if (Shift.Contains(f))
            modifiers.Include(f);
    }
    return modifiers;
}

// The key that types an ASCII character; VK_PACKET for the others.
WORD KeyOfChar(unsigned char C)
{
    if (C >= 'a' && C <= 'z')
        return static_cast<WORD>(C - 'a' + 'A');
    if ((C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9'))
        return C;
    switch (C) {
    case ' ': return VK_SPACE;
    case '\r': return VK_RETURN;
    case '\t': return VK_TAB;
    case '\b': return VK_BACK;
    case 27: return VK_ESCAPE;
    default: return VK_PACKET;
    }
}

// The bytes of the UTF-8 character that starts with Lead.
size_t Utf8Length(unsigned char Lead)
{
    // The tests must run from the highest lead byte down, as each range includes those above it. A
    // stray continuation byte such as 0x80 counts as a character of one byte.
    if (Lead >= 0xF0)
        return 4;
    if (Lead >= 0xE0)
        return 3;
    if (Lead >= 0xC0)
        return 2;
    return 1;
}

}   // namespace

// Returns -1 when the key types nothing. Ctrl turns a letter into its control code, so Ctrl+C
// gives 'C' - 'A' + 1 = 3, and Alt suppresses the character altogether.
int CharOfKey(WORD Key, TShiftState Shift)
{
    if (Shift.Contains(ssAlt))
        return -1;
    const bool isLetter = Key >= 'A' && Key <= 'Z';
    if (Shift.Contains(ssCtrl))
        return isLetter ? Key - 'A' + 1 : -1;
    if (isLetter)
        return Shift.Contains(ssShift) ? Key : Key - 'A' + 'a';
    // The string is indexed by digit, with ')' first for 0: Shift+2 gives '@'.
    if (Key >= '0' && Key <= '9')
        return Shift.Contains(ssShift) ? ")!@#$%^&*("[Key - '0'] : Key;
    switch (Key) {
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_BACK: return '\b';
    case VK_ESCAPE: return 27;
    case VK_SPACE: return ' ';
    default: return -1;
    }
}

// The capture holds within its own top-level window: input the application
// sent on to a popup reaches the popup.
HWND TInputRouter::Target(HWND Root, TPoint P) const
{
    if (FCapture && FApp.WindowTable().Exists(FCapture) && FApp.WindowTable().Root(FCapture) == Root)
        return FCapture;
    return FApp.WindowTable().HitTest(Root, P);
}

void TInputRouter::MouseDown(HWND Root, TPoint P, TMouseButton Button, TShiftState Shift)
{
    FModifiers = Modifiers(Shift);
    Hover(Root, P);
    FApp.PointerOver(FHover);
    const HWND target = Target(Root, P);
    if (!target)
        return;
    if (TWindowEntry* root = FApp.WindowTable().Find(Root))
        FApp.SetActiveForm(dynamic_cast<TForm*>(root->Control));
    const TButtonMessages messages = MessagesOf(Button);
    if (!FocusOnPress(target)) {
        FRefusedButtons |= messages.Flag;
        return;
    }
    const uint64_t now = MonotonicMs();
    const bool doubleClick = IsDoubleClick(target, Button, P, now);
    // The press after a double click starts a new pair.
    FLastPress = doubleClick ? TPress{} : TPress{target, Button, P, now};
    FButtons |= messages.Flag;
    if (!FCapture)
        FCapture = target;
    SendMouse(target, doubleClick ? messages.DoubleClick : messages.Down, P);
}

void TInputRouter::MouseUp(HWND Root, TPoint P, TMouseButton Button, TShiftState Shift)
{
    FModifiers = Modifiers(Shift);
    const HWND target = Target(Root, P);
    const WPARAM flag = MessagesOf(Button).Flag;
    FButtons &= ~flag;
    if (!FButtons)
        FCapture = 0;
    Hover(Root, P);
    FApp.PointerOver(FHover);
    const bool refused = (FRefusedButtons & flag) != 0;
    FRefusedButtons &= ~flag;
    if (target && !refused)
        SendMouse(target, MessagesOf(Button).Up, P);
}

void TInputRouter::MouseMove(HWND Root, TPoint P, TShiftState Shift)
{
    FModifiers = Modifiers(Shift);
    Hover(Root, P);
    if (const HWND target = Target(Root, P))
        SendMouse(target, WM_MOUSEMOVE, P);
    FApp.PointerOver(FHover);   // after the move: a control may name its hint as the pointer moves over it
}

void TInputRouter::MouseWheel(HWND Root, TPoint P, int Delta, TShiftState Shift)
{
    FModifiers = Modifiers(Shift);
    // The wheel goes to the window under the pointer even during a capture, and its message keeps
    // P in top-level coordinates.
    const HWND target = FApp.WindowTable().HitTest(Root, P);
    if (!target)
        return;
    const int keys = static_cast<int>(FButtons | ShiftStateToKeys(FModifiers));
    TMessage message{WM_MOUSEWHEEL, MakeWParam(keys, Delta), MakeLParam(P.X, P.Y), 0};
    FApp.Guard([&] { FApp.Deliver(target, message); });
}

void TInputRouter::KeyDown(WORD Key, TShiftState Shift)
{
    FModifiers = Modifiers(Shift);
    const HWND focus = GetFocus();
    if (!focus)
        return;
    const LRESULT result = SendKey(focus, WM_KEYDOWN, Key);
    const int c = CharOfKey(Key, FModifiers);
    // A nonzero result from WM_KEYDOWN holds back the character.
    if (c >= 0 && result == 0)
        SendKey(focus, WM_CHAR, static_cast<WPARAM>(c));
}

void TInputRouter::KeyUp(WORD Key, TShiftState Shift)
{
    FModifiers = Modifiers(Shift);
    if (const HWND focus = GetFocus())
        SendKey(focus, WM_KEYUP, Key);
}

void TInputRouter::TypeText(const std::string& Text)
{
    for (size_t i = 0; i < Text.size();) {
        const auto lead = static_cast<unsigned char>(Text[i]);
        // Text that ends in the middle of a character is cut at its last byte instead of being
        // read past the end.
        const size_t length = std::min(Utf8Length(lead), Text.size() - i);
        const WORD key = length == 1 ? KeyOfChar(lead) : WORD{VK_PACKET};
        // Read anew for each character, so a handler that moves the focus redirects the rest of
        // the text.
        const HWND focus = GetFocus();
        if (!focus)
            break;
        FModifiers = (lead >= 'A' && lead <= 'Z') ? TShiftState{ssShift} : TShiftState{};
        if (SendKey(focus, WM_KEYDOWN, key) == 0) {
            // A character of several bytes is sent as one WM_CHAR per byte between a single key
            // down and key up: the bytes C3 A9 make two.
            for (size_t b = 0; b < length; ++b)
                SendKey(focus, WM_CHAR, static_cast<unsigned char>(Text[i + b]));
        }
        SendKey(focus, WM_KEYUP, key);
        i += length;
    }
    FModifiers = {};
}

TShiftState TInputRouter::KeyboardState() const
{
    return FModifiers + KeysToShiftState(FButtons);
}

void TInputRouter::Hover(HWND Root, TPoint P)
{
    FPointerRoot = Root;
    FPointerPos = P;
    const HWND wnd = FApp.WindowTable().HitTest(Root, P);
    if (wnd != FHover) {
        const HWND old = FHover;
        FHover = wnd;
        if (old)
            FApp.Guard([&] { SendMessage(old, CM_MOUSELEAVE); });
        if (wnd)
            FApp.Guard([&] { SendMessage(wnd, CM_MOUSEENTER); });
    }
}

// A press on a tab stop gives it the focus before it sees the press. When
// a handler of that move keeps the focus elsewhere (an exit that refuses
// to let go), the press must not reach the control, which would take the
// focus anyway; nor must it reach a window that the move freed.
bool TInputRouter::FocusOnPress(HWND Wnd)
{
    const TWindowEntry* entry = FApp.WindowTable().Find(Wnd);
    if (!entry)
        return false;
    TWinControl* control = entry->Control;
    if (!control || !control->TabStop() || control->Focused() || !control->CanFocus())
        return true;
    FApp.Guard([control] { control->SetFocus(); });
    if (!FApp.WindowTable().Exists(Wnd))
        return false;
    const TForm* form = GetParentForm(control);
    const TWinControl* focused = form ? form->ActiveControl() : nullptr;
    return focused && (focused == control || control->ContainsControl(focused));
}

bool TInputRouter::IsDoubleClick(HWND Wnd, TMouseButton Button, TPoint P, uint64_t Now) const
{
    // Both limits are inclusive, and the distance is checked on each axis separately.
    return FLastPress.Wnd == Wnd && FLastPress.Button == Button && Now - FLastPress.Time <= DoubleClickTime &&
           std::abs(P.X - FLastPress.Pos.X) <= DoubleClickDistance &&
           std::abs(P.Y - FLastPress.Pos.Y) <= DoubleClickDistance;
}

// P in top-level coordinates; the message gets it relative to Wnd.
void TInputRouter::SendMouse(HWND Wnd, UINT Msg, TPoint P)
{
    // With the window's origin at (100, 50), a P of (110, 70) is sent as (10, 20).
    const TPoint origin = FApp.WindowTable().ClientOrigin(Wnd);
    TMessage message{Msg, FButtons | ShiftStateToKeys(FModifiers), MakeLParam(P.X - origin.X, P.Y - origin.Y), 0};
    FApp.Guard([&] { FApp.Deliver(Wnd, message); });
}

LRESULT TInputRouter::SendKey(HWND Wnd, UINT Msg, WPARAM Key)
{
    // The result starts at 0, which KeyDown and TypeText read as leave to send the character.
    TMessage message{Msg, Key, 1, 0};   // a repeat count of 1
    FApp.Guard([&] { FApp.Deliver(Wnd, message); });
    return message.Result;
}

}   // namespace vcl
