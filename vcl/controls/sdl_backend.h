#pragma once
// The desktop backend: every shown form in a window of its own through SDL2.
// A form's finished frame goes into its window's surface, and only the part
// that changed is sent to the screen; SDL's input comes back as the
// application's input:
//   mouse press, release, motion, wheel -> InputMouseDown/Up/Move/Wheel
//   key down/up (keys with a VK_ code)  -> InputKeyDown/Up
//   typed text                          -> InputText
//   input-method composition            -> InputComposition (text_input.h)
//   window close                        -> the form's Close() (none while another form is modal)
//   window resized                      -> the form takes the new size
//   window exposed                      -> the last frame rendered again
//   window focused                      -> the form becomes the active form
//   window destroyed from outside       -> the form's Close(); kept open, it gets a new window
//   the keyboard focus gone to no window of ours -> the popups close
// A popup (popup_window.h) gets a window of SDL's popup-menu or tooltip
// kind (on X an override-redirect window the window manager leaves alone)
// at its screen position, and leaves the keyboard focus where it was.
// A form's Constraints are the window's minimum and maximum size, so the
// window manager keeps a drag of its edges within them.
// A lost connection to the display ends the process at once, with a
// message and exit status 1: every later call would fail on it.
// A key that types a character (a letter, digit, sign or space) without Ctrl
// or the left Alt gets its down and up with the text SDL sends for it, so the
// character arrives once. Double clicks are the toolkit's own (its time and
// distance), not SDL's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vcl/controls/backend.h"

struct SDL_Window;
union SDL_Event;

namespace vcl {

// The desktop backend: every shown form in a real window of its own, through SDL2.
class TSdlBackend : public TBackend {
public:
    // Opens SDL's video; raises EOutOfResources when there is no display.
    TSdlBackend();
    // Closes the windows left, then SDL's video.
    ~TSdlBackend() override;
    TSdlBackend(const TSdlBackend&) = delete;
    TSdlBackend& operator=(const TSdlBackend&) = delete;

    // Shows the form's back buffer in its window (Changed: only that part of
    // it); first the window takes the form's caption and, when the form
    // changed it, its size, and is then shown whole.
    void Present(TForm& Form) override;
    void Present(TForm& Form, const TRect& Changed) override;
    // Opens a window of the form's client size; a hidden form loses it.
    void FormShown(TForm& Form) override;
    void FormHidden(TForm& Form) override;
    // Waits up to TimeoutMs for SDL's next event, then delivers it and every
    // other one already queued.
    bool WaitEvent(uint64_t TimeoutMs) override;
    bool HasScreen() const override { return true; }
    // Pushes an event of no meaning of its own into SDL's queue.
    void Wake() override;
    // The desktop's clipboard, through SDL.
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& Text) override;
    TPoint ScreenOrigin(const TForm& Form) override;
    TRect ScreenRect(TPoint At) override;
    // Places the input method's window at the caret of the focused window.
    void SetTextInputArea(TForm& Form, const TRect& Caret) override;

    // The window that shows Form, nullptr when it has none.
    SDL_Window* WindowOf(const TForm& Form) const;

private:
    struct TFormWindow;

    TFormWindow* Find(const TForm& Form) const;
    TFormWindow* FindWindow(uint32_t WindowId) const;
    bool HandleEvent(const SDL_Event& Event);
    bool HandleMouse(const SDL_Event& Event);
    void HandleWindowEvent(const SDL_Event& Event);
    void HandleKey(const SDL_Event& Event);
    bool CloseLostWindows();

    std::vector<std::unique_ptr<TFormWindow>> FWindows;
    void DismissPopupsWithoutFocus();

    std::vector<int32_t> FTextKeys;   // keys held down whose down came as text
    bool FFocusLeft = false;          // one of our windows lost the keyboard focus lately
};

// Makes a TSdlBackend the application's backend and opens windows for the
// forms already shown. False, with the backend left as it was and the
// reason in *Reason, when there is no display to open.
bool UseDesktopBackend(std::string* Reason = nullptr);

}   // namespace vcl
