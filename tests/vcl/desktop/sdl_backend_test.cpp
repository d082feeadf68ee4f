// The desktop backend on SDL's offscreen video driver: real SDL windows and
// their surfaces without a screen, and input pushed into SDL's own event queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "vcl/controls/headless_backend.h"
#include "vcl/controls/popup_window.h"
#include "vcl/controls/sdl_backend.h"
#include "vcl/widgets/panel.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

// What a window's surface shows, read back as 0xAARRGGBB.
TPixelSurface ReadBack(SDL_Window* Window)
{
    // SDL owns this surface and replaces it when the window changes size, so it is fetched anew on
    // each call and not kept.
    SDL_Surface* surface = SDL_GetWindowSurface(Window);
    TPixelSurface shown(surface->w, surface->h);
    // Converts from whatever format the window has, so the tests can compare plain numbers. The
    // target rows are packed, four bytes a pixel, hence a pitch of width * 4.
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                      SDL_PIXELFORMAT_ARGB8888, shown.Pixels().data(), surface->w * 4);
    return shown;
}

// Whether the window shows exactly the form's back buffer (colours only).
testing::AssertionResult ShowsBackBuffer(SDL_Window* Window, const TForm& Form)
{
    const TPixelSurface shown = ReadBack(Window);
    const TPixelSurface& buffer = Form.Pixels();
    // Checked first because the loops below index both surfaces with the buffer's bounds.
    if (shown.Width() != buffer.Width() || shown.Height() != buffer.Height())
        return testing::AssertionFailure() << "the window shows " << shown.Width() << " x " << shown.Height()
                                           << ", the form is " << buffer.Width() << " x " << buffer.Height();
    for (int y = 0; y < buffer.Height(); ++y) {
        for (int x = 0; x < buffer.Width(); ++x) {
            // The mask drops the top byte, alpha, which a window's surface need not carry.
            if ((shown.At(x, y) & 0xFFFFFF) != (buffer.At(x, y) & 0xFFFFFF))
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
        }
    }
    return testing::AssertionSuccess();
}

// Runs the toolkit's form test on real SDL windows. The Push helpers put events in SDL's queue,
// Deliver lets the backend take them in and runs the message loop, and the tests then look at what
// the controls' handlers saw or at the window's pixels.
class DesktopTest : public TFormTest {
protected:
    DesktopTest() : TFormTest(160, 100) {}

    void SetUp() override
    {
        // SDL reads these when its video part starts, so they are set before UseDesktopBackend.
        // The final 1 overwrites an existing value, which matters because the headless test below
        // leaves another driver name in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);   // no GL driver is loaded for the window surface
        TFormTest::SetUp();
        // A failed ASSERT in SetUp keeps the test body from running, where Desktop() would throw
        // for want of an SDL backend.
        ASSERT_TRUE(UseDesktopBackend());
        Deliver();   // what opening the window queued
    }

    void TearDown() override
    {
        // SDL's modifier state is global, and the mouse test sets it; without the reset a held
        // Shift or Alt would carry over into the next test.
        SDL_SetModState(KMOD_NONE);
        // The base class takes its part down while the SDL backend is still installed; only then
        // is the backend dropped.
        TFormTest::TearDown();
        Application()->SetBackend(nullptr);
    }

    // A cast to a reference, so a backend of another kind throws std::bad_cast instead of giving a
    // null to trip over later.
    TSdlBackend& Desktop() { return dynamic_cast<TSdlBackend&>(Application()->Backend()); }
    // Without an argument this means the fixture's own form. The result is null for a form that
    // has no window, as after Hide.
    SDL_Window* WindowOf(TForm* AForm = nullptr) { return Desktop().WindowOf(AForm ? *AForm : *Form()); }
    Uint32 WindowId(TForm* AForm = nullptr) { return SDL_GetWindowID(WindowOf(AForm)); }

