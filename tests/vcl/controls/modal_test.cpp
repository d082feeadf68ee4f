// Modal forms: the loop that ShowModal runs, what ends it, what OnClose
// may refuse, and the input that other forms do not get meanwhile.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/form_test.h"
#include "tests/vcl/controls/probe.h"
#include "vcl/controls/application.h"
#include "vcl/controls/form.h"

using namespace vcl;

namespace {

// Runs dialogs in their modal loop and checks the result that comes back, the form's state
// afterwards and who got the input. ShowModal does not return until the loop ends, so each test
// hands RunModal the call plus a list of steps that are taken one by one inside that loop. A step
// ends the loop by setting a result, closing or deleting the form, or terminating the application.
// What holds only during the loop is copied to locals by the steps and checked after it.
class ModalTest : public TFormTest {
protected:
    // The dialog has no owner, so the returned pointer alone frees it; it is not shown yet, as
    // ShowModal demands.
    std::unique_ptr<TForm> MakeDialog()
    {
        auto dialog = std::make_unique<TForm>(nullptr);
        dialog->SetBounds(400, 100, 200, 120);
        return dialog;
    }
};

TEST_F(ModalTest, EndsWithTheResultSetHidesTheFormAndGivesTheKeysBack)
{
    auto dialog = MakeDialog();
    bool shownDuring = false;
    const TModalResult result = RunModal([&] { return dialog->ShowModal(); }, {[&] {
                                             // Sampled here because the form is hidden and
                                             // inactive again by the time RunModal returns.
                                             shownDuring = dialog->Visible() &&
                                                           Application()->ActiveForm() == dialog.get();
                                             dialog->SetModalResult(mrYes);
                                         }});
    EXPECT_EQ(result, mrYes);
    EXPECT_TRUE(shownDuring);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(dialog->Modal());
    EXPECT_EQ(Application()->ModalForm(), nullptr);
    EXPECT_EQ(Application()->ActiveForm(), Form());
}

TEST_F(ModalTest, CloseAnswersCancelAndOnCloseMayKeepTheFormOpen)
{
    auto dialog = MakeDialog();
    int asked = 0;
    // The second call leaves Action as it came, and that lets the close go through.
    dialog->SetOnClose([&](TObject*, TCloseAction& Action) {
        if (++asked == 1)
            Action = caNone;   // the first close is refused
    });
    bool openAfterRefusal = false;
    const TModalResult result = RunModal([&] { return dialog->ShowModal(); },
                                         {[&] { dialog->Close(); },
                                          [&] {
                                              // The refused close must leave mrNone behind, since
                                              // a result that stayed set would end the loop.
                                              openAfterRefusal = dialog->Visible() && dialog->ModalResult() == mrNone;
                                              dialog->Close();
                                          }});
    // No step sets a result: mrCancel comes from Close itself.
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(openAfterRefusal);
}

TEST_F(ModalTest, OtherFormsGetNoInputWhileTheLoopRuns)
{
    auto* behind = new TProbe(Form(), Bounds(10, 10, 100, 40));
    behind->SetTabStop(true);
    auto dialog = MakeDialog();
    auto* inside = new TProbe(dialog.get(), Bounds(10, 10, 100, 40));
    inside->SetTabStop(true);
    // The first three steps aim at the form behind and must have no effect; the wheel point {20,
    // 20} lies within the probe there, which covers 10..109 by 10..49. The next two show that the
    // dialog still takes mouse and keys.
    RunModal([&] { return dialog->ShowModal(); },
             {[&] { Application()->Click(behind, 5, 5); },
              [&] {
                  Application()->InputMouseWheel(Form(), {20, 20}, 120, {});
              },
              [&] { Application()->SetActiveForm(Form()); },   // as a window manager's focus would
              [&] { Application()->Click(inside, 5, 5); }, [&] { PressKey('A'); },
              [&] { dialog->SetModalResult(mrOk); }});
    EXPECT_EQ(behind->Count(WM_LBUTTONDOWN), 0);
    EXPECT_EQ(behind->Count(WM_MOUSEWHEEL), 0);
    EXPECT_EQ(inside->Count(WM_LBUTTONDOWN), 1);
    // The key arrives although a step before tried to activate the main form; the click had
    // focused this tab stop.
    EXPECT_EQ(inside->Count(WM_KEYDOWN), 1);
    // After the loop the form behind takes input again.
    ClickAt(behind, 5, 5);
    // One press in total: the click made during the loop was dropped, not kept for later delivery.
    EXPECT_EQ(behind->Count(WM_LBUTTONDOWN), 1);
}

TEST_F(ModalTest, NestedLoopsEachEndWithTheirOwnResult)
{
    auto outer = MakeDialog();
    auto inner = MakeDialog();
    TModalResult innerResult = mrNone;
    // The inner ShowModal is called from within the outer loop's first step, so innerResult is
    // assigned only after mrNo ends the inner loop. The last step then runs in the outer loop
    // again.
    const TModalResult outerResult =
        RunModal([&] { return outer->ShowModal(); },
                 {[&] { innerResult = inner->ShowModal(); },   // runs the next two steps itself
                  [&] { EXPECT_EQ(Application()->ModalForm(), inner.get()); }, [&] { inner->SetModalResult(mrNo); },
                  [&] {
                      EXPECT_EQ(Application()->ModalForm(), outer.get());
                      EXPECT_EQ(Application()->ActiveForm(), outer.get());
                      outer->SetModalResult(mrRetry);
                  }});
    EXPECT_EQ(innerResult, mrNo);
    EXPECT_EQ(outerResult, mrRetry);
}

TEST_F(ModalTest, AFormFreedOrAnApplicationEndingMeanwhileEndsTheLoopWithCancel)
{
    // A plain pointer, because the step deletes the form while its ShowModal is still running; a
    // smart pointer would delete it a second time.
    TForm* freed = new TForm(nullptr);
    EXPECT_EQ(RunModal([&] { return freed->ShowModal(); }, {[&] { delete freed; }}), mrCancel);
    EXPECT_EQ(Application()->ModalForm(), nullptr);

    auto dialog = MakeDialog();
    int asked = 0;
    // This handler would refuse any close, so the loop can end only if Terminate does not go
    // through OnClose.
    dialog->SetOnClose([&](TObject*, TCloseAction& Action) {
        ++asked;
        Action = caNone;
    });
    EXPECT_EQ(RunModal([&] { return dialog->ShowModal(); }, {[] { Application()->Terminate(); }}), mrCancel);
    EXPECT_EQ(asked, 0);   // an ending application asks no form
    EXPECT_FALSE(dialog->Visible());
    EXPECT_TRUE(Application()->Terminated());   // Run, when there is one, still ends
    Application()->Run();                       // returns at once and clears it
}

// The fixture's own guard: a suite must fail, not hang, when a modal loop
// gets no input.
TEST_F(ModalTest, ALoopGivenNoInputFailsTheTestInsteadOfWaitingForever)
{
    auto dialog = MakeDialog();
    // The expected failure text quotes the caption, which tells the reader which form was left
    // waiting.
    dialog->SetCaption("Forgotten");
    TModalResult result = mrNone;
    // The macro catches the failure raised inside its statement and passes only if there is
    // exactly one, containing this text. ShowModal is called without RunModal here, so there are
    // no steps at all.
    EXPECT_NONFATAL_FAILURE(result = dialog->ShowModal(), "\"Forgotten\") waits for input");
    EXPECT_EQ(result, mrAbort);
    // The only step does nothing, so the dialog is still open when the list runs out.
    EXPECT_NONFATAL_FAILURE(result = RunModal([&] { return dialog->ShowModal(); }, {[] {}}),
                            "went on after its last step");
    EXPECT_EQ(result, mrAbort);
    // No loop is started here, so the single step is left over.
    EXPECT_NONFATAL_FAILURE(RunModal([&] { return mrNone; }, {[] {}}), "1 step(s) not taken");
}

TEST_F(ModalTest, AShownOrEmbeddedFormCannotBeMadeModal)
{
    EXPECT_THROW(Form()->ShowModal(), EInvalidOperation);
    auto* embedded = new TForm(Form());
    embedded->SetParent(Form());
    EXPECT_THROW(embedded->ShowModal(), EInvalidOperation);
    // Both refusals must come without leaving a form registered as modal.
    EXPECT_EQ(Application()->ModalForm(), nullptr);
}

}   // namespace
