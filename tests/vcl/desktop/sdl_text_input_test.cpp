// The desktop backend's clipboard and input-method events, on SDL's
// offscreen driver with events pushed into SDL's own queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/form_test.h"
#include "vcl/controls/sdl_backend.h"
#include "vcl/controls/text_input.h"
#include "vcl/widgets/edit.h"

using namespace vcl;

namespace {

// Each push helper fills in an SDL event by hand, addresses it to the form's window and calls
// Deliver before it returns, so a test can check the edit straight away.
class SdlTextInputTest : public TFormTest {
protected:
    SdlTextInputTest() : TFormTest(200, 60) {}

    void SetUp() override
    {
        // Set before the backend starts, because SDL reads the driver names when its video part
        // comes up; the last argument overwrites values inherited from the shell.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        TFormTest::SetUp();
        // A failure here also skips the test body, which would otherwise use a null FEdit.
        ASSERT_TRUE(UseDesktopBackend());
        FEdit = new TEdit(Form());
        FEdit->SetParent(Form());
        FEdit->SetBounds(10, 10, 180, FEdit->Height());
        FEdit->SetFocus();
        Deliver();
    }
    void TearDown() override
    {
        // SDL's modifier state is global to the process and would carry over into the next test.
        SDL_SetModState(KMOD_NONE);
        TFormTest::TearDown();
        // Taken away last, so the base class still cleans up with the desktop backend in place.
        Application()->SetBackend(nullptr);
    }

    Uint32 WindowId()
    {
        // The cast to a reference throws std::bad_cast if another backend is set.
        return SDL_GetWindowID(dynamic_cast<TSdlBackend&>(Application()->Backend()).WindowOf(*Form()));
    }
    void Deliver()
    {
        Application()->Backend().WaitEvent(0);
        ProcessMessages();
    }
    // A shortcut as SDL reports it: the modifier held, the key down and up.
    void PushShortcut(SDL_Keycode Key, Uint16 Mod)
    {
        // The modifier goes into SDL's global state as well as into each event, so code that asks
        // either one sees it held. It is released only after Deliver.
        SDL_SetModState(static_cast<SDL_Keymod>(Mod));
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.key.type = type;
            event.key.windowID = WindowId();
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = Key;
            event.key.keysym.scancode = SDL_GetScancodeFromKey(Key);
            event.key.keysym.mod = Mod;
            SDL_PushEvent(&event);
        }
        Deliver();
        SDL_SetModState(KMOD_NONE);
    }
    void PushComposition(const std::string& Text, int Start)
    {
        SDL_Event event{};
        event.edit.type = SDL_TEXTEDITING;
        event.edit.windowID = WindowId();
        Text.copy(event.edit.text, sizeof event.edit.text - 1);
        // Counted in characters: the test passes 3 for にほん, which is nine bytes in UTF-8.
        event.edit.start = Start;
        event.edit.length = 0;
        SDL_PushEvent(&event);
        Deliver();
    }
    void PushText(const std::string& Text)
    {
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        event.text.windowID = WindowId();
        Text.copy(event.text.text, sizeof event.text.text - 1);
        SDL_PushEvent(&event);
        Deliver();
    }

    TEdit* FEdit = nullptr;
};

TEST_F(SdlTextInputTest, CopyAndPasteGoThroughSdlsClipboard)
{
    FEdit->SetText("copy me");
    FEdit->SelectAll();
    PushShortcut(SDLK_c, KMOD_LCTRL);
    // SDL hands over memory that the caller must release with SDL_free; the check in between does
    // not end the test, so the release is reached.
    char* held = SDL_GetClipboardText();
    EXPECT_STREQ(held, "copy me");
    SDL_free(held);

    SDL_SetClipboardText("5/15/2024");   // as another program would
    FEdit->SelectAll();
    PushShortcut(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(FEdit->Text(), "5/15/2024");
    PushShortcut(SDLK_INSERT, KMOD_LSHIFT);   // pasted again at the caret
    EXPECT_EQ(FEdit->Text(), "5/15/20245/15/2024");
    // One undo takes back one paste, not both.
    PushShortcut(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(FEdit->Text(), "5/15/2024");
}

TEST_F(SdlTextInputTest, TextEditingEventsShowTheCompositionUntilTheCommit)
{
    FEdit->SetText("");
    PushComposition("にほん", 3);
    EXPECT_EQ(FEdit->CompositionText(), "にほん");
    EXPECT_EQ(FEdit->Text(), "");
    PushComposition("", 0);   // SDL ends the composition, then sends the result
    PushText("日本");
    EXPECT_EQ(FEdit->CompositionText(), "");
    EXPECT_EQ(FEdit->Text(), "日本");
}

}   // namespace
