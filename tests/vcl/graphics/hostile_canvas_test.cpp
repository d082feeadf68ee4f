// The canvas with coordinates anywhere in int's range, pens and rectangles
// wider than int spans, and texts whose width passes INT_MAX: each draws
// its visible part exactly (or nothing) without overflowing, quickly.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/vcl/graphics/graphics_fixture.h"
#include "vcl/graphics/canvas.h"
#include "vcl/graphics/gdi.h"

namespace vcl::test {
namespace {

using Rows = std::vector<std::string>;

// A free function taking the canvas, so that the captureless lambdas in the case table can use it
// as well as the fixture.
void SetPen(TCanvas& Canvas, TColor Color, int Width = 1, TPenStyle Style = psSolid)
{
    Canvas.Pen()->SetColor(Color);
    Canvas.Pen()->SetWidth(Width);
    Canvas.Pen()->SetStyle(Style);
}

void SetBrush(TCanvas& Canvas, TColor Color, TBrushStyle Style = bsSolid)
{
    Canvas.Brush()->SetColor(Color);
    Canvas.Brush()->SetStyle(Style);
}

class HostileCanvasTest : public GraphicsTest {
protected:
    // Hides the base version and fixes the legend. A colour outside these six shows as '?', so a
    // blended or wrong colour fails the comparison.
    Rows Picture()
    {
        return GraphicsTest::Picture(
            {{clWhite, '.'}, {clBlack, 'K'}, {clRed, 'R'}, {clYellow, 'Y'}, {clBlue, 'B'}, {clLime, 'L'}});
    }
    void UsePen(TColor Color, int Width = 1) { SetPen(Canvas(), Color, Width); }
    void UseBrush(TColor Color, TBrushStyle Style = bsSolid) { SetBrush(Canvas(), Color, Style); }
    // A 2 x 2 bitmap: red, lime / blue, yellow.
    static void FourColours(TBitmap& Bitmap)
    {
        Bitmap.SetSize(2, 2);
        Bitmap.Canvas()->SetPixel(0, 0, clRed);
        Bitmap.Canvas()->SetPixel(1, 0, clLime);
        Bitmap.Canvas()->SetPixel(0, 1, clBlue);
        Bitmap.Canvas()->SetPixel(1, 1, clYellow);
    }
};

// Eight rows of twelve characters, which must match the 12 x 8 bitmap the tests draw on.
const Rows AllWhite(8, "............");

// Rows Top to Bottom - 1 are filled and the rest stay white, the same half-open range as the
// rectangles it describes.
Rows Filled(char C, int Top = 0, int Bottom = 8)
{
    Rows rows = AllWhite;
    for (int y = Top; y < Bottom; ++y)
        rows[static_cast<size_t>(y)] = std::string(12, C);
    return rows;
}

TEST_F(HostileCanvasTest, ExtremeFiguresDrawExactlyTheirVisiblePart)
{
    // Draw runs on a fresh white bitmap and Expected is the whole picture afterwards, so stray
    // pixels fail a case as surely as missing ones.
    struct Case {
        const char* Name;
        std::function<void(TCanvas&)> Draw;
        Rows Expected;
    };
    const Case cases[] = {
        {"FillRect over all of int",
         [](TCanvas& c) {
             SetBrush(c, clRed);
             c.FillRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX});
         },
         Filled('R')},
        {"Rectangle wider than INT_MAX",
         [](TCanvas& c) {
             SetPen(c, clBlack);
             SetBrush(c, clYellow);
             // Bottom is exclusive: rows 2 and 4 are the border and only row 3 shows the brush.
             c.Rectangle(INT_MIN, 2, INT_MAX, 5);   // left and right edges far away
         },
         [] {
             Rows r = Filled('K', 2, 5);
             r[3] = std::string(12, 'Y');
             return r;
         }()},
        {"dotted Rectangle wider than INT_MAX",
         [](TCanvas& c) {
             SetPen(c, clBlack, 1, psDot);
             SetBrush(c, clYellow, bsClear);
             // The expected dots lie on even columns, the parity of INT_MIN, so the pattern must
             // keep its phase over the 2^31 pixels left of the surface. The clear brush leaves row
             // 3 white.
             c.Rectangle(INT_MIN, 2, INT_MAX, 5);
         },
         [] {
             Rows r = AllWhite;
             r[2] = r[4] = "K.K.K.K.K.K.";
             return r;
         }()},
        {"FrameRect wider than INT_MAX",
         [](TCanvas& c) {
             SetBrush(c, clBlue);
             c.FrameRect({INT_MIN, 1, INT_MAX, 7});
         },
         [] {
             Rows r = AllWhite;
             r[1] = r[6] = std::string(12, 'B');
             return r;
         }()},
        {"horizontal line across all of int",
         [](TCanvas& c) {
             SetPen(c, clBlack);
             c.MoveTo(INT_MIN, 3);
             c.LineTo(INT_MAX, 3);
         },
         [] {
             Rows r = AllWhite;
             r[3] = std::string(12, 'K');
             return r;
         }()},
        {"diagonal from corner to corner of int",
         [](TCanvas& c) {
             SetPen(c, clBlack);
             c.MoveTo(INT_MIN, INT_MIN);
             // The slope is exactly 1, so the line passes through (0, 0), (1, 1) and so on; a
             // rounding error over 2^32 steps would shift it.
             c.LineTo(INT_MAX, INT_MAX);
         },
         [] {
             Rows r = AllWhite;
             for (size_t i = 0; i < 8; ++i)
                 r[i][i] = 'K';
             return r;
         }()},
        {"pen of width INT_MAX",
         [](TCanvas& c) {
             SetPen(c, clBlack, INT_MAX);
             c.MoveTo(0, 0);
             c.LineTo(5, 3);
         },
         Filled('K')},
        {"pen of width INT_MAX far away",
         [](TCanvas& c) {
             SetPen(c, clBlack, INT_MAX);
             c.MoveTo(INT_MIN, INT_MIN);
             // The pen reaches about half its width to either side, so from INT_MIN it ends near
             // -1073741816, well short of column 0.
             c.LineTo(INT_MIN + 9, INT_MIN);
         },
         AllWhite},
        {"wide Rectangle pen of width INT_MAX",
         [](TCanvas& c) {
             SetPen(c, clBlack, INT_MAX);
             SetBrush(c, clYellow);
             // The pen has to lie inside the rectangle here. Centred on the edges it would stop
             // about 2^30 pixels away and leave yellow; a band of INT_MAX pixels inward from the
             // right edge reaches down to column 0.
             c.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
         },
         Filled('K')},
        {"polygon with corners at the ends of int",
         [](TCanvas& c) {
             SetPen(c, clBlack, 1, psClear);
             SetBrush(c, clRed);
             const TPoint points[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}};
             c.Polygon(points);   // the pixels on and right of the diagonal
         },
         [] {
             Rows r = AllWhite;
             for (size_t y = 0; y < 8; ++y)
                 for (size_t x = y; x < 12; ++x)
                     r[y][x] = 'R';
             return r;
         }()},
        {"StretchDraw with INT_MIN corners",
         [](TCanvas& c) {
             TBitmap four;
             FourColours(four);
             // The target is 2^32 - 1 wide, so column 0 maps to source column 2^31 * 2 / (2^32 -
             // 1) = 1, and row 0 likewise. The surface therefore shows only the yellow pixel at
             // (1, 1).
             c.StretchDraw({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, &four);   // the surface is in the last quarter
         },
         Filled('Y')},
        {"Draw just left of and above the surface",
         [](TCanvas& c) {
             TBitmap four;
             FourColours(four);
             // Only source pixel (1, 1), the yellow one, lands on the surface, at (0, 0). The next
             // call places a bitmap whose right edge would be INT_MAX + 1.
             c.Draw(-1, -1, &four);
             c.Draw(INT_MAX - 1, 0, &four);
             c.Draw(INT_MIN, INT_MIN, &four);
         },
         [] {
             Rows r = AllWhite;
             r[0][0] = 'Y';
             return r;
         }()},
        {"TextOut near INT_MAX",
         [](TCanvas& c) {
             SetBrush(c, clRed);
             c.TextOut(INT_MAX - 3, 0, "Hello");
             c.TextOut(INT_MIN, INT_MAX - 1, "Hello");
             // The pen position moves by the text's width even though nothing of the text is
             // visible.
             EXPECT_EQ(c.PenPos().X, INT_MIN + c.TextWidth("Hello"));
             c.TextOut(INT_MAX - 3, 0, "Hello");
             EXPECT_EQ(c.PenPos().X, INT_MAX);   // held at the end of int's range
         },
         AllWhite},
        {"TextRect over all of int",
         [](TCanvas& c) {
             SetBrush(c, clBlue);
             // The text starts beyond the surface, so only the background fill of the rectangle
             // can be seen.
             c.TextRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX, INT_MAX, "x");
         },
         Filled('B')},
        {"SetPixel at the ends of int",
         [](TCanvas& c) {
             c.SetPixel(INT_MAX, INT_MAX, clBlack);
             c.SetPixel(INT_MIN, 0, clBlack);
             EXPECT_EQ(c.Pixel(INT_MIN, INT_MAX), clNone);
         },
         AllWhite},
        {"focus frame over all of int",
         [](TCanvas& c) {
             // The four edges lie at the ends of int's range and the interior is not painted, so
             // the surface stays white.
             c.DrawFocusRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX});
         },
         AllWhite},
        {"focus frame wider than INT_MAX",
         [](TCanvas& c) {
             // The dots follow the parity of x + y: row 2 starts on column 0, row 5 on column 1.
             c.DrawFocusRect({INT_MIN, 2, INT_MAX, 6});
         },
         [] {
             Rows r = AllWhite;
             r[2] = "K.K.K.K.K.K.";
             r[5] = ".K.K.K.K.K.K";
             return r;
         }()},
        {"Frame3D wider than the rectangle",
         [](TCanvas& c) {
             TRect r{INT_MIN + 1, 2, INT_MAX, 5};
             // The frame uses up the three rows long before INT_MAX rounds. The first ring paints
             // row 2 red and row 4 blue; the second has only row 3 left, where the bottom colour
             // ends up on top. The rectangle passed in is shrunk to empty.
             Frame3D(&c, r, clRed, clBlue, INT_MAX);
             EXPECT_TRUE(r.IsEmpty());
         },
         [] {
             Rows r = AllWhite;
             r[2] = std::string(12, 'R');
             r[3] = std::string(12, 'B');
             r[4] = std::string(12, 'B');
             return r;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Passing through an empty size drops the previous figure, so the case starts from white
        // pixels; asking for 12 x 8 again would not by itself promise that.
        Bitmap().SetSize(0, 0);
        Bitmap().SetSize(12, 8);
        c.Draw(Canvas());
        EXPECT_EQ(Picture(), c.Expected);
    }
}