    // Hands SDL's queue to the backend, then runs the loop once.
    void Deliver()
    {
        // The order matters: ProcessMessages run first would find nothing of what the test has
        // just pushed.
        Application()->Backend().WaitEvent(0);
        ProcessMessages();
    }

    void PushButton(Uint32 Type, Uint8 Button, int X, int Y, Uint8 Clicks = 1)
    {
        // Value initialisation zeroes the fields not set below. SDL_PushEvent copies the event
        // into the queue, so a local is enough here and in the other helpers.
        SDL_Event event{};
        event.button.type = Type;
        event.button.windowID = WindowId();
        event.button.button = Button;
        event.button.state = Type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = Clicks;
        event.button.x = X;
        event.button.y = Y;
        SDL_PushEvent(&event);
    }
    void PushClick(Uint8 Button, int X, int Y, Uint8 Clicks = 1)
    {
        PushButton(SDL_MOUSEBUTTONDOWN, Button, X, Y, Clicks);
        PushButton(SDL_MOUSEBUTTONUP, Button, X, Y, Clicks);
    }
    // The modifiers travel in the key event itself. Mouse events have no such field, which is why
    // the mouse test calls SDL_SetModState instead.
    void PushKey(Uint32 Type, SDL_Keycode Key, Uint16 Mod = KMOD_NONE)
    {
        SDL_Event event{};
        event.key.type = Type;
        event.key.windowID = WindowId();
        event.key.state = Type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = Key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(Key);
        event.key.keysym.mod = Mod;
        SDL_PushEvent(&event);
    }
    void PushText(const std::string& Text)
    {
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        event.text.windowID = WindowId();
        // Copies at most one byte less than the array holds. std::string::copy writes no
        // terminator, so the zero that ends the text comes from the cleared event; longer text is
        // cut.
        Text.copy(event.text.text, sizeof event.text.text - 1);
        SDL_PushEvent(&event);
    }
    // Data1 and Data2 carry the new width and height for a size change and stay 0 for events that
    // need no data.
    void PushWindowEvent(Uint8 What, TForm* AForm = nullptr, int Data1 = 0, int Data2 = 0)
    {
        SDL_Event event{};
        event.window.type = SDL_WINDOWEVENT;
        event.window.windowID = WindowId(AForm);
        event.window.event = What;
        event.window.data1 = Data1;
        event.window.data2 = Data2;
        SDL_PushEvent(&event);
    }

    // The form is passed as the owner and frees the panel, so tests hold a bare pointer. The bevel
    // is switched off so that the colour reaches the panel's edges and any pixel inside can be
    // checked.
    TPanel* AddPanel(const TRect& Bounds, TColor Color)
    {
        auto* panel = new TPanel(Form());
        panel->SetBoundsRect(Bounds);
        panel->SetBevelOuter(bvNone);
        panel->SetColor(Color);
        panel->SetParent(Form());
        return panel;
    }

    // The form has no owner, so the returned pointer alone frees it. Deliver at the end uses up
    // the events that opening the window queued, which would otherwise mix with those the test
    // pushes.
    std::unique_ptr<TForm> ShowForm(const std::string& Caption, int Width, int Height)
    {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetCaption(Caption);
        form->SetBounds(0, 0, Width, Height);
        form->Show();
        ProcessMessages();
        Deliver();
        return form;
    }
};

TEST_F(DesktopTest, ShownFormHasAWindowThatFollowsItsSizeAndCaption)
{
    std::unique_ptr<TForm> form = ShowForm("Agenda", 200, 150);
    ASSERT_NE(WindowOf(form.get()), nullptr);
    int width = 0, height = 0;
    SDL_GetWindowSize(WindowOf(form.get()), &width, &height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);
    EXPECT_STREQ(SDL_GetWindowTitle(WindowOf(form.get())), "Agenda");

    form->SetBounds(0, 0, 260, 180);
    form->SetCaption("Week");
    ProcessMessages();
    SDL_GetWindowSize(WindowOf(form.get()), &width, &height);
    EXPECT_EQ(width, 260);
    EXPECT_EQ(height, 180);
    EXPECT_STREQ(SDL_GetWindowTitle(WindowOf(form.get())), "Week");

    // The window goes and comes back within Hide and Show themselves; no message loop runs in
    // between.
    form->Hide();
    EXPECT_EQ(WindowOf(form.get()), nullptr);
    form->Show();
    EXPECT_NE(WindowOf(form.get()), nullptr);
}

