// Popup windows placed on the screen beside their anchor, and the hint that
// opens over a control after the pointer rests on it.
#include <gtest/gtest.h>

#include "vcl/controls/custom_control.h"
#include "vcl/controls/hint_window.h"
#include "vcl/controls/popup_window.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

class PopupTest : public TFormTest {
protected:
    TCustomControl* Child(int Left, int Top, int Width, int Height)
    {
        auto* control = new TCustomControl(Form());
        control->SetParent(Form());
        control->SetBounds(Left, Top, Width, Height);
        return control;
    }
    // Rests the pointer on Control for Ms milliseconds.
    void Rest(TControl* Control, int X, int Y, uint64_t Ms)
    {
        Application()->MouseMove(Control, X, Y);
        Clock().Advance(Ms);
        ProcessMessages();
    }
    bool HintShows(const std::string& Text)
    {
        const THintWindow& hint = Application()->Hint();
        return hint.Visible() && hint.Text() == Text;
    }
};

// A 100 x 50 popup beside a 20 x 10 anchor whose top-left corner is put at
// the screen point given (the form moves so that the anchor lands there).
TEST_F(PopupTest, OpensWhereTheScreenHasRoomAndStaysOnIt)
{
    const TRect screen = TBackend::DefaultScreen;
    struct Case {
        const char* Name;
        TPoint Anchor;
        TPopupSide Side;
        TPoint Expected;
    };
    const Case cases[] = {
        {"below, left edges lined up", {100, 100}, psBelow, {100, 110}},
        {"above, without room below", {100, screen.Bottom - 20}, psBelow, {100, screen.Bottom - 70}},
        {"right edges lined up, without room right", {screen.Right - 30, 100}, psBelow, {screen.Right - 110, 110}},
        {"right of it", {100, 100}, psRight, {120, 100}},
        {"left of it, without room right", {screen.Right - 30, 100}, psRight, {screen.Right - 130, 100}},
        {"bottoms lined up, without room below", {100, screen.Bottom - 20}, psRight, {120, screen.Bottom - 60}},
        {"kept on the screen where neither side has room", {-50, 100}, psBelow, {0, 110}},
    };
    TCustomControl* owner = Child(10, 10, 20, 10);
    TPopupWindow popup(nullptr, wkPopupMenu);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Form()->SetBounds(c.Anchor.X - 10, c.Anchor.Y - 10, Form()->Width(), Form()->Height());
        popup.Popup(*owner, owner->ClientRect(), {100, 50}, c.Side);
        EXPECT_EQ(popup.Left(), c.Expected.X);
        EXPECT_EQ(popup.Top(), c.Expected.Y);
        EXPECT_TRUE(popup.Visible());
    }
    EXPECT_EQ(Application()->ActiveForm(), Form()) << "a popup never takes the keys";
    EXPECT_EQ(Application()->Popups().size(), 1u);
}

//   rest 499 ms -> no hint | 500 ms -> the hint, under the pointer
//   2500 ms shown -> gone, and not again while the pointer stays
TEST_F(PopupTest, HintShowsAfterThePauseAndGoesAfterTheHidePause)
{
    TCustomControl* arrow = Child(10, 10, 30, 20);
    arrow->SetHint("Next month");
    arrow->Font()->SetSize(20);   // the hint keeps its own font
    Form()->SetShowHint(true);
    Rest(arrow, 5, 5, THintWindow::HintPause - 1);
    EXPECT_FALSE(HintShows("Next month"));
    Rest(arrow, 6, 5, 1);
    ASSERT_TRUE(HintShows("Next month")) << "a move within the control does not start the pause again";
    THintWindow& hint = Application()->Hint();
    const TPoint pointer = ScreenPoint(*arrow, {6, 5});
    EXPECT_EQ(hint.Left(), pointer.X);
    EXPECT_GT(hint.Top(), pointer.Y);
    TCanvas text;
    text.Font()->Assign(hint.Font());
    EXPECT_GT(hint.Width(), text.TextWidth("Next month")) << "the whole text fits";
    EXPECT_LT(hint.Font()->Size(), arrow->Font()->Size());
    EXPECT_EQ(Application()->ActiveForm(), Form());
    Clock().Advance(THintWindow::HintHidePause);
    ProcessMessages();
    EXPECT_FALSE(hint.Visible());
    Rest(arrow, 7, 5, THintWindow::HintPause);
    EXPECT_FALSE(hint.Visible());
}

