#pragma once
// Text that comes and goes beside the keys: the clipboard, and the
// composition an input method shows while a person types a word in
// several keystrokes (a Japanese reading before it becomes kanji).
//
// The clipboard is the backend's: the desktop's own under the desktop
// backend, one in memory headless.
//
// Composition, as the focused window hears it:
//   WM_IME_STARTCOMPOSITION         an input method begins a composition
//   WM_IME_COMPOSITION              LParam: the TComposition now shown
//   WM_IME_ENDCOMPOSITION           the composition is gone (committed or
//                                   cancelled; committed text comes as typed text)
// A control that shows the composition tells where its caret is with
// SetTextInputArea, so the input method's window opens beside it.
#include <string>

#include "vcl/controls/messages.h"
#include "vcl/graphics/types.h"

namespace vcl {

class TWinControl;

inline constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
inline constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
inline constexpr UINT WM_IME_COMPOSITION = 0x010F;

// The text an input method is composing, and its cursor.
struct TComposition {
    std::string Text;   // UTF-8, not yet part of the control's text
    int Cursor = 0;     // the input method's cursor in it, in characters
};

// The clipboard's text, "" when it holds none.
std::string ClipboardText();
void SetClipboardText(const std::string& Text);

// Input as the backend delivers it: the composition now shown (empty: it
// ended), to the focus window.
void InputComposition(const std::string& Text, int Cursor);

// Where Control's caret is, in its client coordinates, for the input method's window.
void SetTextInputArea(TWinControl& Control, const TRect& Caret);

}   // namespace vcl