TEST_F(DesktopTest, WindowShowsTheBackBufferAlsoAfterAResize)
{
    AddPanel(Bounds(20, 10, 50, 30), clRed);
    AddPanel(Bounds(90, 50, 40, 40), clNavy);
    ProcessMessages();
    EXPECT_TRUE(ShowsBackBuffer(WindowOf(), *Form()));
    // Comparing with the back buffer alone would miss a mistake made in both. The point lies
    // inside the first panel, which spans x 20 to 69 and y 10 to 39, and swapped red and blue
    // would read 0x0000FF.
    EXPECT_EQ(ReadBack(WindowOf()).At(40, 20) & 0xFFFFFF, 0xFF0000u);   // red in 0xRRGGBB

    Form()->SetBounds(0, 0, 220, 140);   // a window surface of the new size
    ProcessMessages();
    EXPECT_TRUE(ShowsBackBuffer(WindowOf(), *Form()));
}

TEST_F(DesktopTest, ExposedWindowShowsTheLastFrameAgain)
{
    AddPanel(Bounds(20, 10, 50, 30), clRed);
    ProcessMessages();
    SDL_Surface* surface = SDL_GetWindowSurface(WindowOf());
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 255, 0));   // what another window left there
    // Makes sure the green fill really spoiled the window, so that the match at the end proves a
    // new transfer.
    ASSERT_FALSE(ShowsBackBuffer(WindowOf(), *Form()));

    // No control was invalidated, so the picture has to come from the form's existing back buffer.
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    Deliver();
    EXPECT_TRUE(ShowsBackBuffer(WindowOf(), *Form()));
}

// A repaint sends only the rectangle it painted: what the window shows
// elsewhere is left as it is (here: a colour put there behind its back).
TEST_F(DesktopTest, RepaintSendsOnlyWhatChanged)
{
    TPanel* panel = AddPanel(Bounds(20, 10, 50, 30), clRed);
    // Sends the first full frame now, so that after the green fill the panel's new colour is the
    // only change waiting.
    ProcessMessages();
    SDL_Surface* surface = SDL_GetWindowSurface(WindowOf());
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 255, 0));
    panel->SetColor(clBlue);
    ProcessMessages();
    const TPixelSurface shown = ReadBack(WindowOf());
    EXPECT_EQ(shown.At(30, 20) & 0xFFFFFF, 0x0000FFu);   // the panel, blue now
    EXPECT_EQ(shown.At(5, 5) & 0xFFFFFF, 0x00FF00u);     // the form beside it was not sent again

    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);   // the whole frame once more
    Deliver();
    EXPECT_TRUE(ShowsBackBuffer(WindowOf(), *Form()));
}

