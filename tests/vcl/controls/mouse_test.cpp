// Mouse routing: hit testing, client coordinates, capture, double clicks and
// focus on press.
#include <gtest/gtest.h>

#include "vcl/controls/winapi.h"
#include "tests/vcl/controls/probe.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

// Sends mouse input to a form with two nested probes and checks which window gets it, in which
// coordinates and as which event. Input enters either in form coordinates (InputMouseDown and its
// kin) or in those of a control (Click, MouseDown); the probes log the messages and handlers note
// the events. FInner's origin is at (30, 50) in the form, the sum of both offsets. Time moves only
// by Clock().Advance, so presses that must not pair up as a double click are set 1000 ms apart.
class MouseTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        FOuter = new TProbe(Form(), Bounds(20, 30, 200, 150), "Outer");
        FInner = new TProbe(FOuter, Bounds(10, 20, 50, 40), "Inner");
    }

    TProbe* FOuter = nullptr;
    TProbe* FInner = nullptr;
};

TEST_F(MouseTest, PressReachesTheDeepestWindowInItsOwnCoordinates)
{
    struct Case {
        TPoint FormPoint;
        const char* Expected;   // "Inner", "Outer" or "" for the form itself
        TPoint ClientPoint;
    };
    // FInner covers form points 30..79 by 50..89. So {35, 56} less (30, 50) gives {5, 6} there,
    // while {80, 56} is one pixel too far right and less (20, 30) gives {60, 26} in FOuter.
    const Case cases[] = {
        {{35, 56}, "Inner", {5, 6}},                           // inside the nested child
        {{30, 50}, "Inner", {0, 0}},                           // its top-left pixel
        {{79, 89}, "Inner", {49, 39}},                         // its bottom-right pixel
        {{80, 56}, "Outer", {60, 26}},                         // just right of the child
        {{25, 35}, "Outer", {5, 5}},   {{5, 5}, "", {5, 5}},   // the form
    };
    int formPresses = 0;
    Form()->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { ++formPresses; });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.FormPoint.X << "," << c.FormPoint.Y);
        TPoint got{-1, -1};
        std::string who;
        for (TProbe* p : {FOuter, FInner}) {
            // The handlers are set anew in each pass because they refer to that pass's who and
            // got; p is captured by value, as the loop variable changes.
            p->SetOnMouseDown([&, p](TObject*, TMouseButton, TShiftState, int X, int Y) {
                who = p->Name();
                got = {X, Y};
            });
        }
        // formPresses runs on over all cases, so only its growth within this one counts.
        const int before = formPresses;
        Clock().Advance(1000);   // each press a single one
        Application()->InputMouseDown(Form(), c.FormPoint, mbLeft, {});
        Application()->InputMouseUp(Form(), c.FormPoint, mbLeft, {});
        EXPECT_EQ(who, c.Expected);
        // For the form itself no probe handler runs and got stays {-1, -1}, so the form's own
        // counter is checked instead.
        if (*c.Expected) {
            EXPECT_EQ(got, c.ClientPoint);
        } else {
            EXPECT_EQ(formPresses, before + 1);
        }
    }
}

TEST_F(MouseTest, HiddenOrDisabledChildLetsThePressThroughToItsParent)
{
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        // One obstacle at a time: the hidden child stays enabled, the disabled one stays visible.
        FInner->SetVisible(!hide);
        FInner->SetEnabled(hide);
        FOuter->Received.clear();
        FInner->Received.clear();
        // Without the pause the second pass would reach FOuter as a double click, and its
        // WM_LBUTTONDOWN count would be 0.
        Clock().Advance(1000);
        Application()->Click(FInner, 5, 6);
        EXPECT_EQ(FInner->Count(WM_LBUTTONDOWN), 0);
        ASSERT_EQ(FOuter->Count(WM_LBUTTONDOWN), 1);
        // The same point in FOuter's coordinates: 5 + 10 across and 6 + 20 down.
        EXPECT_EQ(FOuter->Last(WM_LBUTTONDOWN).LParam, MakeLParam(15, 26));
    }
}

