#include <gtest/gtest.h>

#include "cldr/controls/but_panel.h"
#include "vcl/controls/winapi.h"
#include "tests/support/form_test.h"

using namespace vcl;
using cldr::TButPanel;

namespace {

// A 21 by 21 arrow at (20, 20) that counts its ticks and the presses its base sees.
class ButPanelTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        Application()->SetOnException(
            [](TObject*, const std::exception& E) { ADD_FAILURE() << "a handler raised: " << E.what(); });
        FPanel = new TButPanel(Form());
        FPanel->SetParent(Form());
        FPanel->SetBounds(20, 20, 21, 21);
        FPanel->SetOnTick([this](TObject* Sender) {
            EXPECT_EQ(Sender, FPanel);
            ++FTicks;
        });
        FPanel->SetOnMouseDown([this](TObject*, TMouseButton, TShiftState, int, int) { ++FBasePresses; });
        ProcessMessages();
    }

    TButPanel* Panel() { return FPanel; }
    int Ticks() const { return FTicks; }
    int BasePresses() const { return FBasePresses; }

    void Wait(int Milliseconds)
    {
        Clock().Advance(static_cast<uint64_t>(Milliseconds));
        ProcessMessages();
    }
    void Send(UINT Msg, int X, int Y, WPARAM Keys = MK_LBUTTON)
    {
        SendMessage(Panel()->Handle(), Msg, Keys, MakeLParam(X, Y));
    }
    // Asked only where none should run: stopping it finds nothing.
    bool TimerRuns() { return KillTimer(Panel()->Handle(), TButPanel::RepeatTimerId); }

    // A glyph of one colour with a marker pixel in its top-left corner.
    static void FillGlyph(TBitmap& Glyph, TColor Color, TColor Corner)
    {
        Glyph.SetSize(16, 16);
        Glyph.Canvas()->Brush()->SetColor(Color);
        Glyph.Canvas()->FillRect({0, 0, 16, 16});
        Glyph.Canvas()->SetPixel(0, 0, Corner);
    }

private:
    TButPanel* FPanel = nullptr;
    int FTicks = 0;
    int FBasePresses = 0;
};

TEST_F(ButPanelTest, NewPanelIsRaisedWithoutCaptionInTheParentsColour)
{
    EXPECT_EQ(Panel()->AutoRepeat(), 300);
    EXPECT_FALSE(Panel()->GetDown());
    EXPECT_EQ(Panel()->BevelOuter(), bvRaised);
    EXPECT_EQ(Panel()->BevelInner(), bvNone);
    EXPECT_TRUE(Panel()->ParentColor());
    EXPECT_EQ(Panel()->Caption(), "");
    EXPECT_TRUE(Panel()->GetGlyph()->Empty());
}

TEST_F(ButPanelTest, HeldButtonTicksAtOnceThenOncePerPeriodUntilReleased)
{
    PressMouse(Panel(), 10, 10);
    EXPECT_EQ(Ticks(), 1);   // at once
    EXPECT_TRUE(Panel()->GetDown());
    Wait(299);
    EXPECT_EQ(Ticks(), 1);
    Wait(1);
    EXPECT_EQ(Ticks(), 2);
    Wait(300);
    EXPECT_EQ(Ticks(), 3);
    ReleaseMouse(Panel(), 60, 60);   // outside: the capture brings it here
    EXPECT_FALSE(Panel()->GetDown());
    EXPECT_FALSE(TimerRuns());
    Wait(1000);
    EXPECT_EQ(Ticks(), 3);
    EXPECT_EQ(BasePresses(), 1);
}

TEST_F(ButPanelTest, QuickSecondClickIsAPressOfItsOwn)
{
    Application()->DoubleClick(Panel(), 5, 5);
    EXPECT_EQ(Ticks(), 2);
    EXPECT_EQ(BasePresses(), 2);
    EXPECT_FALSE(Panel()->GetDown());
}

TEST_F(ButPanelTest, NonClientReleaseAlsoEndsTheTicks)
{
    Send(WM_LBUTTONDOWN, 5, 5);
    Send(WM_NCLBUTTONUP, 5, 5, 0);
    Wait(1000);
    EXPECT_EQ(Ticks(), 1);
    EXPECT_FALSE(Panel()->GetDown());
}