TEST_F(DesktopTest, MouseButtonsReachTheControlUnderThePointer)
{
    TPanel* panel = AddPanel(Bounds(40, 20, 60, 40), clWhite);
    // The starting coordinates of -1 cannot come from a press at (50, 35), so a handler that never
    // ran fails the checks below.
    struct Press {
        TMouseButton Button = mbMiddle;
        TShiftState Shift;
        int X = -1, Y = -1;
    } down, up;
    int clicks = 0;
    panel->SetOnMouseDown([&](TObject*, TMouseButton B, TShiftState S, int X, int Y) { down = {B, S, X, Y}; });
    panel->SetOnMouseUp([&](TObject*, TMouseButton B, TShiftState S, int X, int Y) { up = {B, S, X, Y}; });
    panel->SetOnClick([&](TObject*) { ++clicks; });

    struct Case {
        Uint8 SdlButton;
        Uint16 Mod;
        TMouseButton Button;
        TShiftState Modifiers;
        int Clicks;
    };
    // Left and right modifier keys give the same flag, and only the left button makes a click,
    // hence 0 clicks for the other two.
    const Case cases[] = {
        {SDL_BUTTON_LEFT, KMOD_NONE, mbLeft, {}, 1},
        {SDL_BUTTON_LEFT, KMOD_LSHIFT, mbLeft, {ssShift}, 1},
        {SDL_BUTTON_RIGHT, KMOD_RCTRL, mbRight, {ssCtrl}, 0},
        {SDL_BUTTON_MIDDLE, KMOD_LALT, mbMiddle, {ssAlt}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "SDL button " << int(c.SdlButton) << ", mod " << c.Mod);
        down = up = {};
        clicks = 0;
        // Has to stay set until Deliver has run, because the pushed mouse events say nothing about
        // modifiers.
        SDL_SetModState(static_cast<SDL_Keymod>(c.Mod));
        // The panel starts at (40, 20), so (50, 35) in the window becomes (10, 15) in the panel.
        PushClick(c.SdlButton, 50, 35);
        Deliver();
        EXPECT_EQ(down.Button, c.Button);
        EXPECT_EQ(up.Button, c.Button);
        EXPECT_EQ(down.X, 10);   // in the panel's client coordinates
        EXPECT_EQ(down.Y, 15);
        // Compares just the three modifier flags, as a shift state can also hold flags for the
        // pressed mouse button.
        for (TShiftStateFlag f : {ssShift, ssCtrl, ssAlt})
            EXPECT_EQ(down.Shift.Contains(f), c.Modifiers.Contains(f)) << "flag " << int(f);
        EXPECT_EQ(clicks, c.Clicks);
        Clock().Advance(1000);   // the next press starts afresh
    }
}

