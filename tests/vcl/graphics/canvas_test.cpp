/*
 * Tests what a canvas stores for fills, shapes, lines, bevels, focus rectangles and grid rows.
 * Small scenes are drawn on the fixture's bitmap and compared with pictures of letters. The calls
 * that do several steps at once are checked against the same result built from plain canvas calls,
 * on two equal surfaces with an origin, a clip and a hole, pixel for pixel. Pen, brush and pen
 * position are state of the canvas and last from one call to the next, so the order of the
 * settings inside a test matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/vcl/graphics/graphics_fixture.h"
#include "vcl/graphics/canvas.h"
#include "vcl/graphics/gdi.h"

namespace vcl::test {
namespace {

using Rows = std::vector<std::string>;

class CanvasTest : public GraphicsTest {
protected:
    // '.' white, 'K' black, 'R' red, 'Y' yellow, 'B' blue, 'G' grey.
    Rows Picture(int Top = 0, int Bottom = -1)
    {
        // Bottom is left out of the range: Picture(0, 7) gives rows 0 to 6. The default of -1
        // gives the rows down to the end of the bitmap.
        return GraphicsTest::Picture(
            {{clWhite, '.'}, {clBlack, 'K'}, {clRed, 'R'}, {clYellow, 'Y'}, {clBlue, 'B'}, {clGray, 'G'}}, Top, Bottom);
    }
    // Sets colour, width and style together, so a wide or dashed pen from an earlier step does not
    // linger when only a colour is named.
    void UsePen(TColor Color, int Width = 1, TPenStyle Style = psSolid)
    {
        Canvas().Pen()->SetColor(Color);
        Canvas().Pen()->SetWidth(Width);
        Canvas().Pen()->SetStyle(Style);
    }
    void UseBrush(TColor Color) { Canvas().Brush()->SetColor(Color); }
};

TEST_F(CanvasTest, FillRectAndRectangleLeaveOutRightAndBottomEdges)
{
    UseBrush(clRed);
    // Covers columns 1 to 3 and rows 1 to 2.
    Canvas().FillRect({1, 1, 4, 3});
    UsePen(clBlack);
    UseBrush(clYellow);
    // The outline lies inside the same kind of extent: columns 5 to 10 and rows 1 to 5, with the
    // fill one pixel further in.
    Canvas().Rectangle(5, 1, 11, 6);
    EXPECT_EQ(Picture(), (Rows{
                             "............",
                             ".RRR.KKKKKK.",
                             ".RRR.KYYYYK.",
                             ".....KYYYYK.",
                             ".....KYYYYK.",
                             ".....KKKKKK.",
                             "............",
                             "............",
                         }));
}

TEST_F(CanvasTest, RectangleKeepsWidePenInsideAndHonoursClearStyles)
{
    UsePen(clBlack, 2);
    UseBrush(clYellow);
    // A pen two pixels wide takes two from each side of the 6 x 6 extent, which leaves a 2 x 2
    // middle for the brush.
    Canvas().Rectangle(0, 0, 6, 6);
    Canvas().Brush()->SetStyle(bsClear);
    Canvas().Rectangle(7, 0, 10, 3);   // outline only: the white stays
    UsePen(clBlack, 1, psClear);
    // Setting a colour also makes the brush solid again after bsClear; the red fill below appears
    // without a call to SetStyle.
    UseBrush(clRed);
    Canvas().Rectangle(7, 4, 10, 6);   // fill only, over the whole extent
    EXPECT_EQ(Picture(0, 7), (Rows{
                                 "KKKKKK.KKK..",
                                 "KKKKKK.KKK..",
                                 "KKYYKK.KKK..",
                                 "KKYYKK......",
                                 "KKKKKK.RRR..",
                                 "KKKKKK.RRR..",
                                 "............",
                             }));
}

TEST_F(CanvasTest, PolygonFillsPixelCentresInsideAndOutlinesEveryVertex)
{
    UsePen(clBlack);
    UseBrush(clYellow);
    // The outline includes the vertices themselves, so corners at 1 and 5 give a square of five
    // pixels a side.
    const TPoint square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    Canvas().Polygon(square);
    Canvas().Pen()->SetStyle(psClear);
    UseBrush(clRed);
    // Without a pen only pixels whose centres lie inside are filled. Column 11 has its centre at
    // 11.5, past the edge, so the square is four pixels a side: columns 7 to 10 and rows 1 to 4.
    const TPoint fillOnly[] = {{7, 1}, {11, 1}, {11, 5}, {7, 5}};
    Canvas().Polygon(fillOnly);
    EXPECT_EQ(Picture(0, 7), (Rows{
                                 "............",
                                 ".KKKKK.RRRR.",
                                 ".KYYYK.RRRR.",
                                 ".KYYYK.RRRR.",
                                 ".KYYYK.RRRR.",
                                 ".KKKKK......",
                                 "............",
                             }));
}

TEST_F(CanvasTest, PolygonFillFollowsTheWindingRule)
{
    // A five-pointed star drawn in one stroke: its centre winds twice and is filled.
    Bitmap().SetSize(21, 21);
    // With no outline, the colour of a pixel depends on the fill rule alone.
    Canvas().Pen()->SetStyle(psClear);
    UseBrush(clBlue);
    // The points are in the order of the stroke, not around the outline, so the edges cross. An
    // even-odd fill would leave the middle empty.
    const TPoint star[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
    Canvas().Polygon(star);
    EXPECT_EQ(Canvas().Pixel(10, 11), clBlue);    // the pentagon in the middle
    EXPECT_EQ(Canvas().Pixel(10, 3), clBlue);     // the top point
    EXPECT_EQ(Canvas().Pixel(10, 19), clWhite);   // between the two lower points
}

// The arrow glyphs of the calendar: the background polygon has its outline
// just outside the bitmap, the triangle spans columns 3 to 10.
TEST_F(CanvasTest, ArrowTriangleSpansExactlyTheColumnsItNames)
{
    constexpr int size = 16;
    struct Case {
        const char* Name;
        TPoint Points[3];
        int TipColumn;
    };
    const Case cases[] = {
        {"left", {{3, size / 2 - 1}, {10, 0}, {10, size - 2}}, 3},
        {"right", {{10, size / 2 - 1}, {3, 0}, {3, size - 2}}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Bitmap().SetSize(size, size);
        UsePen(clBlack);
        UseBrush(clBtnFace);
        // Corners at -1 and 16 put the black outline one pixel beyond the 16 x 16 bitmap on each
        // side. The fill also paints over the triangle left by the previous case.
        const TPoint background[] = {{-1, -1}, {size, -1}, {size, size}, {-1, size}};
        Canvas().Polygon(background);
        UsePen(clGray);
        UseBrush(clBlue);
        Canvas().Polygon(c.Points);

        // The bounds start the wrong way round, so the first pixel found sets all four. If no
        // triangle were drawn, left would stay 16 and right -1, and the checks below would fail.
        int left = size, right = -1, top = size, bottom = -1;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const TColor pixel = Canvas().Pixel(x, y);
                // clBtnFace is a system colour, while Pixel returns the colour it resolves to, so
                // it has to be resolved before comparing.
                if (pixel == ColorToRGB(clBtnFace))
                    continue;
                // Also catches any black of the background's outline that reaches into the bitmap.
                ASSERT_TRUE(pixel == clGray || pixel == clBlue) << x << "," << y;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        EXPECT_EQ(left, 3);
        EXPECT_EQ(right, 10);
        EXPECT_EQ(top, 0);
        EXPECT_EQ(bottom, size - 2);
        // The tip is part of the outline and so grey, while (7, 7) lies inside the triangle and is
        // blue.
        EXPECT_EQ(Canvas().Pixel(c.TipColumn, size / 2 - 1), clGray);
        EXPECT_EQ(Canvas().Pixel(7, size / 2 - 1), clBlue);
    }
}

TEST_F(CanvasTest, ShapesReachingOutsideTheSurfaceDrawTheirVisiblePart)
{
    UsePen(clBlack);
    UseBrush(clYellow);
    // The left and top sides of the outline fall off the surface; its right side is column 3 and
    // its bottom side row 2.
    Canvas().Rectangle(-3, -2, 4, 3);
    UseBrush(clRed);
    // With halved limits the width of the top edge, 1073741823 + 1073741824, is exactly INT_MAX.
    // On the surface only that edge, in row 5, and the fill below it can be seen.
    const TPoint huge[] = {{INT_MIN / 2, 5}, {INT_MAX / 2, 5}, {0, INT_MAX / 2}};
    Canvas().Polygon(huge);
    // The distance between these two ends does not fit in an int. The line still has to cover row
    // 7 from side to side.
    Canvas().MoveTo(INT_MIN, 7);
    Canvas().LineTo(INT_MAX, 7);
    EXPECT_EQ(Picture(), (Rows{
                             "YYYK........",
                             "YYYK........",
                             "KKKK........",
                             "............",
                             "............",
                             "KKKKKKKKKKKK",
                             "RRRRRRRRRRRR",
                             "KKKKKKKKKKKK",
                         }));
}

TEST_F(CanvasTest, LinesStopShortOfTheirEndPoint)
{
    UsePen(clBlack);
    Canvas().MoveTo(1, 1);
    Canvas().LineTo(5, 1);
    EXPECT_EQ(Canvas().PenPos(), (TPoint{5, 1}));
    // The first line left out (5, 1) but moved the pen there, so this one draws it as its first
    // pixel. Joined lines therefore have no gap, and only the last end point, (5, 4), stays white.
    Canvas().LineTo(5, 4);
    Canvas().MoveTo(7, 0);
    Canvas().LineTo(11, 4);   // diagonal
    UsePen(clRed);
    // A polyline follows the same rule: the corner (4, 6) is drawn by the second piece, and the
    // end (4, 7) is not.
    const TPoint zigzag[] = {{1, 6}, {4, 6}, {4, 7}};
    Canvas().Polyline(zigzag);
    EXPECT_EQ(Picture(), (Rows{
                             ".......K....",
                             ".KKKKK..K...",
                             ".....K...K..",
                             ".....K....K.",
                             "............",
                             "............",
                             ".RRRR.......",
                             "............",
                         }));
}

TEST_F(CanvasTest, DashedPensDrawPatternsOnlyWhenThin)
{
    UsePen(clBlack, 1, psDot);
    Canvas().MoveTo(0, 0);
    Canvas().LineTo(12, 0);
    // The dot pattern is one pixel on and one off, the dash pattern six on and two off, both
    // counted from the start of the line.
    UsePen(clBlack, 1, psDash);
    Canvas().MoveTo(0, 2);
    Canvas().LineTo(12, 2);
    UsePen(clBlack, 2, psDot);   // too wide for a pattern: solid
    // The two-pixel line covers its own row and the one below, rows 4 and 5.
    Canvas().MoveTo(0, 4);
    Canvas().LineTo(12, 4);
    EXPECT_EQ(Picture(0, 6), (Rows{
                                 "K.K.K.K.K.K.",
                                 "............",
                                 "KKKKKK..KKKK",
                                 "............",
                                 "KKKKKKKKKKKK",
                                 "KKKKKKKKKKKK",
                             }));
}

TEST_F(CanvasTest, DrawingStaysInsideTheContextClipAtItsOrigin)
{
    TPixelSurface surface(12, 8);
    TDeviceContext dc{&surface, {2, 1}, {3, 2, 8, 6}};
    TCanvas canvas;
    canvas.SetHandle(&dc);
    // The clip is given in surface coordinates and reported in logical ones, with the origin (2,
    // 1) taken off: left 3 becomes 1 and top 2 becomes 1.
    EXPECT_EQ(canvas.ClipRect(), (TRect{1, 1, 6, 5}));
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect({-100, -100, 100, 100});
    canvas.Pen()->SetColor(clBlack);
    canvas.MoveTo(0, 2);
    canvas.LineTo(20, 2);   // logical row 2 is surface row 3
    // Logical (0, 0) is (2, 1) on the surface, outside the clip, so no blue may appear.
    canvas.SetPixel(0, 0, clBlue);
    int red = 0, black = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) {
            const TColor c = PixelToColor(surface.At(x, y));
            const bool inside = TRect{3, 2, 8, 6}.Contains({x, y});
            // Checks both sides at once: pixels inside the clip have been drawn on, and those
            // outside are still white.
            EXPECT_EQ(c != clWhite, inside) << x << "," << y;
            red += c == clRed, black += c == clBlack;
        }
    }
    // The clip is 5 wide and 4 high. The line takes one row of 5, which leaves 15 of the 20 pixels
    // red.
    EXPECT_EQ(black, 5);
    EXPECT_EQ(red, 15);
    EXPECT_EQ(canvas.Pixel(1, 2), clBlack);   // logical coordinates
}

// A 14 x 10 white surface drawn on through a context with an origin, a
// clip and a child cut out of it.
struct TClippedCanvas {
    // The order of the members matters: the context points to the surface and the canvas to the
    // context, so each is built after what it points to and destroyed before it.
    TPixelSurface Surface{14, 10, 0xFFFFFFFFu};
    TDeviceContext DC{&Surface, {1, 1}, {1, 1, 13, 9}, {{5, 4, 8, 6}}};
    TCanvas Canvas;

    TClippedCanvas()
    {
        // The pieces are worked out before the canvas is given the context to draw with.
        FindClipPieces(DC);
        Canvas.SetHandle(&DC);
    }
    // A copied context would still point to the first object's surface, and a copied canvas could
    // not be relied on to use its own.
    TClippedCanvas(const TClippedCanvas&) = delete;
    TClippedCanvas& operator=(const TClippedCanvas&) = delete;
};

// A grid row drawn in one call stores what its parts drawn one by one
// store: each cell filled, its text centred, its bevel, the line right of
// it, then the line below, through an origin, a clip and a child cut out,
// for lines of every width, texts with and without a kept ink (a long text
// has none), and cells partly or wholly outside the clip.
TEST(CanvasDrawGridRow, StoresWhatItsCellsAndLinesDrawnOneByOneStore)
{
    UseFixedFontFile(TestFontFile);
    const std::string longText(80, '8');
    struct Case {
        const char* Name;
        std::vector<TGridCell> Cells;
        TGridLines Lines;
    };
    // Neighbouring cells leave a gap as wide as the line between them. With an origin of 1 and a
    // clip ending at 13, a line at column 12 falls just outside, while the line right of a cell
    // that ends at 0 lands on column 1, the first one visible. The far-off cell ends 47 short of
    // the largest int.
    const Case cases[] = {
        {"filled cells, one-pixel lines",
         {{{0, 1, 3, 4}, clYellow}, {{4, 1, 7, 4}, clRed}, {{8, 1, 11, 4}, clBlue}},
         {1, clGray}},
        {"texts through the cut-out child",
         {{{1, 1, 6, 5}, clYellow, clBlack, "15"}, {{7, 1, 12, 5}, clBlue, clWhite, "8"}},
         {1, clGray}},
        {"a raised cell, wide lines",
         {{{0, 0, 5, 4}, clBtnFace, clBlack, "Mo", true}, {{7, 0, 12, 4}, clWhite}},
         {2, clGray}},
        {"no lines", {{{1, 1, 6, 5}, clYellow, clBlack, "15", true}}, {0, clGray}},
        {"lines of no colour", {{{1, 1, 6, 5}, clYellow}}, {1, clNone}},
        {"a text without ink", {{{1, 2, 12, 8}, clYellow, clBlack, longText}}, {1, clGray}},
        {"the last line clipped away", {{{6, 0, 12, 3}, clYellow, clBlack, "9"}}, {1, clGray}},
        {"only a line in the clip", {{{-9, 2, -6, 6}, clRed}, {{-5, 2, 0, 6}, clYellow, clBlack, "9"}}, {1, clGray}},
        {"far off", {{{2147483000, 0, 2147483600, 5}, clYellow, clBlack, "9"}}, {1, clGray}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both start as fresh white surfaces, so nothing carries over from the previous case.
        TClippedCanvas expected, row;
        TCanvas& canvas = expected.Canvas;
        for (const TGridCell& cell : c.Cells) {
            canvas.Brush()->SetColor(cell.Color);
            canvas.Font()->SetColor(cell.TextColor);
            canvas.FillRect(cell.Rect);
            if (!cell.Text.empty())
                canvas.TextRect(cell.Rect, cell.Text, {tfCenter, tfVerticalCenter});
            if (cell.Raised) {
                // Frame3D shrinks the rectangle it is given, so it works on a copy and the cell's
                // own stays intact.
                TRect bevel = cell.Rect;
                Frame3D(&canvas, bevel, clBtnHighlight, clBtnShadow, 1);
            }
        }
        // A width of zero or the colour clNone means no lines at all.
        if (c.Lines.Width > 0 && c.Lines.Color != clNone) {
            const int width = c.Lines.Width;
            canvas.Brush()->SetColor(c.Lines.Color);
            for (const TGridCell& cell : c.Cells)
                canvas.FillRect({cell.Rect.Right, cell.Rect.Top, cell.Rect.Right + width, cell.Rect.Bottom});
            const TRect& last = c.Cells.back().Rect;
            // The line below runs from the first cell's left to the far side of the last vertical
            // line, so the corner pixels belong to it.
            canvas.FillRect({c.Cells.front().Rect.Left, last.Bottom, last.Right + width, last.Bottom + width});
        }
        row.Canvas.DrawGridRow(c.Cells, c.Lines);
        // Compared inside EXPECT_TRUE, so a failure reports the case by name instead of printing
        // both sets of 140 pixels.
        EXPECT_TRUE(row.Surface.Pixels() == expected.Surface.Pixels());
    }
}

// The context's own FillRect (a window's background, no canvas made for it)
// stores what a canvas's FillRect stores, through the origin, the clip and
// the child cut out, wherever the rectangle lies.
TEST(ContextFillRect, FillsAsTheCanvasDoes)
{
    // Besides ordinary rectangles there are one without width, one larger than the surface, and
    // some at the limits of int, where adding the origin's 1 to INT_MAX would overflow. Such a
    // rectangle has to be clipped as if the sum were exact.
    const TRect cases[] = {{2, 2, 5, 4},
                           {-5, -5, 30, 30},
                           {4, 2, 9, 7},
                           {3, 3, 3, 8},
                           {INT_MIN, 0, INT_MAX, 2},
                           {2147483000, 0, INT_MAX, 5},
                           {0, INT_MIN, 4, -2147483000}};
    for (const TRect& r : cases) {
        SCOPED_TRACE(testing::Message() << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom);
        TClippedCanvas byCanvas, byContext;
        byCanvas.Canvas.Brush()->SetColor(clRed);
        byCanvas.Canvas.FillRect(r);
        FillRect(&byContext.DC, r, clRed);
        EXPECT_TRUE(byContext.Surface.Pixels() == byCanvas.Surface.Pixels());
    }
    FillRect(nullptr, {0, 0, 5, 5}, clRed);   // no context: nothing
}

// Frame3D stores each ring in one pass; the pixels are those of its four
// edges filled one after the other (top and left, then bottom and right),
// for thin, flat and clipped rectangles too.
TEST(CanvasFrame3D, RingsAreTheirEdgesFilledInTurn)
{
    // The list includes one rectangle a single column wide, one a single row high, one of 2 x 2
    // that is used up after its first ring, and two that reach past the surface.
    const TRect cases[] = {{1, 1, 9, 7}, {3, 0, 4, 8}, {0, 3, 12, 4}, {5, 5, 7, 7}, {-4, -3, 16, 12}, {8, 2, 20, 6}};
    for (const TRect& rect : cases) {
        for (const int width : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << rect.Left << "," << rect.Top << "," << rect.Right << "," << rect.Bottom
                                            << " width " << width);
            std::vector<uint32_t> expected;
            // The first pass builds the expected pixels edge by edge; the second draws with
            // Frame3D on a new surface and compares.
            for (int pass = 0; pass < 2; ++pass) {
                TClippedCanvas target;
                TCanvas& canvas = target.Canvas;
                TRect r = rect;
                if (pass == 1) {
                    Frame3D(&canvas, r, clRed, clBlue, width);
                    EXPECT_TRUE(target.Surface.Pixels() == expected);
                    continue;
                }
                // Stops early once the rectangle has no area left, whatever width was asked for.
                for (int ring = 0; ring < width && r.Width() > 0 && r.Height() > 0; ++ring) {
                    canvas.Brush()->SetColor(clRed);
                    // The light edges leave out the top right and bottom left corners, which go to
                    // the dark colour. In a rectangle one pixel wide the right edge covers the
                    // left one, so it ends up wholly blue.
                    canvas.FillRect({r.Left, r.Top, r.Right - 1, r.Top + 1});
                    canvas.FillRect({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1});
                    canvas.Brush()->SetColor(clBlue);
                    canvas.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
                    canvas.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom - 1});
                    r = r.Inflate(-1, -1);
                }
                expected = target.Surface.Pixels();
            }
        }
    }
}

TEST_F(CanvasTest, Frame3DDrawsLightTopLeftAndDarkBottomRightRings)
{
    UseBrush(clYellow);
    TRect r{1, 1, 9, 7};
    Frame3D(&Canvas(), r, clBlue, clBlack, 1);
    Frame3D(&Canvas(), r, clRed, clGray, 1);
    // Each call takes one pixel off each side and leaves the smaller rectangle in r, so the second
    // bevel sits inside the first: left goes 1, 2, 3 and right 9, 8, 7.
    EXPECT_EQ(r, (TRect{3, 3, 7, 5}));
    Canvas().FillRect({0, 0, 1, 1});   // the brush is as it was
    EXPECT_EQ(Picture(), (Rows{
                             "Y...........",
                             ".BBBBBBBK...",
                             ".BRRRRRGK...",
                             ".BR....GK...",
                             ".BR....GK...",
                             ".BGGGGGGK...",
                             ".KKKKKKKK...",
                             "............",
                         }));
}

TEST_F(CanvasTest, FillAroundLeavesTheHoleAndNothingOutsideTheFace)
{
    struct Case {
        const char* Name;
        TRect Hole;
        Rows Expected;
    };
    // The face covers columns 1 to 8 and rows 1 to 5. Only the part of the hole that overlaps it
    // is left white.
    const Case cases[] = {
        {"inside",
         {3, 2, 7, 4},
         {"............", ".YYYYYYYY...", ".YY....YY...", ".YY....YY...", ".YYYYYYYY...", ".YYYYYYYY...",
          "............", "............"}},
        {"on the edges, partly outside",
         {0, 0, 5, 9},
         {"............", ".....YYYY...", ".....YYYY...", ".....YYYY...", ".....YYYY...", ".....YYYY...",
          "............", "............"}},
        {"outside the face",
         {10, 6, 12, 8},
         {"............", ".YYYYYYYY...", ".YYYYYYYY...", ".YYYYYYYY...", ".YYYYYYYY...", ".YYYYYYYY...",
          "............", "............"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one bitmap, so it is painted white again before each.
        UseBrush(clWhite);
        Canvas().FillRect({0, 0, 12, 8});
        UseBrush(clYellow);
        FillAround(&Canvas(), {1, 1, 9, 6}, c.Hole);
        EXPECT_EQ(Picture(), c.Expected);
    }
}

TEST_F(CanvasTest, Frame3DWidthDrawsThatManyRings)
{
    Bitmap().SetSize(8, 8);
    TRect r{0, 0, 8, 8};
    Frame3D(&Canvas(), r, clRed, clBlack, 2);
    EXPECT_EQ(r, (TRect{2, 2, 6, 6}));
    // In each ring the top right and bottom left corners are dark, which gives the stepped
    // diagonal at (7, 0) and (6, 1), and again at (0, 7) and (1, 6).
    EXPECT_EQ(Picture(), (Rows{
                             "RRRRRRRK",
                             "RRRRRRKK",
                             "RR....KK",
                             "RR....KK",
                             "RR....KK",
                             "RR....KK",
                             "RKKKKKKK",
                             "KKKKKKKK",
                         }));
}

TEST_F(CanvasTest, FocusRectDrawnTwiceLeavesNoTrace)
{
    UseBrush(clYellow);
    Canvas().FillRect({0, 0, 12, 8});
    // A copy of the pixels, not a reference, as the drawing below changes the surface itself.
    const std::vector<uint32_t> before = Bitmap().Surface().Pixels();
    Canvas().DrawFocusRect({1, 1, 9, 6});
    EXPECT_NE(Bitmap().Surface().Pixels(), before);
    // Yellow is full red and green without blue; inverted, it is blue alone. The next pixel is
    // skipped, as the rectangle is dotted.
    EXPECT_EQ(Canvas().Pixel(1, 1), clBlue);   // yellow inverted
    EXPECT_EQ(Canvas().Pixel(2, 1), clYellow);
    // Inverting the same pixels again restores them, so the second call needs exactly the same
    // rectangle.
    Canvas().DrawFocusRect({1, 1, 9, 6});
    EXPECT_EQ(Bitmap().Surface().Pixels(), before);
}

TEST(CanvasWithoutHandle, DrawsNothingButMeasuresText)
{
    UseFixedFontFile(TestFontFile);
    TCanvas canvas;
    canvas.FillRect({0, 0, 10, 10});
    canvas.TextOut(0, 0, "text");
    canvas.LineTo(5, 5);
    // The pen position belongs to the canvas and moves even when there is nothing to draw on.
    EXPECT_EQ(canvas.PenPos(), (TPoint{5, 5}));
    EXPECT_EQ(canvas.Pixel(0, 0), clNone);
    EXPECT_EQ(canvas.ClipRect(), TRect{});
    // Measuring needs only the font, not a surface.
    EXPECT_GT(canvas.TextWidth("text"), 0);
    EXPECT_GT(canvas.TextHeight("text"), 0);
}

}   // namespace
}   // namespace vcl::test
