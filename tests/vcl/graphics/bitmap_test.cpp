/*
 * Tests bitmaps and the copying of pixels between surfaces: assignment, resizing, change reports,
 * drawing through a canvas and BitBlt. Several tests build the same 3 x 2 source with MakeSource
 * and check single pixels, or compare the fixture's 12 x 8 bitmap with rows of letters, where a
 * wrong pixel shows in its place. The canvas tests use the canvas that belongs to a bitmap, while
 * the BitBlt tests put together device contexts by hand from a surface, an origin and a clip.
 */
#include <gtest/gtest.h>

#include "tests/vcl/graphics/graphics_fixture.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/gdi.h"

namespace vcl::test {
namespace {

using Rows = std::vector<std::string>;

class BitmapTest : public GraphicsTest {
protected:
    // Hides the base class's Picture and supplies the letters for the colours these tests draw
    // with.
    Rows Picture() { return GraphicsTest::Picture({{clWhite, '.'}, {clRed, 'R'}, {clBlue, 'B'}, {clLime, 'L'}}); }

    // A 3 x 2 source: red top row, blue bottom row, one lime corner.
    static void MakeSource(TBitmap& Source)
    {
        Source.SetSize(3, 2);
        Source.Canvas()->Brush()->SetColor(clRed);
        Source.Canvas()->FillRect({0, 0, 3, 1});
        Source.Canvas()->Brush()->SetColor(clBlue);
        Source.Canvas()->FillRect({0, 1, 3, 2});
        // Set after the fills, since the blue row would cover it. The finished source reads RRR
        // over BBL.
        Source.Canvas()->SetPixel(2, 1, clLime);
    }
};

TEST_F(BitmapTest, AssignIsADeepCopy)
{
    TBitmap source;
    MakeSource(source);
    TBitmap copy;
    copy.Assign(&source);
    // Both a pixel and the size of the source change after the assignment; neither may show in the
    // copy.
    source.Canvas()->SetPixel(0, 0, clWhite);
    source.SetSize(1, 1);
    ASSERT_EQ(copy.Width(), 3);
    ASSERT_EQ(copy.Height(), 2);
    EXPECT_EQ(copy.Canvas()->Pixel(0, 0), clRed);
    EXPECT_EQ(copy.Canvas()->Pixel(2, 1), clLime);
    copy.Canvas()->SetPixel(0, 0, clBlue);   // the copy's canvas draws into the copy
    // The source is down to 1 x 1 by now, and its one pixel is the white set above.
    EXPECT_EQ(source.Canvas()->Pixel(0, 0), clWhite);
    EXPECT_EQ(copy.Canvas()->Pixel(0, 0), clBlue);
}

TEST_F(BitmapTest, ResizingKeepsPixelsAndMovesTheCanvasClip)
{
    TBitmap bitmap;
    MakeSource(bitmap);
    bitmap.SetSize(5, 3);
    EXPECT_EQ(bitmap.Canvas()->ClipRect(), (TRect{0, 0, 5, 3}));
    EXPECT_EQ(bitmap.Canvas()->Pixel(2, 1), clLime);
    EXPECT_EQ(bitmap.Canvas()->Pixel(4, 2), clWhite);   // new pixels are white
    bitmap.Canvas()->Brush()->SetColor(clRed);
    // The rectangle is larger than the bitmap, and (4, 2) lies outside the former 3 x 2 area, so
    // red there shows that the clip grew along with the bitmap.
    bitmap.Canvas()->FillRect({0, 0, 9, 9});
    EXPECT_EQ(bitmap.Canvas()->Pixel(4, 2), clRed);
    // A width of zero is enough to make the bitmap empty, whatever the height.
    bitmap.SetSize(0, 4);
    EXPECT_TRUE(bitmap.Empty());
    bitmap.Canvas()->FillRect({0, 0, 9, 9});   // nothing to draw on, and no fault
}

TEST_F(BitmapTest, ChangesOfSizeAndPixelsAreReported)
{
    TBitmap bitmap;
    int changes = 0;
    bitmap.SetOnChange([&](TObject* Sender) {
        EXPECT_EQ(Sender, &bitmap);
        ++changes;
    });
    bitmap.SetSize(4, 4);
    bitmap.SetSize(4, 4);   // no change
    bitmap.Canvas()->FillRect({0, 0, 2, 2});
    TBitmap other;
    bitmap.Assign(&other);
    // One report each for the first SetSize, the fill and the assignment; the repeated SetSize
    // adds none.
    EXPECT_EQ(changes, 3);
}

TEST_F(BitmapTest, DrawPlacesTheBitmapAtThePointInsideTheClip)
{
    TBitmap source;
    MakeSource(source);
    Canvas().Draw(1, 1, &source);
    Canvas().Draw(10, 6, &source);   // only its top-left 2 x 2 is on the bitmap
    // The target is 3 wide and 4 high, so the columns stay as they are and each source row is
    // drawn twice.
    Canvas().StretchDraw({5, 1, 8, 5}, &source);
    EXPECT_EQ(Picture(), (Rows{
                             "............",
                             ".RRR.RRR....",
                             ".BBL.RRR....",
                             ".....BBL....",
                             ".....BBL....",
                             "............",
                             "..........RR",
                             "..........BB",
                         }));
}

TEST_F(BitmapTest, DrawBlendsPixelsThatAreNotOpaque)
{
    TBitmap source;
    source.SetSize(2, 1);
    // Written straight into the surface, with alpha in the top byte, because the alpha matters
    // here.
    source.Surface().At(0, 0) = 0x00FF0000;   // fully transparent red
    source.Surface().At(1, 0) = 0x80FF0000;   // half red
    Canvas().Draw(0, 0, &source);
    EXPECT_EQ(Canvas().Pixel(0, 0), clWhite);
    // Alpha 0x80 is 128 of 255, so white keeps a share of 127: green and blue become 127, while
    // red is 255 in both colours and stays so.
    EXPECT_EQ(Canvas().Pixel(1, 0), RGB(255, 127, 127));
}

TEST_F(BitmapTest, BitBltCopiesToThePointAndStopsAtTheDestinationClip)
{
    TBitmap source;
    MakeSource(source);
    TPixelSurface& target = Bitmap().Surface();
    // A window-like context: its client area starts at (2, 1) of the surface
    // and its parent leaves only columns 2..6 of the surface visible.
    TDeviceContext window{&target, {2, 1}, {2, 0, 7, 8}};
    TDeviceContext bitmapDC{&source.Surface(), {0, 0}, source.Surface().Bounds()};
    EXPECT_TRUE(BitBlt(&window, 0, 0, 3, 2, &bitmapDC, 0, 0, SRCCOPY));
    // Point (3, 4) plus the origin (2, 1) is (5, 5) on the surface, and only columns 5 and 6 are
    // left before the clip ends.
    EXPECT_TRUE(BitBlt(&window, 3, 4, 3, 2, &bitmapDC, 0, 0, SRCCOPY));   // cut at column 6
    // From (1, 1) the source has just two pixels in one row, B and L, which land at (2, 4).
    EXPECT_TRUE(BitBlt(&window, 0, 3, 9, 9, &bitmapDC, 1, 1, SRCCOPY));   // only what the source has
    // A raster code other than SRCCOPY makes the call return false, and so does a null source.
    EXPECT_FALSE(BitBlt(&window, 0, 0, 3, 2, &bitmapDC, 0, 0, 0x00EE0086));
    EXPECT_FALSE(BitBlt(&window, 0, 0, 3, 2, nullptr, 0, 0, SRCCOPY));
    EXPECT_EQ(Picture(), (Rows{
                             "............",
                             "..RRR.......",
                             "..BBL.......",
                             "............",
                             "..BL........",
                             ".....RR.....",
                             ".....BB.....",
                             "............",
                         }));
}

TEST_F(BitmapTest, BitBltWithinOneSurfaceCopiesTheOriginalBlock)
{
    Canvas().Brush()->SetColor(clRed);
    Canvas().FillRect({0, 0, 3, 1});
    Canvas().Brush()->SetColor(clBlue);
    Canvas().FillRect({3, 0, 6, 1});
    TDeviceContext dc{&Bitmap().Surface(), {0, 0}, Bitmap().Surface().Bounds()};
    // The row starts as RRRBBB. Copying pixel by pixel from the left would read pixels already
    // overwritten and give eight R's; the right result needs the block as it was before the call.
    EXPECT_TRUE(BitBlt(&dc, 2, 0, 6, 1, &dc, 0, 0, SRCCOPY));   // overlapping, to the right
    EXPECT_EQ(Picture()[0], "RRRRRBBB....");
}

}   // namespace
}   // namespace vcl::test
