// Focus moves between nested controls: which controls hear of it, in what order.
#include <gtest/gtest.h>

#include "vcl/controls/winapi.h"
#include "tests/vcl/controls/probe.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

// Two panels A and B; A holds A1 and A2, B holds B1. Every control logs
// its focus messages and its OnEnter / OnExit.
class FocusTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        A = Add(Form(), Bounds(0, 0, 150, 100), "A");
        A1 = Add(A, Bounds(10, 10, 50, 20), "A1");
        A2 = Add(A, Bounds(10, 40, 50, 20), "A2");
        B = Add(Form(), Bounds(160, 0, 150, 100), "B");
        B1 = Add(B, Bounds(10, 10, 50, 20), "B1");
    }

    TProbe* Add(TWinControl* Parent, const TRect& R, const std::string& Name)
    {
        auto* p = new TProbe(Parent, R, Name);
        p->SetTabStop(true);
        p->Hook = [this, Name](TMessage& m) {
            if (m.Msg == WM_SETFOCUS)
                Log.push_back("set " + Name);
            if (m.Msg == WM_KILLFOCUS)
                Log.push_back("kill " + Name);
        };
        p->SetOnEnter([this, Name](TObject*) { Log.push_back("enter " + Name); });
        p->SetOnExit([this, Name](TObject*) { Log.push_back("exit " + Name); });
        return p;
    }

    TProbe *A = nullptr, *A1 = nullptr, *A2 = nullptr, *B = nullptr, *B1 = nullptr;
    std::vector<std::string> Log;
};

using Lines = std::vector<std::string>;

TEST_F(FocusTest, MoveExitsTheOldChainInnermostFirstAndEntersTheNewOutermostFirst)
{
    // Each move starts where the one before ended (on the form at first);
    // nullptr moves the focus back to the form itself.
    const std::vector<std::pair<TProbe*, Lines>> moves = {
        {A1, {"set A1", "enter A", "enter A1"}},
        {A2, {"kill A1", "set A2", "exit A1", "enter A2"}},
        {B1, {"kill A2", "set B1", "exit A2", "exit A", "enter B", "enter B1"}},
        {B, {"kill B1", "set B", "exit B1"}},
        {B1, {"kill B", "set B1", "enter B1"}},
        {nullptr, {"kill B1", "exit B1", "exit B"}},
    };
    for (const auto& [control, expected] : moves) {
        SCOPED_TRACE(control ? control->Name() : "form");
        Log.clear();
        Form()->SetActiveControl(control);
        EXPECT_EQ(Log, expected);
        EXPECT_EQ(Form()->ActiveControl(), control);
        EXPECT_EQ(GetFocus(), control ? control->Handle() : Form()->Handle());
    }
}

TEST_F(FocusTest, OnExitAlreadySeesTheNewControlFocused)
{
    A1->SetFocus();
    bool newFocused = false, oldFocused = true;
    A1->SetOnExit([&](TObject*) {
        newFocused = B1->Focused();
        oldFocused = A1->Focused();
    });
    B1->SetFocus();
    EXPECT_TRUE(newFocused);
    EXPECT_FALSE(oldFocused);
}

TEST_F(FocusTest, HandlerThatMovesTheFocusAgainEndsTheFirstMove)
{
    A1->SetFocus();
    A1->SetOnExit([&](TObject*) {
        Log.push_back("exit A1");
        B1->SetFocus();
    });
    Log.clear();
    A2->SetFocus();
    EXPECT_EQ(Log,
              (Lines{"kill A1", "set A2", "exit A1", "kill A2", "set B1", "exit A2", "exit A", "enter B", "enter B1"}));
    EXPECT_EQ(Form()->ActiveControl(), B1);
}

TEST_F(FocusTest, HiddenOrDisabledControlCannotTakeOrKeepTheFocus)
{
    A2->SetEnabled(false);
    EXPECT_FALSE(A2->CanFocus());
    EXPECT_THROW(A2->SetFocus(), EInvalidOperation);
    A->SetVisible(false);
    EXPECT_FALSE(A1->CanFocus());   // a hidden parent hides it too

    A->SetVisible(true);
    A1->SetFocus();
    Log.clear();
    A->SetVisible(false);
    EXPECT_EQ(Log, (Lines{"kill A1", "exit A1", "exit A"}));
    EXPECT_EQ(Form()->ActiveControl(), nullptr);
}

TEST_F(FocusTest, DestroyingTheFocusedControlClearsTheFocusQuietly)
{
    B1->SetFocus();
    Log.clear();
    delete B;   // takes B1 with it
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(Form()->ActiveControl(), nullptr);
    EXPECT_EQ(GetFocus(), Form()->Handle());
    PressKey('X');   // goes to the form, not to a freed control
    A1->SetFocus();
    EXPECT_EQ(Log, (Lines{"set A1", "enter A", "enter A1"}));
}

TEST_F(FocusTest, TabVisitsTabStopsInTabOrderThroughNestedControls)
{
    A->SetTabStop(false);
    B->SetTabStop(false);
    A2->SetTabOrder(0);   // A2 before A1 within A
    A1->SetFocus();
    std::vector<std::string> visited;
    for (int i = 0; i < 4; ++i) {
        PressKey(VK_TAB);
        visited.push_back(Form()->ActiveControl()->Name());
    }
    EXPECT_EQ(visited, (Lines{"B1", "A2", "A1", "B1"}));
    PressKey(VK_TAB, {ssShift});
    EXPECT_EQ(Form()->ActiveControl(), A1);
}

}   // namespace