TEST_F(MouseTest, ReleaseOutsideGoesToThePressedWindowWithWrappedCoordinates)
{
    int clicks = 0;
    FInner->SetOnClick([&](TObject*) { ++clicks; });
    TPoint up{0, 0};
    FInner->SetOnMouseUp([&](TObject*, TMouseButton, TShiftState, int X, int Y) { up = {X, Y}; });

    // The press gives FInner the capture, which sends it the move and the release below although
    // both lie outside it.
    Application()->InputMouseDown(Form(), {35, 56}, mbLeft, {});
    EXPECT_EQ(GetCapture(), FInner->Handle());
    Application()->InputMouseMove(Form(), {300, 5}, {});
    Application()->InputMouseUp(Form(), {5, 5}, mbLeft, {});

    EXPECT_EQ(FInner->Count(WM_MOUSEMOVE), 1);
    ASSERT_EQ(FInner->Count(WM_LBUTTONUP), 1);
    EXPECT_EQ(FOuter->Count(WM_LBUTTONUP), 0);
    // The release at {5, 5} less FInner's origin (30, 50) is (-25, -45). The words read back
    // unsigned, as 65511 and 65491, while the event must get the signed values.
    const LPARAM lParam = FInner->Last(WM_LBUTTONUP).LParam;   // (-25, -45) in 16 bits each
    EXPECT_EQ(LoWord(static_cast<uintptr_t>(lParam)), 65536 - 25);
    EXPECT_EQ(HiWord(static_cast<uintptr_t>(lParam)), 65536 - 45);
    EXPECT_EQ(up, (TPoint{-25, -45}));
    EXPECT_EQ(clicks, 0);   // released outside: no click
    EXPECT_EQ(GetCapture(), 0u);

    Clock().Advance(1000);
    // The last pixel of the 50 x 40 control still counts as inside, so this release makes a click.
    Application()->Click(FInner, 49, 39);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MouseTest, SecondPressWithinTimeAndDistanceIsADoubleClick)
{
    struct Case {
        uint64_t Delay;
        int DX, DY;
        bool Double;
    };
    // Both limits are inclusive: 500 ms and 4 pixels on either axis still pair, 501 ms or 5 pixels
    // do not.
    const Case cases[] = {
        {0, 0, 0, true},    {499, 0, 0, true},  {500, 0, 0, true},  {501, 0, 0, false},
        {900, 0, 0, false}, {100, 4, -4, true}, {100, 5, 0, false}, {100, 0, 5, false},
    };
    int clicks = 0, doubles = 0;
    FInner->SetOnClick([&](TObject*) { ++clicks; });
    FInner->SetOnDblClick([&](TObject*) { ++doubles; });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Delay << " ms, " << c.DX << "," << c.DY);
        clicks = doubles = 0;
        Clock().Advance(1000);
        Application()->Click(FInner, 20, 20);
        Clock().Advance(c.Delay);
        Application()->Click(FInner, 20 + c.DX, 20 + c.DY);
        EXPECT_EQ(doubles, c.Double ? 1 : 0);
        // The second press of a pair raises OnDblClick in place of OnClick, so a pair gives one of
        // each; two separate presses give two clicks.
        EXPECT_EQ(clicks, c.Double ? 1 : 2);
        EXPECT_EQ(FInner->Count(WM_LBUTTONDBLCLK), c.Double ? 1 : 0);
        // Count looks through everything received, so a double click left here would be counted in
        // the next case.
        FInner->Received.clear();
    }
}

TEST_F(MouseTest, DoubleClickNeedsTheSameWindowAndButtonAndStartsANewPair)
{
    Application()->Click(FInner, 5, 5);
    Application()->Click(FOuter, 5, 5);   // another window: a plain press
    EXPECT_EQ(FOuter->Count(WM_LBUTTONDBLCLK), 0);

    Clock().Advance(1000);
    // Same place and no time between, so only the change of button keeps these two from pairing.
    Application()->Click(FInner, 5, 5, mbRight);
    Application()->Click(FInner, 5, 5, mbLeft);
    EXPECT_EQ(FInner->Count(WM_LBUTTONDBLCLK), 0);
    EXPECT_EQ(FInner->Count(WM_RBUTTONDBLCLK), 0);

    Application()->Click(FInner, 5, 5);   // completes the left pair
    Application()->Click(FInner, 5, 5);   // a third press starts anew
    EXPECT_EQ(FInner->Count(WM_LBUTTONDBLCLK), 1);
    // The left presses before, between and after: the first one, the one following the right
    // button, and the third that starts anew. The one that completed the pair came as
    // WM_LBUTTONDBLCLK.
    EXPECT_EQ(FInner->Count(WM_LBUTTONDOWN), 3);
}

TEST_F(MouseTest, ControlWithoutDoubleClicksGetsTwoPresses)
{
    // Changes a copy and sets it back, so the control's other style flags are kept.
    TControlStyle style = FInner->ControlStyle();
    style.Exclude(csDoubleClicks);
    FInner->SetControlStyle(style);
    int clicks = 0, doubles = 0;
    FInner->SetOnClick([&](TObject*) { ++clicks; });
    FInner->SetOnDblClick([&](TObject*) { ++doubles; });
    Application()->DoubleClick(FInner, 5, 5);
    // Without the style the second press is a plain one too, and each release gives its own click.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(doubles, 0);
}