// Rectangle arithmetic at int's ends holds at the ends instead of wrapping.
TEST(HostileRectTest, SizesAndMovesSaturate)
{
    const TRect all{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    // The true width is 2^32 - 1, which int cannot hold. The reversed rectangle below gives -(2^32
    // - 1) and is held at INT_MIN.
    EXPECT_EQ(all.Width(), INT_MAX);
    EXPECT_EQ(all.Height(), INT_MAX);
    EXPECT_EQ((TRect{INT_MAX, 0, INT_MIN, 1}.Width()), INT_MIN);
    // The right side, INT_MAX - 1 + 10, stops at INT_MAX, and the bottom, INT_MIN - 10, at
    // INT_MIN.
    EXPECT_EQ(Bounds(INT_MAX - 1, INT_MIN, 10, -10), (TRect{INT_MAX - 1, INT_MIN, INT_MAX, INT_MIN}));
    // The sides saturate one by one: Left and Bottom move, while Top and Right are already at the
    // end and stay. A move at the limit can therefore change the rectangle's size.
    EXPECT_EQ(all.Offset(1, -1), (TRect{INT_MIN + 1, INT_MIN, INT_MAX, INT_MAX - 1}));
    EXPECT_EQ(all.Inflate(-1, 5), (TRect{INT_MIN + 1, INT_MIN, INT_MAX - 1, INT_MAX}));
    EXPECT_EQ(all.Intersect({0, 0, 4, 4}), (TRect{0, 0, 4, 4}));
}

// A context whose origin lies near the end of int's range, as a control far
// out on a form gives: logical and origin are added without wrapping.
TEST_F(HostileCanvasTest, OriginNearTheEndOfIntAddsWithoutWrapping)
{
    TDeviceContext dc;
    dc.Surface = &Bitmap().Surface();
    // INT_MIN + INT_MAX is -1, which makes the sums easy to follow: logical x INT_MAX - 5 becomes
    // -1 - 5 + 8 = 2, and logical y INT_MIN + 5 becomes -1 + 5 - 3 = 1.
    dc.Origin = {INT_MIN + 8, INT_MAX - 3};
    dc.Clip = Bitmap().Surface().Bounds();
    TCanvas canvas;
    canvas.SetHandle(&dc);
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect({INT_MAX - 5, INT_MIN + 5, INT_MAX, INT_MIN + 7});   // surface x 2..7, y 1..3
    canvas.FillRect({0, 0, 5, 5});                                       // far off
    canvas.Pen()->SetColor(clBlack);
    canvas.MoveTo(INT_MAX - 5, INT_MIN + 10);   // surface row 6
    // The end point maps to column 7 and is not drawn, so the line covers columns 2 to 6.
    canvas.LineTo(INT_MAX, INT_MIN + 10);
    const TRect clip = canvas.ClipRect();
    // Going back from surface to logical subtracts the origin: Left is 0 - (INT_MIN + 8) = INT_MAX
    // - 7, whereas Right would be 12 - (INT_MIN + 8) = INT_MAX + 5.
    EXPECT_EQ(clip, (TRect{INT_MAX - 7, INT_MIN + 4, INT_MAX, INT_MIN + 12}));   // Right held at int's end, not wrapped
    EXPECT_EQ(canvas.Pixel(INT_MAX - 5, INT_MIN + 5), clRed);
    EXPECT_EQ(Picture(), (Rows{
                             "............",
                             "..RRRRR.....",
                             "..RRRRR.....",
                             "............",
                             "............",
                             "............",
                             "..KKKKK.....",
                             "............",
                         }));
}

TEST_F(HostileCanvasTest, BitBltWithBlocksBeyondIntCopiesOnlyWhatLiesOnBothSurfaces)
{
    TBitmap source;
    FourColours(source);
    TDeviceContext from{&source.Surface(), {}, source.Surface().Bounds()};
    TDeviceContext to{&Bitmap().Surface(), {INT_MAX - 1, 0}, Bitmap().Surface().Bounds()};
    // The target column is INT_MIN + 2 + INT_MAX - 1 = 0. The huge block is cut to the 2 x 2
    // pixels that the source has.
    EXPECT_TRUE(BitBlt(&to, INT_MIN + 2, 0, INT_MAX, INT_MAX, &from, 0, 0, SRCCOPY));   // lands at 0, 0
    // This target column is INT_MAX - 1, off the surface, and the source block ends at -1. Copying
    // nothing still counts as success, here and in the next call.
    EXPECT_TRUE(BitBlt(&to, 0, 0, INT_MAX, INT_MAX, &from, INT_MIN, INT_MIN, SRCCOPY));
    EXPECT_TRUE(BitBlt(&to, INT_MAX, INT_MAX, INT_MAX, INT_MAX, &from, INT_MAX, INT_MAX, SRCCOPY));
    EXPECT_EQ(Picture()[0].substr(0, 3), "RL.");
    EXPECT_EQ(Picture()[1].substr(0, 3), "BY.");
}

// Wide pens stamp a square at every step of the line; the result is checked
// against that rule, stamped here one square at a time.
TEST_F(HostileCanvasTest, WideLinesAreTheUnionOfTheirPenSquares)
{
    struct Case {
        TPoint A, B;
        int Width;
    };
    // The cases cover flat, steep and level lines, both directions, odd and even widths, and one
    // line whose ends both lie off the surface.
    const Case cases[] = {
        {{1, 1}, {10, 6}, 2}, {{10, 1}, {2, 7}, 3}, {{0, 7}, {11, 0}, 4},      {{6, 0}, {5, 7}, 2},
        {{3, 3}, {9, 3}, 5},  {{11, 7}, {0, 0}, 3}, {{-20, 30}, {30, -20}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.A.X << ',' << c.A.Y << " -> " << c.B.X << ',' << c.B.Y << " w" << c.Width);
        Bitmap().SetSize(0, 0);
        Bitmap().SetSize(12, 8);
        UseBrush(clRed);
        const long long dx = c.B.X - c.A.X, dy = c.B.Y - c.A.Y;
        // The line advances one pixel at a time along its longer axis; equal lengths count as x.
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const long long major = std::llabs(xMajor ? dx : dy), minor = std::llabs(xMajor ? dy : dx);
        // An even width has its extra pixel right of and below the line: width 4 puts one pixel
        // before it and two after, width 3 one on either side.
        const int before = (c.Width - 1) / 2;
        // Stopping before major leaves the end point without a square, as LineTo does.
        for (long long i = 0; i < major; ++i) {
            const long long m = (xMajor ? c.A.X : c.A.Y) + ((xMajor ? dx : dy) < 0 ? -i : i);
            // Rounds i * minor / major to the nearest whole step, halves away from the start. For
            // (1, 1) to (10, 6) major is 9 and minor 5: i = 1 gives 19 / 18 = 1 and i = 3 gives 39
            // / 18 = 2, so y is 2 and then 3.
            const long long n = (xMajor ? c.A.Y : c.A.X) +
                                ((xMajor ? dy : dx) < 0 ? -1 : 1) * ((2 * i * minor + major) / (2 * major));
            const int x = static_cast<int>(xMajor ? m : n), y = static_cast<int>(xMajor ? n : m);
            Canvas().FillRect(Bounds(x - before, y - before, c.Width, c.Width));
        }
        const Rows expected = Picture();
        Bitmap().SetSize(0, 0);
        Bitmap().SetSize(12, 8);
        UsePen(clRed, c.Width);
        Canvas().MoveTo(c.A.X, c.A.Y);
        Canvas().LineTo(c.B.X, c.B.Y);
        EXPECT_EQ(Picture(), expected);
    }
}

// Advances summed over a text wider than INT_MAX: the width holds at
// INT_MAX, and the part of the text that reaches the surface is drawn where
// it belongs.
TEST_F(HostileCanvasTest, TextWiderThanIntMeasuresAndDrawsItsVisiblePart)
{
    Canvas().Font()->SetHeight(-1000);
    const int advance = Canvas().TextWidth("W");
    // Besides checking the font, this bounds the string below to about 4.3 million characters.
    ASSERT_GT(advance, 500);
    EXPECT_EQ(Canvas().TextWidth(std::string(40000, 'W')), 40000 * advance);   // measured in pieces
    // The division rounds down, so the ten extra characters are what carries the sum past INT_MAX.
    const std::string wide((static_cast<size_t>(INT_MAX) / static_cast<size_t>(advance)) + 10, 'W');
    EXPECT_EQ(Canvas().TextWidth(wide), INT_MAX);

    // The surface lies inside the text; the same glyphs drawn with a short
    // text placed alike give the same pixels.
    Bitmap().SetSize(200, 30);
    // A clear brush keeps the text background from being painted, so only glyph pixels are
    // compared.
    UseBrush(clWhite, bsClear);
    Canvas().Font()->SetColor(clBlack);
    const long long into = -static_cast<long long>(INT_MIN);   // the surface's distance from the text's start
    Canvas().TextOut(INT_MIN, -500, wide);
    const Rows far = Picture();
    Bitmap().SetSize(0, 0);
    Bitmap().SetSize(200, 30);
    // Starts one glyph before the one that crosses column 0. With an advance of 1000, 2^31 % 1000
    // is 648, so the text runs from -1648 to 1352 and covers the 200 columns in the same phase as
    // the long text.
    Canvas().TextOut(static_cast<int>(-(into % advance)) - advance, -500, "WWW");
    EXPECT_EQ(far, Picture());
    // Two blank pictures would also compare equal, so at least one of the 30 rows must hold ink.
    EXPECT_NE(std::count(far.begin(), far.end(), std::string(200, '.')), 30) << "nothing drawn";
}

}   // namespace
}   // namespace vcl::test
