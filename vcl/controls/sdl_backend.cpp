#include "vcl/controls/sdl_backend.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>

#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/controls/text_input.h"
#include "vcl/sysutils/exceptions.h"

// Last: on X11 it brings Xlib's macros (KeyPress, None ...), which would
// clash with the toolkit's names.
#include <SDL_syswm.h>

namespace vcl {

namespace {

// Without a display SDL falls back to drivers that draw into memory only; a
// program would then run with no window to see. They count only when asked
// for by name (SDL_VIDEODRIVER), as tests do.
bool ShowsOnScreen(const char* Driver)
{
    const std::string driver = Driver ? Driver : "";
    if (driver != "offscreen" && driver != "dummy")
        return true;
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return requested && driver == requested;
}

// Without a driver asked for by name, the display the environment names
// picks SDL's driver, so that SDL does not probe for a Wayland compositor
// (which prints its own complaint) where only X runs. Empty when there is
// nothing to show windows on.
std::string DisplayProblem()
{
    if (SDL_getenv("SDL_VIDEODRIVER") || SDL_getenv("WAYLAND_DISPLAY"))
        return {};
    if (SDL_getenv("DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        return {};
    }
    return "no display found: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

constexpr int WheelDelta = 120;   // one notch

TShiftState ShiftOf(Uint16 Mod)
{
    TShiftState shift;
    if (Mod & KMOD_SHIFT)
        shift.Include(ssShift);
    if (Mod & KMOD_CTRL)
        shift.Include(ssCtrl);
    if (Mod & KMOD_ALT)
        shift.Include(ssAlt);
    return shift;
}

// The VK_ code of an SDL key, 0 for keys the controls do not know. The
// keypad's digits and signs have none: they come as text.
WORD VirtualKeyOf(SDL_Keycode Key)
{
    if (Key >= SDLK_a && Key <= SDLK_z)
        return static_cast<WORD>('A' + (Key - SDLK_a));
    if (Key >= SDLK_0 && Key <= SDLK_9)
        return static_cast<WORD>(Key);
    if (Key >= SDLK_F1 && Key <= SDLK_F12)
        return static_cast<WORD>(VK_F1 + (Key - SDLK_F1));
    switch (Key) {
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_APPLICATION: return VK_APPS;
    default: return 0;
    }
}

// Ctrl or the left Alt make a key a shortcut; the right Alt (AltGr, which
// Windows reports as Ctrl+Alt) still types.
bool IsShortcut(Uint16 Mod)
{
    return (Mod & (KMOD_CTRL | KMOD_LALT)) != 0 && (Mod & KMOD_RALT) == 0;
}

// Whether SDL follows the key's down with the text it types.
bool TypesText(SDL_Keycode Key, Uint16 Mod)
{
    const bool printable = Key >= ' ' && Key <= '~';   // such keys are named by their character
    return printable && !IsShortcut(Mod);
}

bool ButtonOf(Uint8 SdlButton, TMouseButton& Button)
{
    switch (SdlButton) {
    case SDL_BUTTON_LEFT: Button = mbLeft; return true;
    case SDL_BUTTON_RIGHT: Button = mbRight; return true;
    case SDL_BUTTON_MIDDLE: Button = mbMiddle; return true;
    default: return false;
    }
}

#if defined(SDL_VIDEO_DRIVER_X11)
// A window the window system destroyed from outside (as `xdotool
// windowclose` does) makes SDL's later requests on it fail, and Xlib's
// default answer to an X error is to end the process. While a backend runs,
// errors about the X windows of its forms are taken as news that the window
// is gone: the window is marked lost and the backend closes its form. Other
// errors go to the handler that was there before. Xlib is reached through
// the process's symbols, since SDL brings it in; no link to it is needed.
namespace x11 {

using TErrorHandler = int (*)(Display*, XErrorEvent*);
using TSetErrorHandler = TErrorHandler (*)(TErrorHandler);

struct TWatch {
    unsigned long Window = 0;
    bool Lost = false;
};

// The windows of the backend's forms, the latest 64, in storage that is
// never destroyed: the last errors may come while the process exits.
struct TWatchList {
    std::array<TWatch, 64> Windows{};
    size_t Next = 0;
    TWatch* begin() { return Windows.data(); }
    TWatch* end() { return Windows.data() + Windows.size(); }
    void push_back(TWatch W) { Windows[Next++ % Windows.size()] = W; }
};

TWatchList& Watched()
{
    static constinit TWatchList watched;
    return watched;
}

TErrorHandler PreviousHandler = nullptr;
bool MarkLost(unsigned long Window)
{
    for (TWatch& w : Watched()) {
        if (Window && w.Window == Window) {
            w.Lost = true;
            return true;
        }
    }
    return false;
}

int OnError(Display* Connection, XErrorEvent* Error)
{
    if (MarkLost(Error->resourceid))
        return 0;
    return PreviousHandler ? PreviousHandler(Connection, Error) : 0;
}

// Once for the process, and never taken back: the last errors about a lost
// window arrive when SDL closes its displays, after the backend is gone.
void Install()
{
    static const bool installed = [] {
        const auto set = reinterpret_cast<TSetErrorHandler>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
        if (set)
            PreviousHandler = set(OnError);
        return set != nullptr;
    }();
    (void)installed;
}

using TIOErrorHandler = int (*)(Display*);
using TSetIOErrorHandler = TIOErrorHandler (*)(TIOErrorHandler);
using TSetInputFocus = int (*)(Display*, unsigned long, int, unsigned long);

// A broken connection cannot be mended, and everything after it (SDL's own
// shutdown among it) would wait on it or fail: the process ends here,
// without its exit handlers, with a word on standard error.
[[noreturn]] int OnConnectionLost(Display*)
{
    static const char message[] = "The connection to the X server was lost; the program ends.\n";
    [[maybe_unused]] const ssize_t written = ::write(2, message, sizeof message - 1);
    ::_exit(1);
}

// After SDL's video is up: SDL puts a handler of its own in place there.
void InstallConnectionWatch()
{
    if (const auto set = reinterpret_cast<TSetIOErrorHandler>(dlsym(RTLD_DEFAULT, "XSetIOErrorHandler")))
        set(OnConnectionLost);
}

unsigned long WindowOf(SDL_Window* Window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(Window, &info) && info.subsystem == SDL_SYSWM_X11 ? info.info.x11.window : 0;
}

void Watch(SDL_Window* Window)
{
    if (const unsigned long id = WindowOf(Window))
        Watched().push_back({id, false});
}

// Without a window manager SDL gives every window it shows the keyboard
// focus; a popup hands it back to the window that had it, without raising
// that one over the popup.
void GiveFocusBack(SDL_Window* Window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const auto focus = reinterpret_cast<TSetInputFocus>(dlsym(RTLD_DEFAULT, "XSetInputFocus"));
    if (focus && SDL_GetWindowWMInfo(Window, &info) && info.subsystem == SDL_SYSWM_X11)
        focus(info.info.x11.display, info.info.x11.window, RevertToParent, CurrentTime);
}

// A window stays watched after it is gone: SDL's last requests on it
// (destroying it, among them) still fail.
bool IsLost(SDL_Window* Window)
{
    const unsigned long id = WindowOf(Window);
    for (const TWatch& w : Watched()) {
        if (id && w.Window == id)
            return w.Lost;
    }
    return false;
}

// The window system's own word that a window is gone.
void Notice(const SDL_SysWMmsg& Message)
{
    if (Message.subsystem == SDL_SYSWM_X11 && Message.msg.x11.event.type == DestroyNotify)
        MarkLost(Message.msg.x11.event.xdestroywindow.window);
}

}   // namespace x11
#endif

bool IsLostWindow([[maybe_unused]] SDL_Window* Window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    return x11::IsLost(Window);
#else
    return false;
#endif
}

}   // namespace

// A form's window. Frames go into the window's own surface (on X11 shared
// memory the server reads) and only the changed rectangle is sent on: no
// renderer, so no GL emulation with its threads and memory where the
// display has no GPU, and a caret blink sends a few hundred pixels.
struct TSdlBackend::TFormWindow {
    TForm* Form = nullptr;
    SDL_Window* Window = nullptr;
    // The size form and window last agreed on: a difference is the form's change.
    int Width = 0, Height = 0;
    std::string Title;
    // The form's Constraints as last given to the window (min, then max width
    // and height); a new window has none.
    static constexpr int Unbounded = 32767;   // X11's largest size
    std::array<int, 4> SizeLimits{1, 1, Unbounded, Unbounded};

    explicit TFormWindow(TForm& AForm);
    ~TFormWindow();
    TFormWindow(const TFormWindow&) = delete;
    TFormWindow& operator=(const TFormWindow&) = delete;

    void FollowForm();
    // The window manager holds the window within the form's Constraints.
    void FollowConstraints();
    // Copies Changed (the back buffer's coordinates) into the window and shows it.
    void Show(const TRect& Changed);
    // The whole window again: the back buffer, black beyond it.
    void ShowAll();
};

namespace {

Uint32 WindowFlags(TWindowKind Kind)
{
    switch (Kind) {
    case wkPopupMenu: return SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
    case wkTooltip: return SDL_WINDOW_TOOLTIP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
    default: return SDL_WINDOW_RESIZABLE;
    }
}

}   // namespace

// A form goes where the window manager puts it; a popup exactly where its bounds say.
TSdlBackend::TFormWindow::TFormWindow(TForm& AForm)
    : Form(&AForm), Width(AForm.ClientWidth()), Height(AForm.ClientHeight()), Title(AForm.Caption())
{
    const bool popup = AForm.WindowKind() != wkForm;
    const int x = popup ? AForm.Left() : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
    const int y = popup ? AForm.Top() : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
    Window = SDL_CreateWindow(Title.c_str(), x, y, std::max(Width, 1), std::max(Height, 1),
                              WindowFlags(AForm.WindowKind()));
    if (!Window || !SDL_GetWindowSurface(Window)) {
        const std::string reason = SDL_GetError();
        if (Window)
            SDL_DestroyWindow(Window);
        throw EOutOfResources("No window for the form " + AForm.Name() + ": " + reason);
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    x11::Watch(Window);
#endif
    FollowConstraints();
}

TSdlBackend::TFormWindow::~TFormWindow()
{
    SDL_DestroyWindow(Window);
}

void TSdlBackend::TFormWindow::FollowForm()
{
    if (Form->Caption() != Title) {
        Title = Form->Caption();
        SDL_SetWindowTitle(Window, Title.c_str());
    }
    if (Form->ClientWidth() != Width || Form->ClientHeight() != Height) {
        Width = Form->ClientWidth();
        Height = Form->ClientHeight();
        SDL_SetWindowSize(Window, std::max(Width, 1), std::max(Height, 1));
    }
    FollowConstraints();
}

// SDL takes no zero for "no bound": no minimum is 1 pixel, no maximum
// X11's largest size; a maximum below the minimum gives way to it. SDL
// refuses a minimum above the maximum it holds, so the maximum is lifted first.
void TSdlBackend::TFormWindow::FollowConstraints()
{
    const TSizeConstraints& limits = *Form->Constraints();
    const int minWidth = std::max(limits.MinWidth(), 1), minHeight = std::max(limits.MinHeight(), 1);
    const std::array<int, 4> wanted{minWidth, minHeight,
                                    limits.MaxWidth() > 0 ? std::max(limits.MaxWidth(), minWidth) : Unbounded,
                                    limits.MaxHeight() > 0 ? std::max(limits.MaxHeight(), minHeight) : Unbounded};
    if (wanted == SizeLimits)
        return;
    SizeLimits = wanted;
    SDL_SetWindowMaximumSize(Window, Unbounded, Unbounded);
    SDL_SetWindowMinimumSize(Window, wanted[0], wanted[1]);
    SDL_SetWindowMaximumSize(Window, wanted[2], wanted[3]);
}

namespace {

// Copies the part Changed of the back buffer into the window's surface;
// returns the part copied.
TRect CopyFrame(const TPixelSurface& Pixels, SDL_Surface* Surface, const TRect& Changed)
{
    const TRect area = Changed.Intersect(Pixels.Bounds()).Intersect({0, 0, Surface->w, Surface->h});
    if (area.IsEmpty())
        return {};
    // The back buffer as a surface of its own, so that SDL converts to the window's format.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(Pixels.Pixels().data()),
                                                            Pixels.Width(), Pixels.Height(), 32, Pixels.Width() * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
    if (!frame)
        return {};
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_Rect from{area.Left, area.Top, area.Width(), area.Height()};
    SDL_Rect to = from;
    SDL_BlitSurface(frame, &from, Surface, &to);
    SDL_FreeSurface(frame);
    return area;
}

}   // namespace

void TSdlBackend::TFormWindow::Show(const TRect& Changed)
{
    SDL_Surface* surface = SDL_GetWindowSurface(Window);   // made anew after a size change
    if (!surface)
        return;
    const TRect area = CopyFrame(Form->Pixels(), surface, Changed);
    if (area.IsEmpty())
        return;
    const SDL_Rect rect{area.Left, area.Top, area.Width(), area.Height()};
    SDL_UpdateWindowSurfaceRects(Window, &rect, 1);
}

void TSdlBackend::TFormWindow::ShowAll()
{
    SDL_Surface* surface = SDL_GetWindowSurface(Window);
    if (!surface)
        return;
    const TPixelSurface& pixels = Form->Pixels();
    if (pixels.Width() < surface->w || pixels.Height() < surface->h) {
        const SDL_Rect right{pixels.Width(), 0, surface->w - pixels.Width(), surface->h};
        const SDL_Rect below{0, pixels.Height(), pixels.Width(), surface->h - pixels.Height()};
        SDL_FillRect(surface, &right, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_FillRect(surface, &below, SDL_MapRGB(surface->format, 0, 0, 0));
    }
    CopyFrame(pixels, surface, pixels.Bounds());
    SDL_UpdateWindowSurface(Window);
}

TSdlBackend::TSdlBackend()
{
    // Frames go through the window's surface as the X server's shared memory,
    // never through a renderer SDL would make for it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Closing the last window closes a form; only Close decides whether that ends the program.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The click that brings a window to the front also counts.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    std::string reason = DisplayProblem();
    if (!reason.empty())
        throw EOutOfResources(reason);
#if defined(SDL_VIDEO_DRIVER_X11)
    x11::Install();   // before SDL's video: SDL keeps the handler it finds and puts it back when it quits
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        reason = SDL_GetError();
    else if (!ShowsOnScreen(SDL_GetCurrentVideoDriver())) {
        reason = std::string("only the ") + SDL_GetCurrentVideoDriver() + " driver, which shows nothing";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (!reason.empty()) {
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
        throw EOutOfResources("SDL cannot open a display: " + reason);
    }
    SDL_StartTextInput();
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);   // to see a window destroyed from outside
    x11::InstallConnectionWatch();
#endif
}

TSdlBackend::~TSdlBackend()
{
    FWindows.clear();
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Another backend may still be using SDL while this one is replaced.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

void TSdlBackend::Present(TForm& Form)
{
    Present(Form, Form.Pixels().Bounds());
}

void TSdlBackend::Present(TForm& Form, const TRect& Changed)
{
    TFormWindow* window = Find(Form);
    if (!window || IsLostWindow(window->Window))
        return;
    const int width = window->Width, height = window->Height;
    window->FollowForm();
    if (window->Width != width || window->Height != height)
        window->ShowAll();
    else
        window->Show(Changed);
}

void TSdlBackend::FormShown(TForm& Form)
{
    if (Find(Form))
        return;
    SDL_Window* focus = SDL_GetKeyboardFocus();
    FWindows.push_back(std::make_unique<TFormWindow>(Form));
    FWindows.back()->ShowAll();
#if defined(SDL_VIDEO_DRIVER_X11)
    if (Form.WindowKind() != wkForm && focus)
        x11::GiveFocusBack(focus);
#else
    (void)focus;
#endif
}

TPoint TSdlBackend::ScreenOrigin(const TForm& Form)
{
    const TFormWindow* window = Find(Form);
    if (!window || Form.WindowKind() != wkForm)   // a popup stands where it was put
        return TBackend::ScreenOrigin(Form);
    TPoint p;
    SDL_GetWindowPosition(window->Window, &p.X, &p.Y);
    return p;
}

// The usable part of the display that holds At; the first display's when none does.
TRect TSdlBackend::ScreenRect(TPoint At)
{
    int display = 0;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && At.X >= bounds.x && At.X < bounds.x + bounds.w &&
            At.Y >= bounds.y && At.Y < bounds.y + bounds.h) {
            display = i;
            break;
        }
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return TBackend::ScreenRect(At);
    return Bounds(usable.x, usable.y, usable.w, usable.h);
}

void TSdlBackend::FormHidden(TForm& Form)
{
    std::erase_if(FWindows, [&](const std::unique_ptr<TFormWindow>& w) { return w->Form == &Form; });
}

bool TSdlBackend::WaitEvent(uint64_t TimeoutMs)
{
    SDL_Event event;
    const int timeout = static_cast<int>(std::min<uint64_t>(TimeoutMs, SDL_MAX_SINT32));
    if (!SDL_WaitEventTimeout(&event, timeout))
        return false;
    bool delivered = HandleEvent(event);
    while (SDL_PollEvent(&event))
        delivered = HandleEvent(event) || delivered;
    DismissPopupsWithoutFocus();
    return CloseLostWindows() || delivered;
}

void TSdlBackend::Wake()
{
    SDL_Event event{};
    event.type = SDL_USEREVENT;   // HandleEvent passes it by: it only ends the wait
    SDL_PushEvent(&event);
}

// The keyboard focus moves between our windows by a loss and a gain that
// may come apart; only a loss that no gain followed means it went elsewhere.
void TSdlBackend::DismissPopupsWithoutFocus()
{
    if (!std::exchange(FFocusLeft, false))
        return;
    SDL_Window* focus = SDL_GetKeyboardFocus();
    if (!focus || !FindWindow(SDL_GetWindowID(focus)))
        Application()->DismissPopups();
}

// A window destroyed from outside closes its form as a close request
// would; a form that stays open (its OnClose keeps it) gets a new window.
bool TSdlBackend::CloseLostWindows()
{
    std::vector<TForm*> forms;
    for (const std::unique_ptr<TFormWindow>& w : FWindows) {
        if (IsLostWindow(w->Window))
            forms.push_back(w->Form);
    }
    for (TForm* form : forms) {
        Application()->Guard([form] { form->Close(); });
        if (TFormWindow* window = Find(*form); window && IsLostWindow(window->Window)) {
            FormHidden(*form);
            Application()->Guard([&] { FormShown(*form); });
        }
    }
    return !forms.empty();
}

std::string TSdlBackend::ClipboardText()
{
    char* text = SDL_GetClipboardText();   // "" when empty, null only on failure
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

void TSdlBackend::SetClipboardText(const std::string& Text)
{
    SDL_SetClipboardText(Text.c_str());
}

void TSdlBackend::SetTextInputArea(TForm& Form, const TRect& Caret)
{
    if (!Find(Form))
        return;
    SDL_Rect area{Caret.Left, Caret.Top, Caret.Width(), Caret.Height()};
    SDL_SetTextInputRect(&area);
}

SDL_Window* TSdlBackend::WindowOf(const TForm& Form) const
{
    const TFormWindow* window = Find(Form);
    return window ? window->Window : nullptr;
}

TSdlBackend::TFormWindow* TSdlBackend::Find(const TForm& Form) const
{
    for (const std::unique_ptr<TFormWindow>& w : FWindows) {
        if (w->Form == &Form)
            return w.get();
    }
    return nullptr;
}

TSdlBackend::TFormWindow* TSdlBackend::FindWindow(uint32_t WindowId) const
{
    for (const std::unique_ptr<TFormWindow>& w : FWindows) {
        if (SDL_GetWindowID(w->Window) == WindowId)
            return w.get();
    }
    return nullptr;
}

bool TSdlBackend::HandleEvent(const SDL_Event& Event)
{
    switch (Event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL: return HandleMouse(Event);
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(Event); return true;
    case SDL_TEXTINPUT: Application()->InputText(Event.text.text); return true;
    case SDL_TEXTEDITING: InputComposition(Event.edit.text, Event.edit.start); return true;
    case SDL_WINDOWEVENT: HandleWindowEvent(Event); return true;
    case SDL_QUIT: Application()->Terminate(); return true;   // Ctrl+C or the session ending
#if defined(SDL_VIDEO_DRIVER_X11)
    case SDL_SYSWMEVENT: x11::Notice(*Event.syswm.msg); return false;
#endif
    default: return false;
    }
}

// Points are in the window's client coordinates, which are the form's. Input
// for a window without a form (one just closed) is dropped.
bool TSdlBackend::HandleMouse(const SDL_Event& Event)
{
    TApplication* app = Application();
    const TShiftState shift = ShiftOf(SDL_GetModState());
    if (Event.type == SDL_MOUSEMOTION) {
        const TFormWindow* window = FindWindow(Event.motion.windowID);
        if (window)
            app->InputMouseMove(window->Form, {Event.motion.x, Event.motion.y}, shift);
        return window != nullptr;
    }
    if (Event.type == SDL_MOUSEWHEEL) {
        const TFormWindow* window = FindWindow(Event.wheel.windowID);
        if (!window || Event.wheel.y == 0)
            return false;
        const int notches = Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -Event.wheel.y : Event.wheel.y;
        app->InputMouseWheel(window->Form, {Event.wheel.mouseX, Event.wheel.mouseY}, notches * WheelDelta, shift);
        return true;
    }
    const TFormWindow* window = FindWindow(Event.button.windowID);
    TMouseButton button = mbLeft;
    if (!window || !ButtonOf(Event.button.button, button))
        return false;
    const TPoint p{Event.button.x, Event.button.y};
    if (Event.type == SDL_MOUSEBUTTONDOWN)
        app->InputMouseDown(window->Form, p, button, shift);
    else
        app->InputMouseUp(window->Form, p, button, shift);
    return true;
}

//   down of a text key  -> nothing: the text that follows brings down, char and up
//   up of that key      -> nothing
//   any other key       -> InputKeyDown / InputKeyUp with its VK_ code
void TSdlBackend::HandleKey(const SDL_Event& Event)
{
    const SDL_Keycode key = Event.key.keysym.sym;
    const Uint16 mod = Event.key.keysym.mod;
    if (Event.type == SDL_KEYDOWN && TypesText(key, mod)) {
        if (std::find(FTextKeys.begin(), FTextKeys.end(), key) == FTextKeys.end())
            FTextKeys.push_back(key);
        return;
    }
    if (Event.type == SDL_KEYUP && std::erase(FTextKeys, key) > 0)
        return;
    const WORD vk = VirtualKeyOf(key);
    if (!vk)
        return;
    if (Event.type == SDL_KEYDOWN)
        Application()->InputKeyDown(vk, ShiftOf(mod));
    else
        Application()->InputKeyUp(vk, ShiftOf(mod));
}

void TSdlBackend::HandleWindowEvent(const SDL_Event& Event)
{
    TFormWindow* window = FindWindow(Event.window.windowID);
    if (!window)
        return;
    TForm* form = window->Form;
    switch (Event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        if (!Application()->BlockedByModal(form))
            Application()->Guard([form] { form->Close(); });
        break;
    case SDL_WINDOWEVENT_EXPOSED: window->ShowAll(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: Application()->SetActiveForm(form); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: FFocusLeft = true; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        const int width = window->Width = Event.window.data1;
        const int height = window->Height = Event.window.data2;
        Application()->Guard([&] { form->SetBounds(form->Left(), form->Top(), width, height); });
        break;
    }
    default: break;
    }
}

bool UseDesktopBackend(std::string* Reason)
{
    std::unique_ptr<TSdlBackend> backend;
    try {
        backend = std::make_unique<TSdlBackend>();
    } catch (const EOutOfResources& e) {
        if (Reason)
            *Reason = e.Message();
        return false;
    }
    TSdlBackend& desktop = *backend;
    TApplication* app = Application();
    app->SetBackend(std::move(backend));
    TWindowTable& windows = app->WindowTable();
    for (HWND root : windows.Roots()) {
        const TWindowEntry* entry = windows.Find(root);
        if (auto* form = entry && entry->Visible ? dynamic_cast<TForm*>(entry->Control) : nullptr)
            desktop.FormShown(*form);
    }
    return true;
}

}   // namespace vcl
