// Painting into the form's back buffer: order, clipping, window contexts.
#include <gtest/gtest.h>

#include "vcl/controls/winapi.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/gdi.h"
#include "tests/vcl/controls/probe.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

// Logs its paints and draws what the test gives it.
class TPainter : public TProbe {
public:
    TPainter(TWinControl* Parent, const TRect& R, const std::string& Name, TColor Background,
             std::vector<std::string>* Log)
        : TProbe(Parent, R, Name), FLog(Log)
    {
        SetColor(Background);
    }
    std::function<void(TCanvas&)> Draw;

protected:
    void Paint() override
    {
        if (FLog)
            FLog->push_back(Name());
        if (Draw)
            Draw(*Canvas());
    }

private:
    std::vector<std::string>* FLog;
};

class PaintTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        A = new TPainter(Form(), Bounds(10, 10, 100, 80), "A", clRed, &Log);
        A1 = new TPainter(A, Bounds(10, 10, 30, 30), "A1", clLime, &Log);
        B = new TPainter(Form(), Bounds(150, 10, 100, 80), "B", clBlue, &Log);
        ProcessMessages();
        Log.clear();
    }

    std::vector<std::string> Log;
    TPainter *A = nullptr, *A1 = nullptr, *B = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(PaintTest, InvalidatedWindowPaintsBeforeItsChildrenAndOnlyInTheLoop)
{
    struct Case {
        TControl* Invalidated;
        Names Painted;
    };
    const Case cases[] = {
        {A1, {"A1"}},
        {A, {"A", "A1"}},
        {B, {"B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Invalidated->Name());
        Log.clear();
        c.Invalidated->Invalidate();
        EXPECT_TRUE(Log.empty());
        ProcessMessages();
        EXPECT_EQ(Log, c.Painted);
    }
    Log.clear();
    A->Repaint();   // at once
    EXPECT_EQ(Log, (Names{"A", "A1"}));
}

// Children are clipped out of their parent: however often they ask for a
// paint (a caret blinking on a timer, two at once whose union covers the
// parent), the parent's WM_PAINT runs only for its own invalidation.
TEST_F(PaintTest, ChildrenRepaintingNeverRepaintTheirParent)
{
    auto* A2 = new TPainter(A, Bounds(50, 40, 40, 30), "A2", clYellow, &Log);
    auto* inner = new TPainter(A2, Bounds(5, 5, 10, 10), "Inner", clNavy, &Log);
    ProcessMessages();
    Log.clear();
    A1->Invalidate();
    A2->Invalidate();
    ProcessMessages();
    EXPECT_EQ(Log, (Names{"A1", "A2", "Inner"}));

    Log.clear();
    inner->Hook = [&](TMessage& Message) {
        if (Message.Msg == WM_TIMER)
            inner->Invalidate();
    };
    SetTimer(inner->Handle(), 1, 500);
    for (int i = 0; i < 20; ++i) {   // ten seconds of blinking
        Clock().Advance(500);
        ProcessMessages();
    }
    KillTimer(inner->Handle(), 1);
    EXPECT_EQ(Log, Names(20, "Inner"));

    Log.clear();
    A->Invalidate();
    ProcessMessages();
    EXPECT_EQ(Log, (Names{"A", "A1", "A2", "Inner"}));
}

TEST_F(PaintTest, BackgroundIsTheColorClippedToTheParents)
{
    A1->SetBounds(80, 60, 40, 40);   // reaches out of A at the right and bottom
    ProcessMessages();
    EXPECT_PIXEL(*Form(), 10, 10, clRed);        // A's corner
    EXPECT_PIXEL(*Form(), 90, 70, clLime);       // A1 inside A
    EXPECT_PIXEL(*Form(), 109, 89, clLime);      // A1's last pixel inside A
    EXPECT_PIXEL(*Form(), 110, 80, clBtnFace);   // A1 beyond A: not drawn
    EXPECT_PIXEL(*Form(), 100, 90, clBtnFace);
    EXPECT_PIXEL(*Form(), 150, 10, clBlue);
}

TEST_F(PaintTest, LowerSiblingRepaintedUnderAnOverlappingOneDoesNotCoverIt)
{
    auto* top = new TPainter(A, Bounds(30, 30, 30, 30), "Top", clYellow, &Log);   // overlaps A1
    ProcessMessages();
    Log.clear();
    A1->Invalidate();
    ProcessMessages();
    EXPECT_EQ(Log, (Names{"A1", "Top"}));
    EXPECT_PIXEL(*Form(), 45, 45, clYellow);   // the overlap shows the upper sibling
    EXPECT_PIXEL(*Form(), 25, 25, clLime);
    top->SendToBack();
    ProcessMessages();
    EXPECT_PIXEL(*Form(), 45, 45, clLime);
}

TEST_F(PaintTest, PaintDrawsOnlyWhereTheWindowWasInvalidated)
{
    TColor fill = clNavy;
    A->Draw = [&](TCanvas& Canvas) {
        Canvas.Brush()->SetColor(fill);
        Canvas.FillRect({0, 0, 100, 80});
    };
    A->Repaint();
    fill = clPurple;
    const TRect part{0, 0, 20, 20};
    InvalidateRect(A->Handle(), &part);
    ProcessMessages();
    EXPECT_PIXEL(*Form(), 10 + 19, 10 + 5, clPurple);
    EXPECT_PIXEL(*Form(), 10 + 20, 10 + 5, clNavy);   // outside the invalidated part
    EXPECT_PIXEL(*Form(), 10 + 5, 10 + 19, clPurple);
    EXPECT_PIXEL(*Form(), 10 + 5, 10 + 20, clNavy);
}

TEST_F(PaintTest, CanvasStartsEachPaintWithTheControlsFontAndColor)
{
    A->Font()->SetSize(14);
    A->Font()->SetColor(clMaroon);
    TFont seen;
    TColor brush = clNone;
    A->Draw = [&](TCanvas& Canvas) {
        seen.Assign(Canvas.Font());
        brush = Canvas.Brush()->Color();
        Canvas.Font()->SetSize(30);   // does not carry over to the next paint
    };
    A->Repaint();
    A->Repaint();
    EXPECT_EQ(seen.Size(), 14);
    EXPECT_EQ(seen.Color(), clMaroon);
    EXPECT_EQ(brush, clRed);
}

TEST_F(PaintTest, BitBltThroughGetDCLandsAtThePointInTheWindowAndStaysInIt)
{
    TBitmap glyph;
    glyph.SetSize(20, 20);
    glyph.Canvas()->Brush()->SetColor(clYellow);
    glyph.Canvas()->FillRect({0, 0, 20, 20});
    glyph.Canvas()->SetPixel(0, 0, clBlack);

    HDC dc = GetDC(A1->Handle());   // A1 is 30 x 30 at (20, 20) in the form
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(BitBlt(dc, 5, 3, 20, 20, glyph.Canvas()->Handle(), 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dc, 20, 20, 20, 20, glyph.Canvas()->Handle(), 0, 0, SRCCOPY));   // half outside
    EXPECT_EQ(ReleaseDC(A1->Handle(), dc), 1);

    EXPECT_PIXEL(*Form(), 25, 23, clBlack);   // the glyph's corner at (5, 3)
    EXPECT_PIXEL(*Form(), 26, 23, clYellow);
    EXPECT_PIXEL(*Form(), 24, 23, clLime);     // left of it: A1 as it was
    EXPECT_PIXEL(*Form(), 49, 49, clYellow);   // the second copy up to A1's last pixel
    EXPECT_PIXEL(*Form(), 50, 45, clRed);      // and no further: A shows
    EXPECT_PIXEL(*Form(), 45, 50, clRed);
}

TEST_F(PaintTest, ContextOfAHiddenWindowDrawsNothing)
{
    A1->Hide();
    ProcessMessages();
    HDC dc = GetDC(A1->Handle());
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.Brush()->SetColor(clBlack);
    canvas.FillRect({0, 0, 30, 30});
    ReleaseDC(A1->Handle(), dc);
    EXPECT_PIXEL(*Form(), 25, 25, clRed);
}

// Tells what the loop hands to the screen.
class TRecordingBackend : public TBackend {
public:
    explicit TRecordingBackend(std::vector<std::string>& Log) : FLog(Log) {}
    void Present(TForm& Form) override
    {
        FLog.push_back("present " + Form.Name() + " " + std::to_string(Form.Pixels().Width()));
    }
    void FormShown(TForm& Form) override { FLog.push_back("shown " + Form.Name()); }
    void FormHidden(TForm& Form) override { FLog.push_back("hidden " + Form.Name()); }
    bool WaitEvent(uint64_t) override { return false; }

private:
    std::vector<std::string>& FLog;
};

TEST_F(PaintTest, BackendGetsAFrameForEachPassThatPainted)
{
    std::vector<std::string> frames;
    Application()->SetBackend(std::make_unique<TRecordingBackend>(frames));
    Form()->SetName("Main");
    {
        TForm dialog(nullptr);
        dialog.SetName("Dialog");
        dialog.SetBounds(0, 0, 120, 80);
        dialog.Show();
        ProcessMessages();
        ProcessMessages();   // nothing waits: no frame
        A1->Invalidate();
        ProcessMessages();
        dialog.Hide();
    }
    Application()->SetBackend(nullptr);
    EXPECT_EQ(frames, (Names{"shown Dialog", "present Dialog 120", "present Main 320", "hidden Dialog"}));
}

}   // namespace
