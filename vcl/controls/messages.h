#pragma once
// Window messages with the Windows numbers, the toolkit's CM_ notifications,
// the mouse-key flags and the virtual key codes, plus the helpers that pack
// and unpack message parameters.
#include <cstdint>

namespace vcl {

using HWND = uint32_t;   // 0 = no window
using UINT = uint32_t;
using WORD = uint16_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// One window message: its number, its two parameters and the handler's result.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

enum : UINT {
    WM_SIZE = 0x0005,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_NCLBUTTONUP = 0x00A2,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSEWHEEL = 0x020A,
    WM_USER = 0x0400,
};

// The toolkit's own notifications between controls.
enum : UINT {
    CM_BASE = 0xB000,
    CM_DIALOGKEY = CM_BASE + 5,    // Enter or Escape (WParam: VK_RETURN, VK_ESCAPE) for the form's buttons
    CM_DIALOGCHAR = CM_BASE + 6,   // an accelerator key (WParam: the letter or digit's key code)
    CM_PARENTFONTCHANGED = CM_BASE + 8,
    CM_PARENTCOLORCHANGED = CM_BASE + 9,
    CM_VISIBLECHANGED = CM_BASE + 11,
    CM_ENABLEDCHANGED = CM_BASE + 12,
    CM_COLORCHANGED = CM_BASE + 13,
    CM_FONTCHANGED = CM_BASE + 14,
    CM_TEXTCHANGED = CM_BASE + 18,
    CM_MOUSEENTER = CM_BASE + 19,
    CM_MOUSELEAVE = CM_BASE + 20,
    CM_ENTER = CM_BASE + 26,
    CM_EXIT = CM_BASE + 27,
    CM_CHANGED = CM_BASE + 55,
};

// Which buttons and keys were down, in the word parameter of mouse messages.
enum : WPARAM {
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010,
};

// WM_SIZE word parameter.
enum : WPARAM { SIZE_RESTORED = 0 };

// Virtual key codes; letters and digits are their upper-case ASCII codes.
enum : WORD {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,   // Alt
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_APPS = 0x5D,   // the menu key
    VK_F1 = 0x70,
    VK_F2 = 0x71,
    VK_F3 = 0x72,
    VK_F4 = 0x73,
    VK_F5 = 0x74,
    VK_F6 = 0x75,
    VK_F7 = 0x76,
    VK_F8 = 0x77,
    VK_F9 = 0x78,
    VK_F10 = 0x79,
    VK_F11 = 0x7A,
    VK_F12 = 0x7B,
    VK_PACKET = 0xE7,   // a typed character that no key of its own produces
};

constexpr WORD LoWord(uintptr_t Value)
{
    return static_cast<WORD>(Value & 0xFFFF);
}
constexpr WORD HiWord(uintptr_t Value)
{
    return static_cast<WORD>((Value >> 16) & 0xFFFF);
}
// Two values cut to 16 bits each, low then high (negative values wrap).
constexpr LPARAM MakeLParam(int Low, int High)
{
    return static_cast<LPARAM>((static_cast<uint32_t>(High & 0xFFFF) << 16) | static_cast<uint32_t>(Low & 0xFFFF));
}
constexpr WPARAM MakeWParam(int Low, int High)
{
    return static_cast<WPARAM>(MakeLParam(Low, High));
}
// The signed 16-bit coordinates of a mouse message.
constexpr int GetXLParam(LPARAM Value)
{
    return static_cast<int16_t>(LoWord(static_cast<uintptr_t>(Value)));
}
constexpr int GetYLParam(LPARAM Value)
{
    return static_cast<int16_t>(HiWord(static_cast<uintptr_t>(Value)));
}

}   // namespace vcl