TEST_F(DesktopTest, DoubleClicksFollowTheToolkitsTimingNotSdls)
{
    TPanel* panel = AddPanel(Bounds(40, 20, 60, 40), clWhite);
    int doubleClicks = 0;
    panel->SetOnDblClick([&](TObject*) { ++doubleClicks; });

    // Both clicks claim a count of 1. They are one pixel apart and the test clock does not move
    // between them, so the toolkit pairs them itself.
    PushClick(SDL_BUTTON_LEFT, 50, 35);
    PushClick(SDL_BUTTON_LEFT, 51, 36);   // SDL says single; at one moment it is a double
    Deliver();
    EXPECT_EQ(doubleClicks, 1);

    Clock().Advance(1000);
    PushClick(SDL_BUTTON_LEFT, 50, 35);
    Deliver();
    // The click before was delivered ahead of this step, so it was handled at the earlier time.
    // With 600 ms between the two, the count of 2 in the next event is ignored and the total stays
    // at 1.
    Clock().Advance(600);
    PushClick(SDL_BUTTON_LEFT, 50, 35, 2);   // SDL says double; too late for the toolkit
    Deliver();
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(DesktopTest, MotionAndWheelReachTheControlUnderThePointer)
{
    TPanel* panel = AddPanel(Bounds(40, 20, 60, 40), clWhite);
    TPoint moved{-1, -1};
    panel->SetOnMouseMove([&](TObject*, TShiftState, int X, int Y) { moved = {X, Y}; });
    // The window point (45, 30) less the panel's corner (40, 20) gives the expected (5, 10).
    SDL_Event motion{};
    motion.motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = WindowId();
    motion.motion.x = 45;
    motion.motion.y = 30;
    SDL_PushEvent(&motion);
    Deliver();
    EXPECT_EQ(moved, (TPoint{5, 10}));

    int turned = 0;
    panel->SetOnMouseWheel([&](TObject*, TShiftState, int Delta, TPoint, bool& Handled) {
        turned = Delta;
        Handled = true;
    });
    struct Case {
        Sint32 Y;
        Uint32 Direction;
        int Delta;
    };
    // One wheel step is 120 and the sign gives the direction, so -2 becomes -240. A flipped event
    // reports the opposite sign, so its 1 arrives as -120.
    const Case cases[] = {
        {1, SDL_MOUSEWHEEL_NORMAL, 120},
        {-2, SDL_MOUSEWHEEL_NORMAL, -240},
        {1, SDL_MOUSEWHEEL_FLIPPED, -120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wheel " << c.Y << ", direction " << c.Direction);
        turned = 0;
        SDL_Event wheel{};
        wheel.wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.windowID = WindowId();
        wheel.wheel.y = c.Y;
        wheel.wheel.direction = c.Direction;
        // The wheel event brings its own pointer position, the same point inside the panel as the
        // motion above.
        wheel.wheel.mouseX = 45;
        wheel.wheel.mouseY = 30;
        SDL_PushEvent(&wheel);
        Deliver();
        EXPECT_EQ(turned, c.Delta);
    }
}

// Adds a focused panel that logs the keys it gets, so that a test can compare whole sequences and
// notice a key that arrives twice or not at all.
class DesktopKeysTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        FTarget = AddPanel(Bounds(10, 10, 80, 30), clWhite);
        FTarget->SetTabStop(true);
        FTarget->SetFocus();
        // Key comes by reference and is left as it is: a handler that sets it to 0 swallows the
        // key, and no character would follow.
        FTarget->SetOnKeyDown([this](TObject*, WORD& Key, TShiftState Shift) {
            FDowns.push_back(Key);
            FDownShift = Shift;
        });
        FTarget->SetOnKeyUp([this](TObject*, WORD& Key, TShiftState) { FUps.push_back(Key); });
        // Characters arrive one byte at a time, so é in UTF-8 takes two calls and is put together
        // again here.
        FTarget->SetOnKeyPress([this](TObject*, char& Key) { FTyped += Key; });
    }

    // Called before each case, because the log would otherwise still hold the keys of the case
    // before.
    void Forget()
    {
        FDowns.clear();
        FUps.clear();
        FTyped.clear();
        FDownShift = {};
    }

    TPanel* FTarget = nullptr;
    std::vector<WORD> FDowns, FUps;
    TShiftState FDownShift;
    std::string FTyped;
};

