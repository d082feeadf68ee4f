// TButton as a person uses it: the mouse, Space, Enter, accelerators, the
// form's default and cancel buttons, a modal form ended by a button's
// ModalResult, how it looks, and its form-file properties.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/form_test.h"
#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/widgets/button.h"
#include "vcl/widgets/combo_box.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/memo.h"
#include "vcl/widgets/widgets_classes.h"

using namespace vcl;

namespace {

// Gives each test a form with a default button, a cancel button and an edit. Clicks on the two
// buttons are logged by name in FClicks, so a test can compare which buttons fired, how often and
// in what order. The form owns the controls, so the raw pointers are not deleted here.
class ButtonTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        RegisterWidgetsClasses();
        // The ampersand makes O the accelerator that the keyboard cases below press.
        FOk = AddButton("OkButton", "&OK", 10);
        FCancel = AddButton("CancelButton", "Cancel", 90);
        FOk->SetDefault(true);
        FCancel->SetCancel(true);
        FEdit = new TEdit(Form());
        FEdit->SetParent(Form());
        FEdit->SetBounds(10, 50, 150, 24);
        ProcessMessages();
    }

    TButton* AddButton(const std::string& Name, const std::string& Caption, int Left)
    {
        auto* button = new TButton(Form());
        button->SetName(Name);
        button->SetCaption(Caption);
        button->SetParent(Form());
        button->SetBounds(Left, 10, 75, 25);
        // Logs the name read at the time of the click. The handler refers to the fixture and the
        // button, and both exist as long as clicks can arrive.
        button->SetOnClick([this, button](TObject*) { FClicks.push_back(button->Name()); });
        return button;
    }

    TButton* FOk = nullptr;
    TButton* FCancel = nullptr;
    TEdit* FEdit = nullptr;
    std::vector<std::string> FClicks;
};

TEST_F(ButtonTest, ClicksEveryWayAPersonPressesIt)
{
    struct Way {
        const char* What;
        std::function<void()> Press;
        std::vector<std::string> Clicks;
    };
    // The rows share one form and run in order, so a row that depends on the focus sets it first.
    // A button is 75 by 25 pixels, so (30, 12) lies inside it and x = 200 outside.
    const std::vector<Way> ways = {
        {"mouse click", [&] { ClickAt(FCancel, 30, 12); }, {"CancelButton"}},
        {"press, out, back in, release",
         [&] {
             PressMouse(FCancel, 30, 12);
             Application()->MouseMove(FCancel, 200, 12);
             Application()->MouseMove(FCancel, 30, 12);
             ReleaseMouse(FCancel, 30, 12);
         },
         {"CancelButton"}},
        {"press, released outside",
         [&] {
             PressMouse(FCancel, 30, 12);
             ReleaseMouse(FCancel, 200, 12);
         },
         {}},
        {"two quick clicks",
         [&] {
             // No time is put between the two clicks, so they may count as a double click, yet
             // each must still fire OnClick.
             ClickAt(FCancel, 30, 12);
             ClickAt(FCancel, 30, 12);
         },
         {"CancelButton", "CancelButton"}},
        {"Space on the focused button",
         [&] {
             FCancel->SetFocus();
             PressKey(VK_SPACE);
         },
         {"CancelButton"}},
        {"Space down, focus gone, Space up",
         [&] {
             // Key down and key up are sent separately so that the focus can move between them;
             // the button that saw only the press must not fire.
             FCancel->SetFocus();
             Application()->InputKeyDown(VK_SPACE, {});
             FEdit->SetFocus();
             Application()->InputKeyUp(VK_SPACE, {});
         },
         {}},
        {"Enter on the focused, not default, button",
         [&] {
             FCancel->SetFocus();
             PressKey(VK_RETURN);
         },
         {"CancelButton"}},
        {"Alt + accelerator from the edit",
         [&] {
             FEdit->SetFocus();
             PressKey('O', {ssAlt});
         },
         {"OkButton"}},
        {"accelerator alone while a button has the focus",
         [&] {
             // A button has no use for typed text, so the bare letter acts as an accelerator here,
             // while in the edit it is ordinary input.
             FCancel->SetFocus();
             TypeText("o");
         },
         {"OkButton"}},
        {"accelerator alone in the edit types it",
         [&] {
             FEdit->SetFocus();
             TypeText("o");
         },
         {}},
        {"disabled",
         [&] {
             FCancel->SetEnabled(false);
             ClickAt(FCancel, 30, 12);
             FCancel->SetEnabled(true);
         },
         {}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.What);
        FClicks.clear();
        // Moves the clock on by a second so that a click in one row does not pair with the
        // previous row's click as a double click.
        Clock().Advance(1000);
        way.Press();
        EXPECT_EQ(FClicks, way.Clicks);
    }
}