TEST_F(ButPanelTest, OnlyItsOwnTimerTicks)
{
    Send(WM_TIMER, 0, 0, TButPanel::RepeatTimerId);   // before any press: no timer runs
    EXPECT_EQ(Ticks(), 0);
    Send(WM_LBUTTONDOWN, 5, 5);
    Send(WM_TIMER, 0, 0, 2);
    EXPECT_EQ(Ticks(), 1);
    Send(WM_TIMER, 0, 0, TButPanel::RepeatTimerId);
    EXPECT_EQ(Ticks(), 2);
    Send(WM_LBUTTONUP, 5, 5, 0);
    Send(WM_TIMER, 0, 0, 0);
    Send(WM_TIMER, 0, 0, TButPanel::RepeatTimerId);
    EXPECT_EQ(Ticks(), 2);
}

TEST_F(ButPanelTest, PressOnOrBeyondTheEdgeIsSwallowedAndStopsTheTicks)
{
    struct Case {
        int X, Y;
    };
    const Case cases[] = {{0, 5}, {5, 0}, {21, 5}, {5, 21}, {-1, 5}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y);
        Send(WM_LBUTTONDOWN, 5, 5);   // held
        const int ticks = Ticks(), presses = BasePresses();
        Send(WM_LBUTTONDOWN, c.X, c.Y);
        EXPECT_FALSE(Panel()->GetDown());
        EXPECT_EQ(Panel()->BevelInner(), bvNone);
        EXPECT_FALSE(TimerRuns());
        EXPECT_EQ(BasePresses(), presses);   // the base never saw it
        Wait(1000);
        EXPECT_EQ(Ticks(), ticks);
        Send(WM_LBUTTONUP, 5, 5, 0);
    }
    Send(WM_LBUTTONDOWN, 1, 1);   // the first point inside
    EXPECT_EQ(Ticks(), static_cast<int>(std::size(cases)) + 1);
}

// The timer stops for good at an edge press: a WM_TIMER of the old id that
// is still on its way ticks no more, and the release finds nothing to stop.
TEST_F(ButPanelTest, NoTickAfterAnEdgePressEvenFromAStrayTimerMessage)
{
    Send(WM_LBUTTONDOWN, 5, 5);
    EXPECT_EQ(Ticks(), 1);
    Send(WM_LBUTTONDOWN, 0, 5);
    Send(WM_TIMER, 0, 0, TButPanel::RepeatTimerId);
    Wait(1000);
    EXPECT_EQ(Ticks(), 1);
    Send(WM_LBUTTONUP, 5, 5, 0);
    Send(WM_TIMER, 0, 0, TButPanel::RepeatTimerId);
    EXPECT_EQ(Ticks(), 1);
    Send(WM_LBUTTONDOWN, 5, 5);   // a new press ticks again
    EXPECT_EQ(Ticks(), 2);
}

TEST_F(ButPanelTest, SecondPressWhileDownAddsNothing)
{
    Send(WM_LBUTTONDOWN, 5, 5);
    Wait(200);
    Send(WM_LBUTTONDOWN, 8, 8);   // would restart the period if it started a timer
    EXPECT_EQ(Ticks(), 1);
    EXPECT_EQ(BasePresses(), 2);   // the base sees both
    Wait(100);
    EXPECT_EQ(Ticks(), 2);
}

TEST_F(ButPanelTest, InDesignModeAPressDoesNothingOfItsOwn)
{
    Panel()->SetDesigning(true);
    Send(WM_LBUTTONDOWN, 5, 5);
    Wait(1000);
    EXPECT_EQ(Ticks(), 0);
    EXPECT_FALSE(Panel()->GetDown());
    EXPECT_EQ(BasePresses(), 1);
}

TEST_F(ButPanelTest, SetDownChangesOnlyTheLook)
{
    const TPoint innerRing = Panel()->ClientToScreen({1, 1});
    Panel()->SetDown(true);
    EXPECT_EQ(Panel()->BevelInner(), bvLowered);
    EXPECT_PIXEL(*Form(), innerRing.X, innerRing.Y, clBtnShadow);
    Wait(1000);
    EXPECT_EQ(Ticks(), 0);
    EXPECT_FALSE(TimerRuns());
    Send(WM_LBUTTONDOWN, 5, 5);   // already down: nothing of its own
    EXPECT_EQ(Ticks(), 0);
    Panel()->SetDown(false);
    EXPECT_EQ(Panel()->BevelInner(), bvNone);
    EXPECT_PIXEL(*Form(), innerRing.X, innerRing.Y, clBtnFace);
}