TEST_F(DesktopKeysTest, KeysReachTheFocusedControlWithTheirVirtualCodes)
{
    struct Case {
        SDL_Keycode Key;
        Uint16 Mod;
        WORD Vk;   // 0: the key has none and nothing arrives
        TShiftState Modifiers;
        std::string Typed;
    };
    // Typed is what the key alone produces, as this test pushes no text events. Ctrl+C gives
    // character 3, the letter's place in the alphabet, while Alt+X and Ctrl+7 give no character.
    const Case cases[] = {
        {SDLK_LEFT, KMOD_NONE, VK_LEFT, {}, ""},
        {SDLK_RIGHT, KMOD_LSHIFT, VK_RIGHT, {ssShift}, ""},
        {SDLK_UP, KMOD_NONE, VK_UP, {}, ""},
        {SDLK_DOWN, KMOD_NONE, VK_DOWN, {}, ""},
        {SDLK_HOME, KMOD_NONE, VK_HOME, {}, ""},
        {SDLK_END, KMOD_LCTRL, VK_END, {ssCtrl}, ""},
        {SDLK_PAGEUP, KMOD_NONE, VK_PRIOR, {}, ""},
        {SDLK_PAGEDOWN, KMOD_NONE, VK_NEXT, {}, ""},
        {SDLK_DELETE, KMOD_NONE, VK_DELETE, {}, ""},
        {SDLK_BACKSPACE, KMOD_NONE, VK_BACK, {}, "\b"},
        {SDLK_RETURN, KMOD_NONE, VK_RETURN, {}, "\r"},
        {SDLK_KP_ENTER, KMOD_NONE, VK_RETURN, {}, "\r"},
        {SDLK_ESCAPE, KMOD_NONE, VK_ESCAPE, {}, "\x1b"},
        {SDLK_F1, KMOD_NONE, VK_F1, {}, ""},
        {SDLK_F12, KMOD_NONE, VK_F12, {}, ""},
        {SDLK_LSHIFT, KMOD_LSHIFT, VK_SHIFT, {ssShift}, ""},
        {SDLK_RCTRL, KMOD_RCTRL, VK_CONTROL, {ssCtrl}, ""},
        {SDLK_LALT, KMOD_LALT, VK_MENU, {ssAlt}, ""},
        {SDLK_c, KMOD_LCTRL, 'C', {ssCtrl}, "\x03"},   // a shortcut, no text follows
        {SDLK_x, KMOD_LALT, 'X', {ssAlt}, ""},
        {SDLK_7, KMOD_RCTRL, '7', {ssCtrl}, ""},
        {SDLK_CAPSLOCK, KMOD_NONE, 0, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "SDL key " << SDL_GetKeyName(c.Key) << ", mod " << c.Mod);
        Forget();
        PushKey(SDL_KEYDOWN, c.Key, c.Mod);
        PushKey(SDL_KEYUP, c.Key, c.Mod);
        Deliver();
        // A key without a virtual code, such as Caps Lock here, must leave both logs empty, not
        // add a 0 to them.
        const std::vector<WORD> expected = c.Vk ? std::vector<WORD>{c.Vk} : std::vector<WORD>{};
        EXPECT_EQ(FDowns, expected);
        EXPECT_EQ(FUps, expected);
        for (TShiftStateFlag f : {ssShift, ssCtrl, ssAlt})
            EXPECT_EQ(FDownShift.Contains(f), c.Modifiers.Contains(f)) << "flag " << int(f);
        EXPECT_EQ(FTyped, c.Typed);
    }
}

TEST_F(DesktopKeysTest, TypedTextArrivesOnceWithItsKey)
{
    struct Case {
        SDL_Keycode Key;   // SDLK_UNKNOWN: text without a key, as an input method sends it
        Uint16 Mod;
        std::string Text;
        WORD Vk;
    };
    // VK_PACKET stands for text that is not credited to a key. With AltGr+Q the log must hold that
    // code alone and no 'Q', although a key press for Q was pushed too.
    const Case cases[] = {
        {SDLK_a, KMOD_NONE, "a", 'A'},
        {SDLK_a, KMOD_LSHIFT, "A", 'A'},
        {SDLK_5, KMOD_NONE, "5", '5'},
        {SDLK_SPACE, KMOD_NONE, " ", VK_SPACE},
        {SDLK_q, KMOD_RALT, "@", VK_PACKET},                // AltGr types
        {SDLK_UNKNOWN, KMOD_NONE, "\xC3\xA9", VK_PACKET},   // é
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << c.Text);
        Forget();
        // Keeps the order in which SDL reports typing: key down, text, key up. The letter must
        // come out once although two of these events could each produce it.
        if (c.Key != SDLK_UNKNOWN)
            PushKey(SDL_KEYDOWN, c.Key, c.Mod);
        PushText(c.Text);
        if (c.Key != SDLK_UNKNOWN)
            PushKey(SDL_KEYUP, c.Key, c.Mod);
        Deliver();
        EXPECT_EQ(FTyped, c.Text);
        EXPECT_EQ(FDowns, std::vector<WORD>{c.Vk});
        // For text without a key no press or release was pushed, so the single down and up must
        // both be made from the text event.
        EXPECT_EQ(FUps, std::vector<WORD>{c.Vk});
    }
}