// A control with parts of its own (a palette of buttons) names the hint of
// the part under the pointer as it moves: one move onto it is enough.
TEST_F(PopupTest, AHintNamedByTheControlsOwnMouseMoveShowsAfterOneMove)
{
    class TPalette : public TCustomControl {
    public:
        using TCustomControl::TCustomControl;
        void MouseMove(TShiftState Shift, int X, int Y) override
        {
            TCustomControl::MouseMove(Shift, X, Y);
            SetHint(X < 20 ? "Left" : "Right");
        }
    };
    auto* palette = new TPalette(Form());
    palette->SetParent(Form());
    palette->SetBounds(10, 10, 40, 20);
    Form()->SetShowHint(true);
    Rest(palette, 5, 5, THintWindow::HintPause);
    EXPECT_TRUE(HintShows("Left"));
}

TEST_F(PopupTest, APressOrAKeyEndsTheHintAndANeighboursFollowsAtOnce)
{
    TCustomControl* left = Child(10, 10, 30, 20);
    TCustomControl* right = Child(40, 10, 30, 20);
    left->SetHint("Previous");
    right->SetHint("Next");
    Form()->SetShowHint(true);
    int presses = 0;
    left->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; });

    Rest(left, 5, 5, THintWindow::HintPause);
    ASSERT_TRUE(HintShows("Previous"));
    Rest(right, 5, 5, THintWindow::HintShortPause);
    EXPECT_TRUE(HintShows("Next")) << "one hint showing: the next after the short pause";
    PressKey(VK_SHIFT);
    EXPECT_FALSE(Application()->Hint().Visible());

    Rest(left, 5, 5, THintWindow::HintPause);
    ASSERT_TRUE(HintShows("Previous"));
    ClickAt(left, 5, 5);
    EXPECT_FALSE(Application()->Hint().Visible());
    EXPECT_EQ(presses, 1) << "the press went on to the control";
    Rest(left, 6, 6, THintWindow::HintPause);
    EXPECT_FALSE(Application()->Hint().Visible()) << "not again until the pointer left";
}

// Whether a hint shows follows ShowHint up the parents while ParentShowHint
// holds (never in the designer); its text is the nearest Hint up the parents.
TEST_F(PopupTest, ShowHintAndTheTextComeFromTheParentsWhereTheControlHasNone)
{
    TCustomControl* panel = Child(10, 10, 100, 100);
    auto* inner = new TCustomControl(Form());
    inner->SetParent(panel);
    inner->SetBounds(10, 10, 40, 40);
    panel->SetHint("The panel");
    struct Case {
        const char* Name;
        bool FormShows, InnerShows, InnerFollowsParent;
        const char* InnerHint;
        bool Designing;
        const char* Shown;
    };
    const Case cases[] = {
        {"the parents' ShowHint and Hint", true, false, true, "", false, "The panel"},
        {"its own Hint", true, false, true, "Inner", false, "Inner"},
        {"its own ShowHint off", true, false, false, "Inner", false, ""},
        {"its own ShowHint on under parents without", false, true, false, "", false, "The panel"},
        {"no ShowHint anywhere", false, false, true, "Inner", false, ""},
        {"in the designer", true, false, true, "Inner", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Form()->SetShowHint(c.FormShows);
        inner->SetShowHint(c.InnerShows);
        inner->SetParentShowHint(c.InnerFollowsParent);
        inner->SetHint(c.InnerHint);
        inner->SetDesigning(c.Designing);
        EXPECT_EQ(THintWindow::HintOf(inner), c.Shown);
    }
}

}   // namespace