TEST_F(ButPanelTest, AutoRepeatChangedWhileHeldCountsFromTheNextPress)
{
    Send(WM_LBUTTONDOWN, 5, 5);
    Panel()->SetAutoRepeat(100);
    Wait(100);
    EXPECT_EQ(Ticks(), 1);
    Wait(200);
    EXPECT_EQ(Ticks(), 2);
    Send(WM_LBUTTONUP, 5, 5, 0);
    Send(WM_LBUTTONDOWN, 5, 5);
    EXPECT_EQ(Ticks(), 3);
    Wait(100);
    EXPECT_EQ(Ticks(), 4);
}

TEST_F(ButPanelTest, PanelFreedWhileHeldLeavesNoTimer)
{
    Send(WM_LBUTTONDOWN, 5, 5);
    const HWND wnd = Panel()->Handle();
    delete Panel();
    EXPECT_FALSE(KillTimer(wnd, TButPanel::RepeatTimerId));
    Wait(1000);
    EXPECT_EQ(Ticks(), 1);
}

TEST_F(ButPanelTest, GlyphIsACopyDrawnCentredAndOpaque)
{
    TBitmap source;
    FillGlyph(source, clBlue, clRed);
    source.Surface().At(15, 15) = 0x0000FF00;   // fully transparent green: drawn as it is
    Panel()->SetGlyph(&source);
    FillGlyph(source, clYellow, clYellow);   // later changes stay with the source
    const TPoint origin = Panel()->ClientToScreen({0, 0});
    auto expectGlyph = [&] {
        EXPECT_PIXEL(*Form(), origin.X + 2, origin.Y + 2, clRed);   // the glyph's (0, 0)
        EXPECT_PIXEL(*Form(), origin.X + 3, origin.Y + 2, clBlue);
        EXPECT_PIXEL(*Form(), origin.X + 17, origin.Y + 17, clLime);   // its (15, 15)
        EXPECT_PIXEL(*Form(), origin.X + 18, origin.Y + 10, clBtnFace);
        EXPECT_PIXEL(*Form(), origin.X + 10, origin.Y + 18, clBtnFace);
    };
    expectGlyph();
    Send(WM_LBUTTONDOWN, 5, 5);   // pressed: the glyph stays where it was
    expectGlyph();

    Panel()->SetGlyph(nullptr);
    EXPECT_TRUE(Panel()->GetGlyph()->Empty());
    EXPECT_PIXEL(*Form(), origin.X + 2, origin.Y + 2, clBtnFace);
}

}   // namespace

namespace {

// A right-pointing arrow on the panel's face, as the composite calendar draws them.
void DrawArrow(TBitmap& Glyph)
{
    Glyph.SetSize(16, 16);
    Glyph.Canvas()->Brush()->SetColor(clBtnFace);
    Glyph.Canvas()->FillRect({0, 0, 16, 16});
    Glyph.Canvas()->Brush()->SetColor(clBlack);
    Glyph.Canvas()->Pen()->SetColor(clBlack);
    const TPoint points[] = {{5, 3}, {11, 8}, {5, 13}};
    Glyph.Canvas()->Polygon(points);
}

TEST_F(ButPanelTest, PictureOfARaisedAndAPressedArrow)
{
    auto* pressed = new TButPanel(Form());
    pressed->SetParent(Form());
    pressed->SetBounds(50, 20, 21, 21);
    TBitmap arrow;
    DrawArrow(arrow);
    Panel()->SetGlyph(&arrow);
    pressed->SetGlyph(&arrow);
    SendMessage(pressed->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
    TBitmap frame;
    Form()->PaintTo(frame);
    TBitmap picture;
    picture.SetSize(80, 60);
    picture.Canvas()->Draw(0, 0, &frame);
    TBitmap enlarged;   // four times, so that each pixel can be seen
    enlarged.SetSize(picture.Width() * 4, picture.Height() * 4);
    enlarged.Canvas()->StretchDraw({0, 0, enlarged.Width(), enlarged.Height()}, &picture);
    enlarged.SaveToFile(TestOutputPath("but_panel.png"));
    EXPECT_PIXEL(picture, 20, 20, clBtnHighlight);   // raised: light top-left
    EXPECT_PIXEL(picture, 51, 21, clBtnShadow);      // pressed: the lowered inner ring
    EXPECT_PIXEL(picture, 20 + 10, 20 + 10, clBlack);
    EXPECT_PIXEL(picture, 50 + 10, 20 + 10, clBlack);
}

}   // namespace
