#include "vcl/controls/text_input.h"

#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/controls/winapi.h"

namespace vcl {

namespace {
bool Composing = false;   // the focus window was told a composition began
}

std::string ClipboardText()
{
    return Application()->Backend().ClipboardText();
}

void SetClipboardText(const std::string& Text)
{
    Application()->Backend().SetClipboardText(Text);
}

void InputComposition(const std::string& Text, int Cursor)
{
    const HWND focus = GetFocus();
    if (!focus)
        return;
    Application()->Guard([&] {
        // Empty text sends an end only if a start went before it, so a second empty report sends
        // nothing.
        if (Text.empty()) {
            if (Composing)
                SendMessage(focus, WM_IME_ENDCOMPOSITION);
            Composing = false;
            return;
        }
        if (!Composing)
            SendMessage(focus, WM_IME_STARTCOMPOSITION);
        Composing = true;
        // The message carries a pointer to this local, which dies after SendMessage returns, so a
        // handler must copy what it wants to keep.
        TComposition composition{Text, Cursor};
        SendMessage(focus, WM_IME_COMPOSITION, 0, reinterpret_cast<LPARAM>(&composition));
    });
}

void SetTextInputArea(TWinControl& Control, const TRect& Caret)
{
    TForm* form = GetParentForm(&Control);
    if (!form)
        return;
    const TPoint topLeft = Control.ClientToScreen({Caret.Left, Caret.Top});
    Application()->Backend().SetTextInputArea(*form, Bounds(topLeft.X, topLeft.Y, Caret.Width(), Caret.Height()));
}

}   // namespace vcl