TEST_F(DesktopKeysTest, KeysGoToTheFormWhoseWindowGotTheFocus)
{
    std::unique_ptr<TForm> other = ShowForm("Other", 120, 80);
    ASSERT_EQ(Application()->ActiveForm(), other.get());
    // The event is pushed by hand because the offscreen driver gives no window the keyboard focus.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, Form());
    Deliver();
    EXPECT_EQ(Application()->ActiveForm(), Form());
    // PushKey addresses the fixture's own window, and the key reaches FTarget because that panel
    // is still the form's focused control. No release is pushed, so only FDowns is checked.
    PushKey(SDL_KEYDOWN, SDLK_DOWN);
    Deliver();
    EXPECT_EQ(FDowns, std::vector<WORD>{VK_DOWN});
}

TEST_F(DesktopTest, ClosingTheWindowAsksTheFormToClose)
{
    for (TCloseAction action : {caHide, caNone}) {
        SCOPED_TRACE(testing::Message() << "action " << int(action));
        std::unique_ptr<TForm> form = ShowForm("Dialog", 120, 80);
        int asked = 0;
        // The handler's answer decides: caHide takes the form and its window away, while caNone
        // refuses the request and both stay.
        form->SetOnClose([&](TObject*, TCloseAction& Action) {
            ++asked;
            Action = action;
        });
        PushWindowEvent(SDL_WINDOWEVENT_CLOSE, form.get());
        Deliver();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(form->Visible(), action == caNone);
        EXPECT_EQ(WindowOf(form.get()) != nullptr, action == caNone);
    }
}

// The window system's close request for the form behind a modal one is
// input the modal form keeps from it; the modal form's own ends its loop.
TEST_F(DesktopTest, WhileAFormIsModalOnlyItsOwnWindowCloses)
{
    std::unique_ptr<TForm> dialog = std::make_unique<TForm>(nullptr);
    dialog->SetBounds(0, 0, 120, 80);
    int behindAsked = 0;
    Form()->SetOnClose([&](TObject*, TCloseAction&) { ++behindAsked; });
    // Pushed from OnShow because ShowModal does not return until its loop ends. The dialog's
    // window must exist by then, since WindowId asks SDL for its number.
    dialog->SetOnShow([&](TObject*) {
        // Queued ahead of the dialog's own request, so it has come up before the modal loop ends
        // and the zero count below means something.
        PushWindowEvent(SDL_WINDOWEVENT_CLOSE, Form());
        PushWindowEvent(SDL_WINDOWEVENT_CLOSE, dialog.get());
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(behindAsked, 0);
    EXPECT_TRUE(Form()->Visible());
    EXPECT_EQ(WindowOf(dialog.get()), nullptr);
}

TEST_F(DesktopTest, ResizedWindowLaysTheFormOutAgain)
{
    TPanel* panel = AddPanel(Bounds(0, 0, 10, 10), clRed);
    panel->SetAlign(alClient);
    // The SDL window itself keeps its 160 x 100; the new size is in the event alone, and the form
    // has to take it from there.
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, Form(), 240, 130);
    Deliver();
    EXPECT_EQ(Form()->ClientWidth(), 240);
    EXPECT_EQ(Form()->ClientHeight(), 130);
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, 240, 130));
    EXPECT_EQ(Form()->Pixels().Width(), 240);
    // This point lies outside the old 160 x 100 area, so it is red only if the buffer grew and the
    // panel was painted at its new size.
    EXPECT_PIXEL(*Form(), 235, 125, clRed);
}