TEST_F(ButtonTest, EnterAndEscapeReachTheDefaultAndCancelButtonsWhenNothingElseTakesThem)
{
    auto* memo = new TMemo(Form());
    memo->SetParent(Form());
    memo->SetBounds(10, 90, 150, 60);
    auto* combo = new TComboBox(Form());
    combo->SetParent(Form());
    combo->SetBounds(170, 50, 120, 0);
    combo->Items()->Add("one");
    struct Case {
        const char* What;
        std::function<void()> Act;
        std::vector<std::string> Clicks;
    };
    // As above, the cases share one form, so each one that disables, hides or hooks a control puts
    // it back before it ends.
    const std::vector<Case> cases = {
        {"Enter in an edit",
         [&] {
             FEdit->SetFocus();
             PressKey(VK_RETURN);
         },
         {"OkButton"}},
        {"Escape in an edit",
         [&] {
             FEdit->SetFocus();
             PressKey(VK_ESCAPE);
         },
         {"CancelButton"}},
        {"Enter typed as text",
         [&] {
             FEdit->SetFocus();
             TypeText("\r");
         },
         {"OkButton"}},
        {"Ctrl+Enter",
         [&] {
             FEdit->SetFocus();
             PressKey(VK_RETURN, {ssCtrl});
         },
         {}},
        {"Enter on the form itself",
         [&] {
             // With no active control the key has no child to go to, and the default button must
             // still get it.
             Form()->SetActiveControl(nullptr);
             PressKey(VK_RETURN);
         },
         {"OkButton"}},
        {"Escape on the default button",
         [&] {
             FOk->SetFocus();
             PressKey(VK_ESCAPE);
         },
         {"CancelButton"}},
        {"Enter in a memo breaks the line",
         [&] {
             memo->SetFocus();
             PressKey(VK_RETURN);
         },
         {}},
        {"Escape in a memo",
         [&] {
             memo->SetFocus();
             PressKey(VK_ESCAPE);
         },
         {"CancelButton"}},
        {"Enter that closes a combo's list",
         [&] {
             // F4 opens the list, so this Enter is spent on closing it and must not go on to the
             // default button.
             combo->SetFocus();
             PressKey(VK_F4);
             PressKey(VK_RETURN);
         },
         {}},
        {"Enter swallowed by the edit's OnKeyPress",
         [&] {
             // Setting Key to 0 marks the character as handled. The handler has to be removed
             // afterwards, or the next case, which also expects no click after Enter in the edit,
             // would pass for the wrong reason.
             FEdit->SetOnKeyPress([](TObject*, char& Key) {
                 if (Key == '\r')
                     Key = 0;
             });
             FEdit->SetFocus();
             PressKey(VK_RETURN);
             FEdit->SetOnKeyPress(nullptr);
         },
         {}},
        {"Enter with the default button disabled",
         [&] {
             // A disabled default button takes no click, and no other button steps in for it.
             FOk->SetEnabled(false);
             FEdit->SetFocus();
             PressKey(VK_RETURN);
             FOk->SetEnabled(true);
         },
         {}},
        {"Escape with the cancel button hidden",
         [&] {
             FCancel->Hide();
             FEdit->SetFocus();
             PressKey(VK_ESCAPE);
             FCancel->Show();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        FClicks.clear();
        c.Act();
        EXPECT_EQ(FClicks, c.Clicks);
    }
    // Exactly one line break: only the Enter pressed in the memo reached it, and Escape left its
    // text alone.
    EXPECT_EQ(memo->Text(), "\n");
}

TEST_F(ButtonTest, AButtonsModalResultEndsTheModalFormAndIsSetBeforeOnClick)
{
    // Created without an owner, so the unique_ptr alone deletes the dialog, which in turn owns its
    // two buttons.
    auto dialog = std::make_unique<TForm>(nullptr);
    dialog->SetBounds(300, 200, 200, 80);
    auto* yes = new TButton(dialog.get());
    yes->SetParent(dialog.get());
    yes->SetModalResult(mrYes);
    auto* plain = new TButton(dialog.get());
    plain->SetParent(dialog.get());
    // Moves this button clear of the other one, so that each click lands on the button it is meant
    // for.
    plain->SetLeft(100);
    TModalResult seenInOnClick = mrNone;
    // Reads the form's result from inside the handler, which shows that the button stores it
    // before calling OnClick.
    yes->SetOnClick([&](TObject*) { seenInOnClick = dialog->ModalResult(); });
    bool openAfterPlain = false;
    // The steps run while ShowModal is waiting. The first clicks the button without a result; the
    // second notes that the form is still open and then ends it through the other button, without
    // which ShowModal would not return.
    const TModalResult result = RunModal([&] { return dialog->ShowModal(); }, {[&] { ClickAt(plain, 10, 10); },
                                                                               [&] {
                                                                                   openAfterPlain = dialog->Visible();
                                                                                   ClickAt(yes, 10, 10);
                                                                               }});
    EXPECT_TRUE(openAfterPlain);   // a button without a ModalResult leaves the form open
    EXPECT_EQ(result, mrYes);
    EXPECT_EQ(seenInOnClick, mrYes);
}

// Pixels of the face's top-left corner and the ring round it.
TEST_F(ButtonTest, ShowsPressedFocusedDefaultAndDisabledAsSuch)
{
    const TPoint at = FCancel->ClientOrigin();
    EXPECT_PIXEL(*Form(), at.X, at.Y, cl3DLight);                    // raised, no ring
    EXPECT_PIXEL(*Form(), FOk->Left(), FOk->Top(), clWindowFrame);   // the default has a ring
    PressMouse(FCancel, 30, 12);
    EXPECT_PIXEL(*Form(), at.X + 1, at.Y + 1, clBtnShadow);   // flat while pressed, inside the focus ring
    ReleaseMouse(FCancel, 30, 12);
    EXPECT_PIXEL(*Form(), at.X, at.Y, clWindowFrame);   // focused by the click: ringed
    // Takes the focus away from the button before disabling it, so the picture shows the disabled
    // look alone.
    FEdit->SetFocus();
    FCancel->SetEnabled(false);
    TBitmap shot;
    Form()->PaintTo(shot);
    // Where the caption's strokes fall depends on the font, so the whole button is searched, and
    // one pixel of exactly the grey text colour is enough.
    bool greyText = false;
    for (int y = 0; y < FCancel->Height(); ++y)
        for (int x = 0; x < FCancel->Width(); ++x)
            greyText = greyText || PixelToColor(shot.Surface().At(at.X + x, at.Y + y)) == ColorToRGB(clGrayText);
    EXPECT_TRUE(greyText);
}

TEST_F(ButtonTest, FormFilesKeepDefaultCancelAndModalResult)
{
    // Only this button gets a result, so the copy has to show both a stored value and, on the OK
    // button, one left at mrNone.
    FCancel->SetModalResult(mrCancel);
    const std::string text = WriteComponentToText(Form());
    TForm copy(nullptr);
    ReadComponentInto(&copy, text);
    // The copy has buttons of its own, found by name. A missing one, or one of another class,
    // gives null, and the assertion then prints the form text.
    auto* ok = dynamic_cast<TButton*>(copy.FindComponent("OkButton"));
    auto* cancel = dynamic_cast<TButton*>(copy.FindComponent("CancelButton"));
    ASSERT_TRUE(ok && cancel) << text;
    EXPECT_TRUE(ok->Default());
    EXPECT_FALSE(ok->Cancel());
    EXPECT_EQ(ok->ModalResult(), mrNone);
    EXPECT_TRUE(cancel->Cancel());
    EXPECT_EQ(cancel->ModalResult(), mrCancel);
    EXPECT_EQ(cancel->Caption(), "Cancel");
}

}   // namespace
