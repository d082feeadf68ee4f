// Children clipped out of their parent's paint, and the form's back buffer
// that follows its size: each pixel written by the one window that shows
// it, counted by the drawing primitives.
#include <gtest/gtest.h>

#include "vcl/graphics/pixel_stores.h"
#include "tests/vcl/controls/probe.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

// Fills its client area from its own paint, over whatever lies in it.
class TFiller : public TProbe {
public:
    TFiller(TWinControl* Parent, const TRect& R, TColor Background) : TProbe(Parent, R) { SetColor(Background); }

protected:
    void Paint() override
    {
        Canvas()->Brush()->SetColor(clYellow);
        Canvas()->FillRect({0, 0, Width() / 2, Height()});   // the left half again, in yellow
    }
};

class ClipChildrenTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        Parent = new TProbe(Form(), Bounds(10, 10, 100, 80));
        Parent->SetColor(clRed);
        Child = new TProbe(Parent, Bounds(20, 10, 40, 30));
        Child->SetColor(clLime);
        ProcessMessages();
    }

    // Pixels stored while the loop paints what waits.
    uint64_t WritesOfPaint()
    {
        const uint64_t before = TPixelWrites::Count;
        ProcessMessages();
        return TPixelWrites::Count - before;
    }

    TProbe *Parent = nullptr, *Child = nullptr;
};

TEST_F(ClipChildrenTest, RepaintWritesEachPixelOfAParentAndItsChildOnce)
{
    Parent->Invalidate();   // the parent and, over it, its child
    EXPECT_EQ(WritesOfPaint(), 100u * 80u);
    Child->Invalidate();
    EXPECT_EQ(WritesOfPaint(), 40u * 30u);
    EXPECT_PIXEL(*Form(), 10 + 19, 10 + 10, clRed);
    EXPECT_PIXEL(*Form(), 10 + 20, 10 + 10, clLime);
}

TEST_F(ClipChildrenTest, ParentsDrawingLeavesTheChildsPixelsAlone)
{
    // From a paint (the parent's own fill over its whole client area)
    // and from outside one (a canvas taken at any time).
    auto* filler = new TFiller(Form(), Bounds(150, 10, 80, 60), clBlue);
    auto* inner = new TProbe(filler, Bounds(10, 10, 20, 20));
    inner->SetColor(clLime);
    ProcessMessages();
    EXPECT_PIXEL(*Form(), 150 + 5, 10 + 5, clYellow);   // the filler's own area, drawn over
    EXPECT_PIXEL(*Form(), 150 + 15, 10 + 15, clLime);   // its child, under the yellow half
    EXPECT_PIXEL(*Form(), 150 + 60, 10 + 5, clBlue);

    TCanvas* canvas = Parent->Canvas();
    canvas->Brush()->SetColor(clNavy);
    canvas->FillRect({0, 0, 100, 80});
    EXPECT_PIXEL(*Form(), 10 + 5, 10 + 5, clNavy);
    EXPECT_PIXEL(*Form(), 10 + 30, 10 + 20, clLime);   // the child still shows
}

TEST_F(ClipChildrenTest, ChildMovedAwayUncoversItsPlaceForTheParent)
{
    Child->SetBounds(60, 40, 40, 30);
    ProcessMessages();
    EXPECT_PIXEL(*Form(), 10 + 25, 10 + 15, clRed);    // where the child was
    EXPECT_PIXEL(*Form(), 10 + 65, 10 + 45, clLime);   // where it is now
    Child->Hide();
    ProcessMessages();
    EXPECT_PIXEL(*Form(), 10 + 65, 10 + 45, clRed);
}

// The memory bound of a live resize: once the buffer was at the drag's
// largest size, no smaller size allocates (the storage stays where it is).
TEST_F(ClipChildrenTest, BackBufferComesWithTheFirstShowAndAllocatesNothingWhileDraggedBelowItsLargestSize)
{
    TForm hidden(nullptr);
    hidden.SetBounds(0, 0, 640, 480);
    const TPixelSurface* buffer = Application()->WindowTable().Find(hidden.Handle())->Surface;
    EXPECT_EQ(buffer->Width(), 0);   // no buffer of the default size built first
    hidden.Show();
    EXPECT_EQ(buffer->Width(), 640);
    Application()->ProcessMessages();

    hidden.SetBounds(0, 0, 800, 600);   // the largest size of the drag
    Application()->ProcessMessages();
    const uint32_t* storage = hidden.Pixels().Pixels().data();
    for (int height = 150; height <= 600; height += 50) {
        hidden.SetBounds(0, 0, 420 + height / 2, height);
        Application()->ProcessMessages();
        SCOPED_TRACE(height);
        EXPECT_EQ(hidden.Pixels().Pixels().data(), storage);
        EXPECT_EQ(hidden.Pixels().Height(), height);
        EXPECT_PIXEL(hidden, hidden.Width() - 1, height - 1, clBtnFace);   // repainted whole
    }
}

}   // namespace