// The window manager is told the form's Constraints, as they are when the
// window opens and as they change: a bound left at zero is no bound, and a
// maximum below the minimum gives way to it.
TEST_F(DesktopTest, TheWindowCannotBeSizedBeyondTheFormsConstraints)
{
    // Gives the limits SDL holds for the window, in the order minimum width, minimum height,
    // maximum width, maximum height.
    const auto limits = [&](TForm* AForm) {
        int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
        SDL_GetWindowMinimumSize(WindowOf(AForm), &minWidth, &minHeight);
        SDL_GetWindowMaximumSize(WindowOf(AForm), &maxWidth, &maxHeight);
        return std::vector<int>{minWidth, minHeight, maxWidth, maxHeight};
    };
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    form->Constraints()->SetMinWidth(250);
    form->Constraints()->SetMinHeight(150);
    form->Show();
    Deliver();
    EXPECT_EQ(limits(form.get()), (std::vector<int>{250, 150, 32767, 32767}));
    // SDL applies the minimum to this request too, so 100 x 100 ends up as 250 x 150.
    SDL_SetWindowSize(WindowOf(form.get()), 100, 100);   // what a drag of its corner asks for
    int width = 0, height = 0;
    SDL_GetWindowSize(WindowOf(form.get()), &width, &height);
    EXPECT_EQ(width, 250);
    EXPECT_EQ(height, 150);

    form->Constraints()->SetMaxWidth(400);
    // This is below the minimum height of 150 set earlier, so height ends at 150 both ways, as
    // width ends at 500 over its maximum of 400.
    form->Constraints()->SetMaxHeight(100);
    form->Constraints()->SetMinWidth(500);   // above the maximum width: it holds
    form->Invalidate();
    ProcessMessages();
    EXPECT_EQ(limits(form.get()), (std::vector<int>{500, 150, 500, 150}));
}

// Does not use the fixture, whose SetUp would ask for a working driver and install the SDL
// backend.
TEST(DesktopBackend, WithoutADisplayTheBackendStaysHeadless)
{
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(UseDesktopBackend());
    EXPECT_NE(dynamic_cast<THeadlessBackend*>(&Application()->Backend()), nullptr);
    // A failed start must also shut down again whatever parts of SDL it had begun.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

}   // namespace

namespace {

// A popup opens as a window of SDL's popup kind at its screen place, leaves
// the keys with the form, and closes when the keyboard focus leaves our windows.
TEST_F(DesktopTest, PopupsGetWindowsOfThePopupKindsAtTheirPlace)
{
    TPanel* owner = AddPanel(Bounds(10, 10, 40, 20), clRed);
    struct Case {
        TWindowKind Kind;
        Uint32 Flag;
    };
    for (const Case c : {Case{wkPopupMenu, SDL_WINDOW_POPUP_MENU}, Case{wkTooltip, SDL_WINDOW_TOOLTIP}}) {
        SCOPED_TRACE(int(c.Kind));
        TPopupWindow popup(nullptr, c.Kind);
        // Asks for a popup of 50 x 30 under the owner. The owner sits at (10, 10) and is 20 high,
        // so the popup's corner belongs at (10, 30) in the form, which ScreenPoint turns into
        // screen coordinates below.
        popup.Popup(*owner, owner->ClientRect(), {50, 30}, psBelow);
        ProcessMessages();
        SDL_Window* window = WindowOf(&popup);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(SDL_GetWindowFlags(window) & c.Flag);
        int x = 0, y = 0;
        SDL_GetWindowPosition(window, &x, &y);
        const TPoint below = ScreenPoint(*owner, {0, owner->Height()});
        EXPECT_EQ(x, below.X);
        EXPECT_EQ(y, below.Y);
        EXPECT_TRUE(ShowsBackBuffer(window, popup));
        EXPECT_EQ(Application()->ActiveForm(), Form());
        // The popup closes only if no window of ours has the keys. This checks that condition
        // first, so that the FOCUS_LOST pushed for the form counts as focus leaving the program.
        ASSERT_EQ(SDL_GetKeyboardFocus(), nullptr) << "the offscreen driver gives no window the keys";
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, Form());
        Deliver();
        EXPECT_FALSE(popup.Visible());
        EXPECT_EQ(WindowOf(&popup), nullptr);
    }
}

}   // namespace
