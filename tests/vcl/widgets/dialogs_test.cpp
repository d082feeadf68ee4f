// Message dialogs: their buttons and answers, their layout, and the
// application's errors shown in one where a person can see it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/form_test.h"
#include "vcl/controls/headless_backend.h"
#include "vcl/widgets/button.h"
#include "vcl/widgets/dialogs.h"
#include "vcl/widgets/label.h"
#include "vcl/widgets/panel.h"
#include "vcl/widgets/widgets_classes.h"

using namespace vcl;

namespace {

// The headless backend, as if a person watched its forms.
class TWatchedBackend : public THeadlessBackend {
public:
    // This override is what makes the application put an unhandled error in a dialog. The two
    // error tests install this backend, and with the plain headless one the same failing click
    // opens nothing.
    bool HasScreen() const override { return true; }
};

class DialogTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        RegisterWidgetsClasses();
    }
    void TearDown() override
    {
        // Runs after every test here, including those that installed no backend, so a watched one
        // does not stay in the application for the next test.
        Application()->SetBackend(nullptr);
        TFormTest::TearDown();
    }

    // Null while no dialog is modal. DialogButton goes through it unchecked, so call that only
    // from a step that runs while a dialog is open.
    static TForm* Dialog() { return Application()->ModalForm(); }
    static TButton* DialogButton(const char* Name) { return dynamic_cast<TButton*>(Dialog()->FindComponent(Name)); }
    static std::string Names(const TForm& Dialog)
    {
        std::string names;
        for (int i = 0; i < Dialog.ControlCount(); ++i) {
            const auto* b = dynamic_cast<const TButton*>(Dialog.Controls(i));
            // Controls that are not buttons are skipped, and the rest keep their control order.
            // One button can carry both marks, as a lone OK does: "OK*^".
            if (b)
                names += (names.empty() ? "" : " ") + b->Name() + (b->Default() ? "*" : "") + (b->Cancel() ? "^" : "");
        }
        return names;
    }
};

// * the default button (Enter), ^ the cancel button (Escape).
TEST_F(DialogTest, ButtonsStandInOrderWithTheDefaultAndCancelAPersonExpects)
{
    struct Case {
        TMsgDlgButtons Buttons;
        const char* Names;
    };
    // An empty set still yields an OK button. Escape belongs to Cancel if there is one, otherwise
    // to No, and Abort, Retry, Ignore has no cancel button at all. The last case lists YesToAll
    // second but expects it last: the order is the dialog's, not the caller's.
    const Case cases[] = {
        {{mbOK}, "OK*^"},
        {{}, "OK*^"},
        {mbOKCancel, "OK* Cancel^"},
        {mbYesNo, "Yes* No^"},
        {mbYesNoCancel, "Yes* No Cancel^"},
        {mbAbortRetryIgnore, "Abort* Retry Ignore"},
        {{mbYes, mbYesToAll, mbNo, mbNoToAll}, "Yes* No^ NoToAll YesToAll"},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<TForm> dialog = CreateMessageDialog("Go on?", mtConfirmation, c.Buttons);
        SCOPED_TRACE(c.Names);
        EXPECT_EQ(Names(*dialog), c.Names);
        EXPECT_EQ(dialog->Caption(), "Confirm");
        EXPECT_FALSE(dialog->Visible());
    }
}

