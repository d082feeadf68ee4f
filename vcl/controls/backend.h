#pragma once
// What stands between the application and a screen. The loop paints into
// each form's back buffer and hands finished frames to the backend; the
// backend turns the user's input into calls of the application's input
// functions (InputMouseDown ... InputText). The headless backend is the
// default; a desktop backend shows each form in a real window.
#include <cstdint>
#include <string>

#include "vcl/graphics/types.h"

namespace vcl {

class TForm;

// The screen behind the application: shows finished frames and delivers the user's input.
class TBackend {
public:
    virtual ~TBackend() = default;

    // The form's back buffer holds a new frame.
    virtual void Present(TForm& Form) = 0;
    // The same where only Changed (the buffer's coordinates) differs from
    // the last frame; a backend that shows whole frames ignores it.
    virtual void Present(TForm& Form, const TRect& Changed)
    {
        (void)Changed;
        Present(Form);
    }
    // A form became visible or hidden.
    virtual void FormShown(TForm& Form) = 0;
    virtual void FormHidden(TForm& Form) = 0;
    // Waits at most TimeoutMs for input and delivers it; true when some came.
    virtual bool WaitEvent(uint64_t TimeoutMs) = 0;
    // Whether a person sees the forms, so that a dialog may wait for an answer.
    virtual bool HasScreen() const { return false; }
    // Ends the WaitEvent running now, or makes the next one return at once:
    // a message came from another thread. Safe on any thread.
    virtual void Wake() {}

    // Where the form's client area begins on the screen. Forms place
    // themselves where the backend says; the base takes the form's Left and
    // Top, as the headless screen does.
    virtual TPoint ScreenOrigin(const TForm& Form);
    // The part of the screen that holds At where windows may go (without a
    // desktop's panels). The headless screen is DefaultScreen.
    static constexpr TRect DefaultScreen{0, 0, 1920, 1080};
    virtual TRect ScreenRect(TPoint At)
    {
        (void)At;
        return DefaultScreen;
    }

    // The clipboard's text; a backend without a clipboard holds none.
    virtual std::string ClipboardText() { return {}; }
    virtual void SetClipboardText(const std::string&) {}
    // The focused control's caret, in the form's client coordinates: where
    // an input method opens its window.
    virtual void SetTextInputArea(TForm&, const TRect&) {}
};

}   // namespace vcl