TEST_F(MouseTest, MouseEventsCarryButtonAndShiftState)
{
    TMouseButton button = mbLeft;
    TShiftState shift;
    FInner->SetOnMouseDown([&](TObject*, TMouseButton B, TShiftState S, int, int) {
        button = B;
        shift = S;
    });
    Application()->MouseDown(FInner, 5, 5, mbRight, {ssShift, ssAlt});
    EXPECT_EQ(button, mbRight);
    // The pressed button's own flag, ssRight, is added to the state passed in.
    EXPECT_EQ(shift, (TShiftState{ssShift, ssAlt, ssRight}));
    Application()->MouseUp(FInner, 5, 5, mbRight);

    Clock().Advance(1000);
    Application()->DoubleClick(FInner, 5, 5);
    EXPECT_EQ(button, mbLeft);
    // The handler runs for both presses and overwrites shift, so this is the second one, which
    // carries ssDouble.
    EXPECT_EQ(shift, (TShiftState{ssLeft, ssDouble}));
}

TEST_F(MouseTest, PressFocusesATabStopOnly)
{
    FInner->SetTabStop(true);
    // This point is in FOuter but clear of FInner, and FOuter is no tab stop: the press moves no
    // focus.
    Application()->Click(FOuter, 150, 100);
    EXPECT_EQ(Form()->ActiveControl(), nullptr);
    Application()->Click(FInner, 5, 5);
    EXPECT_EQ(Form()->ActiveControl(), FInner);
    // The focus is there before the control sees the press.
    const auto& got = FInner->Received;
    // Received keeps the order of arrival, so the earlier iterator is the earlier message.
    const auto setFocus = std::find_if(got.begin(), got.end(), [](const TMessage& m) { return m.Msg == WM_SETFOCUS; });
    const auto press = std::find_if(got.begin(), got.end(), [](const TMessage& m) { return m.Msg == WM_LBUTTONDOWN; });
    ASSERT_NE(setFocus, got.end());
    EXPECT_LT(setFocus, press);
}

// An exit that keeps the focus where it was (by moving it back, with or
// without raising) refuses the press's focus move: the pressed control
// sees neither the press nor its release, so it cannot take the focus anyway.
TEST_F(MouseTest, APressWhoseFocusMoveIsRefusedIsNotDelivered)
{
    auto* keeper = new TProbe(Form(), Bounds(240, 30, 50, 20), "Keeper");
    keeper->SetTabStop(true);
    FInner->SetTabStop(true);
    std::string caught;
    // Receives what the exit handler throws, so the exception does not leave Click and end the
    // test.
    Application()->SetOnException([&](TObject*, const std::exception& E) { caught = E.what(); });
    // The quiet exit goes first: caught is not reset between passes and must still be empty then.
    for (const bool raises : {false, true}) {
        SCOPED_TRACE(raises ? "the exit raises" : "the exit moves the focus back");
        // In the second pass FInner holds the focus from the end of the first, so it is taken back
        // before the exit handler is set.
        keeper->SetFocus();
        keeper->SetOnExit([&](TObject*) {
            keeper->SetFocus();
            if (raises)
                throw EInvalidOperation("not now");
        });
        FInner->Received.clear();
        Application()->Click(FInner, 5, 5);
        EXPECT_EQ(Form()->ActiveControl(), keeper);
        EXPECT_EQ(FInner->Count(WM_LBUTTONDOWN), 0);
        EXPECT_EQ(FInner->Count(WM_LBUTTONUP), 0);
        EXPECT_EQ(caught, raises ? "not now" : "");

        keeper->SetOnExit(nullptr);   // the focus may go: the next press is delivered whole
        Application()->Click(FInner, 5, 5);
        EXPECT_EQ(Form()->ActiveControl(), FInner);
        // A plain press although no time has passed: the refused one did not count as the first
        // half of a double click.
        EXPECT_EQ(FInner->Count(WM_LBUTTONDOWN), 1);
        EXPECT_EQ(FInner->Count(WM_LBUTTONUP), 1);
        Clock().Advance(1000);   // the next press is no double click
    }
}

TEST_F(MouseTest, WheelGoesUpToTheFirstControlThatUsesIt)
{
    int outerDelta = 0;
    // FInner has no wheel handler, so the message it gets first is passed up to its parent;
    // Handled marks it as used there.
    FOuter->SetOnMouseWheel([&](TObject*, TShiftState, int Delta, TPoint, bool& Handled) {
        outerDelta = Delta;
        Handled = true;
    });
    Application()->MouseWheel(FInner, 5, 5, -120);
    EXPECT_EQ(FInner->Count(WM_MOUSEWHEEL), 1);
    EXPECT_EQ(outerDelta, -120);
}

}   // namespace