TEST_F(DialogTest, AnswersWithTheButtonChosenByKeyOrMouse)
{
    struct Case {
        const char* What;
        std::function<void()> Answer;
        TModalResult Result;
    };
    // The buttons stand as Yes, No, Cancel with the focus starting on Yes. Tab therefore reaches
    // No, Left wraps to Cancel, and Right followed by Down takes two steps to Cancel, since Down
    // moves on just as Right does.
    const std::vector<Case> cases = {
        {"Enter", [] { Application()->PressKey(VK_RETURN); }, mrYes},
        {"Escape", [] { Application()->PressKey(VK_ESCAPE); }, mrCancel},
        {"a click on No", [] { Application()->Click(DialogButton("No"), 10, 10); }, mrNo},
        {"Alt+N", [] { Application()->PressKey('N', {ssAlt}); }, mrNo},
        {"N alone", [] { Application()->Type("n"); }, mrNo},
        {"Tab, then Space",
         [] {
             Application()->PressKey(VK_TAB);
             Application()->PressKey(VK_SPACE);
         },
         mrNo},
        {"Left wraps round to Cancel, then Enter",
         [] {
             Application()->PressKey(VK_LEFT);
             Application()->PressKey(VK_RETURN);
         },
         mrCancel},
        {"Right twice, then Enter",
         [] {
             Application()->PressKey(VK_RIGHT);
             Application()->PressKey(VK_DOWN);
             Application()->PressKey(VK_RETURN);
         },
         mrCancel},
        {"the window closed", [] { Dialog()->Close(); }, mrCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Clock().Advance(1000);
        // MessageDlg returns only once the dialog has closed, so the answer is handed to RunModal
        // as a step to perform while it is open.
        EXPECT_EQ(RunModal([] { return MessageDlg("Save the changes?", mtConfirmation, mbYesNoCancel); }, {c.Answer}),
                  c.Result);
    }
    EXPECT_EQ(Application()->ActiveForm(), Form());
}

TEST_F(DialogTest, ALongMessageWrapsAndAnAmpersandShowsAsItStands)
{
    std::string longText;
    // Makes 270 characters, 10 words of 6 and 30 of 7 with their spaces, far too many for one line
    // within 560 pixels.
    for (int i = 0; i < 40; ++i)
        longText += "word" + std::to_string(i) + " ";
    const std::unique_ptr<TForm> dialog = CreateMessageDialog(longText + "Fish & chips", mtInformation, {mbOK});
    auto* text = dynamic_cast<TLabel*>(dialog->FindComponent("Message"));
    ASSERT_NE(text, nullptr);
    EXPECT_LE(dialog->Width(), 560);
    EXPECT_GT(text->Height(), 2 * text->Canvas()->TextHeight("A"));
    EXPECT_LE(text->Left() + text->Width(), dialog->Width());
    // With accelerators on, the ampersand would be taken as a mark for the next character instead
    // of being drawn.
    EXPECT_FALSE(text->ShowAccelChar());
    // The buttons stay below the text, inside the dialog.
    const TButton* ok = dynamic_cast<TButton*>(dialog->FindComponent("OK"));
    EXPECT_GE(ok->Top(), text->Top() + text->Height());
    EXPECT_LE(ok->Top() + ok->Height(), dialog->Height());

    const std::unique_ptr<TForm> shortOne = CreateMessageDialog("Saved.", mtCustom, {mbOK});
    EXPECT_EQ(shortOne->FindComponent("Image"), nullptr);
    EXPECT_LT(shortOne->Width(), 200);
}

TEST_F(DialogTest, AnErrorNoHandlerTakesIsShownInADialogOnlyWhereAPersonSeesIt)
{
    auto* panel = new TPanel(Form());
    panel->SetParent(Form());
    panel->SetBounds(10, 10, 100, 40);
    // The exception leaves the handler uncaught, yet ClickAt returns normally: the application
    // takes it.
    panel->SetOnClick([](TObject*) { throw EConvertError("'13/1/2024' is not a valid date"); });

    ClickAt(panel, 5, 5);   // headless: standard error only, no dialog to wait for
    EXPECT_EQ(Application()->ModalForm(), nullptr);

    Application()->SetBackend(std::make_unique<TWatchedBackend>());
    std::string shown, caption;
    RunModal(
        [&] {
            Clock().Advance(1000);
            ClickAt(panel, 5, 5);
            return mrNone;
        },
        {[&] {
            ASSERT_NE(Dialog(), nullptr);
            // Copied out because the dialog is gone by the time the expectations below run.
            caption = Dialog()->Caption();
            shown = dynamic_cast<TLabel*>(Dialog()->FindComponent("Message"))->Caption();
            // The click that raised the error does not return until its dialog is closed.
            Application()->PressKey(VK_RETURN);
        }});
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(shown, "'13/1/2024' is not a valid date");
    EXPECT_EQ(Application()->ModalForm(), nullptr);
}

TEST_F(DialogTest, AnErrorWhileOneIsShownOrInAPaintNeitherStacksNorHangs)
{
    Application()->SetBackend(std::make_unique<TWatchedBackend>());
    auto* panel = new TPanel(Form());
    panel->SetParent(Form());
    panel->SetBounds(10, 10, 100, 40);
    // Kept only to compare addresses; the dialog it points to no longer exists after RunModal.
    TForm* first = nullptr;
    Form()->SetOnPaint([](TObject*) { throw EInvalidOperation("paint failed"); });
    RunModal(
        [&] {
            Form()->Invalidate();
            ProcessMessages();   // the paint's error waits for the pass to end, then shows
            return mrNone;
        },
        {[&] {
             first = Dialog();
             Form()->Invalidate();   // fails again while its dialog is open: standard error only
             ProcessMessages();
         },
         [&] {
             EXPECT_EQ(Dialog(), first);
             // Cleared before Enter closes the dialog, or a later paint of the form would fail
             // again and open another dialog with no step left to answer it.
             Form()->SetOnPaint(nullptr);
             Application()->PressKey(VK_RETURN);
         }});
    // Shows that the first step really ran with a dialog open.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Application()->ModalForm(), nullptr);
}

}   // namespace
