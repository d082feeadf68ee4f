#include <gtest/gtest.h>

#include <string>

#include "tests/vcl/graphics/graphics_fixture.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/canvas.h"
#include "vcl/graphics/font.h"
#include "vcl/graphics/font_engine.h"

namespace vcl::test {
namespace {

class TextTest : public GraphicsTest {
protected:
    // Tests below spell this size out as {0, 0, 60, 24} when they clear or scan the bitmap, so a
    // new size here has to be carried into them.
    TextTest() { Bitmap().SetSize(60, 24); }

    // Pixels that differ from white, within R or outside it.
    int Changed(const TRect& R, bool Inside)
    {
        int count = 0;
        for (int y = 0; y < Bitmap().Height(); ++y)
            for (int x = 0; x < Bitmap().Width(); ++x)
                count += R.Contains({x, y}) == Inside && Canvas().Pixel(x, y) != clWhite;
        return count;
    }
};

TEST_F(TextTest, TextIsBlendedInTheFontColourOverTheBrushBox)
{
    Canvas().Font()->SetColor(clRed);
    Canvas().Brush()->SetColor(clYellow);
    Canvas().TextOut(3, 2, "Hg");
    const TSize extent = Canvas().TextExtent("Hg");
    const TRect box = Bounds(3, 2, extent.cx, extent.cy);
    EXPECT_EQ(Canvas().PenPos(), (TPoint{3 + extent.cx, 2}));
    EXPECT_EQ(Changed(box, false), 0);
    int solid = 0, blended = 0;
    for (int y = box.Top; y < box.Bottom; ++y) {
        for (int x = box.Left; x < box.Right; ++x) {
            const TColor c = Canvas().Pixel(x, y);
            // Red over yellow: red stays full, green fades, blue stays off.
            ASSERT_EQ(GetRValue(c), 255) << x << "," << y;
            ASSERT_EQ(GetBValue(c), 0) << x << "," << y;
            solid += c == clRed;
            blended += c != clRed && c != clYellow;
        }
    }
    EXPECT_GT(solid, 10);    // the stems of H
    EXPECT_GT(blended, 0);   // antialiased edges of g
}

TEST_F(TextTest, ClearBrushKeepsTheBackgroundAroundTheGlyphs)
{
    Canvas().Brush()->SetColor(clBlue);
    Canvas().FillRect({0, 0, 60, 24});
    Canvas().Brush()->SetStyle(bsClear);
    Canvas().Font()->SetColor(clWhite);
    Canvas().TextOut(2, 2, "o");
    // A box filled behind the text would have painted this pixel, because the text starts exactly
    // here.
    EXPECT_EQ(Canvas().Pixel(2, 2), clBlue);   // the line box corner
    int light = 0;
    // Blue has no red and white has 255, so red above 128 means a pixel more than half covered by
    // ink. The row scanned crosses the letter's body: with a line height of 14 it is 2 + 7 + 1 =
    // 10.
    for (int x = 0; x < 60; ++x)
        light += GetRValue(Canvas().Pixel(x, 2 + Canvas().TextHeight("o") / 2 + 1)) > 128;
    EXPECT_GT(light, 0);
}

TEST_F(TextTest, TextRectFillsAndDrawsOnlyInsideItsRectangle)
{
    struct Case {
        const char* Name;
        TPoint At;   // where the text starts, partly outside the rectangle
    };
    const Case cases[] = {{"left and above", {6, 0}}, {"right and below", {20, 12}}};
    const TRect r{10, 4, 30, 16};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Canvas().Brush()->SetColor(clWhite);
        Canvas().FillRect({0, 0, 60, 24});
        Canvas().Brush()->SetColor(clYellow);
        Canvas().Font()->SetColor(clBlack);
        Canvas().TextRect(r, c.At.X, c.At.Y, "WWWWWW");
        // The bitmap was cleared to white, so any box colour or ink that escaped the rectangle is
        // counted here.
        EXPECT_EQ(Changed(r, false), 0);
        int yellow = 0, dark = 0;
        for (int y = r.Top; y < r.Bottom; ++y) {
            for (int x = r.Left; x < r.Right; ++x) {
                // Black blended over yellow: red and green fall together, blue stays off.
                const TColor p = Canvas().Pixel(x, y);
                ASSERT_TRUE(GetRValue(p) == GetGValue(p) && GetBValue(p) == 0) << x << "," << y;
                yellow += p == clYellow;
                // Below 64 of 255 means about three quarters covered or more, so faint edges alone
                // do not pass for text.
                dark += GetRValue(p) < 64;
            }
        }
        EXPECT_GT(yellow, 0);
        EXPECT_GT(dark, 0);
    }
}

// On a solid brush TextRect copies the text's ink from a cache after the
// first time; every time, at any position and clipped by any rectangle, the
// pixels must be those of a fill followed by the text drawn over it.
TEST_F(TextTest, TextRectOnASolidBrushDrawsAsAFillAndTheTextOverIt)
{
    struct Case {
        const char* Name;
        const char* Text;
        TFontStyles Style;
        TRect Box;
        TPoint At;
    };
    const Case cases[] = {
        {"whole", "15", {}, {4, 2, 40, 22}, {10, 4}},
        {"moved", "15", {}, {17, 1, 59, 23}, {23, 3}},            // the same ink elsewhere
        {"cut by the box", "15", {}, {12, 8, 20, 14}, {10, 4}},   // the same ink clipped
        {"underlined", "Wg", {fsUnderline, fsStrikeOut}, {0, 0, 60, 24}, {5, 3}},
        {"underlined, cut", "Wg", {fsUnderline, fsStrikeOut}, {8, 5, 18, 19}, {5, 3}},
        {"first seen cut", "37", {}, {12, 8, 20, 14}, {10, 4}},   // kept whole all the same
        {"then whole", "37", {}, {4, 2, 40, 22}, {10, 4}},
        {"spaces only", "  ", {}, {2, 2, 30, 20}, {4, 4}},
        {"past eight bytes", "1.1.1.1.1", {}, {0, 0, 60, 24}, {2, 4}},   // told apart by more than the head
        {"past eight bytes, one more", "1.1.1.1.1.", {}, {0, 0, 60, 24}, {2, 4}},
        {"far off to the left", "15", {}, {4, 2, 40, 22}, {-2147483000, 4}},   // only the fill shows
        {"far off to the right", "15", {}, {4, 2, 40, 22}, {2147483000, 4}},
    };
    Bitmap().SetSize(60, 24);
    // A text's first showing is drawn, the second makes and keeps its ink, the third copies it.
    const char* const passes[] = {", drawn", ", inked", ", copied"};
    for (const char* pass : passes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + pass);
            Canvas().Font()->SetStyle(c.Style);
            Canvas().Font()->SetColor(clNavy);
            Canvas().Brush()->SetStyle(bsSolid);
            Canvas().Brush()->SetColor(clWhite);
            Canvas().FillRect({0, 0, 60, 24});
            Canvas().Brush()->SetColor(clAqua);
            Canvas().FillRect(c.Box);
            Canvas().Brush()->SetStyle(bsClear);
            Canvas().TextRect(c.Box, c.At.X, c.At.Y, c.Text);
            const std::vector<uint32_t> expected = Bitmap().Surface().Pixels();
            Canvas().Brush()->SetColor(clWhite);
            Canvas().Brush()->SetStyle(bsSolid);
            Canvas().FillRect({0, 0, 60, 24});
            Canvas().Brush()->SetColor(clAqua);
            Canvas().TextRect(c.Box, c.At.X, c.At.Y, c.Text);
            EXPECT_TRUE(Bitmap().Surface().Pixels() == expected);
        }
    }
}

// A format places the line as the explicit origin would, on a solid brush
// (the line's size comes with its ink) and on a clear one (measured).
TEST_F(TextTest, TextRectPlacesTheLineByItsFormat)
{
    struct Case {
        const char* Name;
        TTextFormat Format;
        const char* Text;
    };
    const Case cases[] = {
        {"left, top", {}, "15"},
        {"centred", {tfCenter, tfVerticalCenter}, "15"},
        {"right, bottom", {tfRight, tfBottom}, "Wg"},
        {"centred, wider than the box", {tfCenter, tfVerticalCenter}, "WWWWWW"},
    };
    const TRect box{7, 3, 37, 20};
    for (const TBrushStyle brush : {bsSolid, bsClear}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (brush == bsSolid ? ", solid" : ", clear"));
            const int width = Canvas().TextWidth(c.Text), height = Canvas().TextHeight(c.Text);
            int x = box.Left, y = box.Top;
            // For a line wider than the box the difference is negative and the division rounds
            // toward zero. A width of 45 gives (30 - 45) / 2 = -7, so the line starts at 0;
            // rounding down would give -1 and shift every pixel.
            if (c.Format.Contains(tfCenter))
                x += (box.Width() - width) / 2;
            if (c.Format.Contains(tfRight))
                x = box.Right - width;
            if (c.Format.Contains(tfVerticalCenter))
                y += (box.Height() - height) / 2;
            if (c.Format.Contains(tfBottom))
                y = box.Bottom - height;
            // Clears with a solid brush first and sets the style under test last, so that both
            // styles start from the same white bitmap. The lambda returns by value, so the
            // expected pixels are a copy that the next drawing cannot change.
            auto draw = [&](auto Text) {
                Canvas().Brush()->SetStyle(bsSolid);
                Canvas().Brush()->SetColor(clWhite);
                Canvas().FillRect({0, 0, 60, 24});
                Canvas().Brush()->SetColor(clAqua);
                Canvas().Brush()->SetStyle(brush);
                Text();
                return Bitmap().Surface().Pixels();
            };
            const auto expected = draw([&] { Canvas().TextRect(box, x, y, c.Text); });
            EXPECT_TRUE(draw([&] { Canvas().TextRect(box, c.Text, c.Format); }) == expected);
        }
    }
}

TEST_F(TextTest, MeasuresAreStableAndKerned)
{
    TCanvas& canvas = Canvas();
    EXPECT_GT(canvas.TextWidth("WWW"), canvas.TextWidth("iii"));
    EXPECT_EQ(canvas.TextWidth(""), 0);
    EXPECT_LT(canvas.TextWidth("AV"), canvas.TextWidth("A") + canvas.TextWidth("V"));   // kerned
    // The line height of the default font (8 points) with the test face;
    // layouts measured in other tests depend on it.
    EXPECT_EQ(canvas.TextHeight(""), 14);
    EXPECT_EQ(canvas.TextHeight("Wg"), canvas.TextHeight("."));
    EXPECT_EQ(canvas.TextExtent("Wg"), (TSize{canvas.TextWidth("Wg"), 14}));
    // One code point per UTF-8 sequence; each byte of a malformed one is a
    // replacement character.
    EXPECT_EQ(canvas.TextWidth("\u00e9\u00e9"), 2 * canvas.TextWidth("\u00e9"));
    EXPECT_NE(canvas.TextWidth("\u00e9"), canvas.TextWidth("\u00c3\u00a9"));
    const int replacement = canvas.TextWidth("\xff");
    EXPECT_GT(replacement, 0);
    struct Case {
        const char* Text;
        int Replacements;
    };
    const Case malformed[] = {
        {"\xf8\x80\x80", 3},   // no such lead byte
        {"\xc0\xaf", 2},       // an overlong '/'
        {"\xed\xa0\x80", 3},   // a surrogate
        {"\xe2\x82", 2},       // cut short
    };
    for (const Case& c : malformed)
        EXPECT_EQ(canvas.TextWidth(c.Text), c.Replacements * replacement) << c.Text;
}

TEST_F(TextTest, MeasuresGrowWithTheFontSize)
{
    TFont* font = Canvas().Font();
    int lastHeight = 0, lastWidth = 0;
    for (int size = 6; size <= 50; ++size) {
        SCOPED_TRACE(size);
        font->SetSize(size);
        const int height = Canvas().TextHeight("0"), width = Canvas().TextWidth("September");
        // Not strictly greater: measures are whole pixels, so two neighbouring sizes may round to
        // the same one.
        EXPECT_GE(height, lastHeight);
        EXPECT_GE(width, lastWidth);
        lastHeight = height, lastWidth = width;
    }
    EXPECT_GT(lastHeight, 50);
    // A positive Height asks for that line height.
    font->SetHeight(20);
    EXPECT_NEAR(Canvas().TextHeight("0"), 20, 1);
}

TEST_F(TextTest, StylesChangeTheRendering)
{
    // Measured once in the regular style and kept for the later styles, so the bar check below
    // looks at the same columns each time.
    const TRect box = Bounds(2, 2, Canvas().TextWidth("Hill"), Canvas().TextHeight("Hill"));
    auto draw = [&](TFontStyles Style) {
        Canvas().Brush()->SetColor(clWhite);
        Canvas().FillRect({0, 0, 60, 24});
        Canvas().Font()->SetStyle(Style);
        Canvas().TextOut(box.Left, box.Top, "Hill");
    };
    // Sums how dark the pixels are: black text on white leaves 255 - green as the coverage of a
    // pixel, so partly covered edges count in proportion.
    auto ink = [&] {
        int total = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 60; ++x)
                total += 255 - GetGValue(Canvas().Pixel(x, y));
        return total;
    };
    // Rows that are solid black across the whole text: only a bar makes one.
    auto bars = [&] {
        int rows = 0;
        for (int y = box.Top; y < box.Bottom; ++y) {
            bool solid = true;
            for (int x = box.Left; x < box.Right; ++x)
                solid = solid && Canvas().Pixel(x, y) == clBlack;
            rows += solid;
        }
        return rows;
    };
    draw({});
    const int regular = ink();
    EXPECT_EQ(bars(), 0);
    draw({fsBold});
    // Bold has to add more than a quarter: if regular text sums to 4000, bold must exceed 5000.
    // Slanting has no such direction, so italic need only differ.
    EXPECT_GT(ink(), regular * 5 / 4);
    draw({fsItalic});
    EXPECT_NE(ink(), regular);
    for (TFontStyle bar : {fsUnderline, fsStrikeOut}) {
        SCOPED_TRACE(bar);
        draw({bar});
        // SetStyle replaces the whole set, so one bar is present at a time, and at this size it is
        // one row thick.
        EXPECT_EQ(bars(), 1);
    }
}

TEST(FontTest, SizeAndHeightAreOneSettingAt96PixelsPerInch)
{
    struct Case {
        int Size, Height;
    };
    // Height is minus the size times 96 / 72, rounded to nearest: 8 gives 10.67, so -11, and 10
    // gives 13.33, so -13. The way back rounds as well: 11 * 72 / 96 = 8.25 gives 8.
    const Case cases[] = {{8, -11}, {9, -12}, {10, -13}, {11, -15}, {12, -16}, {6, -8}, {50, -67}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Size);
        TFont font;
        font.SetSize(c.Size);
        EXPECT_EQ(font.Height(), c.Height);
        // Moves the height away first; otherwise the next call would set the value already held
        // and prove nothing about the conversion back.
        font.SetHeight(0);
        font.SetHeight(c.Height);
        EXPECT_EQ(font.Size(), c.Size);
    }
    TFont font;
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(font.Name(), "MS Sans Serif");
}

TEST(FontTest, ChangesAreReportedOnceEach)
{
    TFont font;
    int changes = 0;
    font.SetOnChange([&](TObject* Sender) {
        EXPECT_EQ(Sender, &font);
        ++changes;
    });
    font.SetSize(8);    // already 8: no change
    font.SetName("");   // ignored
    font.SetColor(clRed);
    font.SetStyle({fsBold});
    EXPECT_EQ(changes, 2);

    TFont other;
    other.SetName("Arial");
    other.SetSize(14);
    font.Assign(&other);
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(font == other);
    font.Assign(&other);
    EXPECT_EQ(changes, 3);
    TPen pen;
    EXPECT_THROW(font.Assign(&pen), EConvertError);
}

// Runs against the machine's fonts through fontconfig.
class SystemFontTest : public testing::Test {
protected:
    SystemFontTest() { UseSystemFonts(); }
    // The engine is shared, so without this later tests would measure with whatever fonts the
    // machine has and miss the exact heights they expect.
    ~SystemFontTest() override { UseFixedFontFile(TestFontFile); }
};

// Fonts of one name share the engine's caches (the file looked up once, a
// size made once, a text's ink kept): in whatever order they come, each
// measures and draws what a fresh engine, which has cached nothing, gives.
TEST_F(SystemFontTest, CachedFontsMeasureAndDrawAsAFreshEngineDoes)
{
    struct Case {
        int Size;
        TFontStyles Style;
    };
    const Case cases[] = {{61, {}}, {61, {}}, {62, {}}, {61, {fsBold}}, {61, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Size << (c.Style.Contains(fsBold) ? " bold" : ""));
        TFont font;   // a new font each time, as a second control would have
        font.SetName("DejaVu Sans");
        font.SetSize(c.Size);
        font.SetStyle(c.Style);
        TBitmap drawn;
        drawn.SetSize(300, 90);
        TCanvas* canvas = drawn.Canvas();
        canvas->Font()->Assign(font);
        canvas->Brush()->SetColor(clWhite);
        canvas->TextRect({0, 0, 300, 90}, 2, 2, "cache");

        TFontEngine fresh;
        TPixelSurface expected(300, 90, ColorToPixel(clWhite));
        fresh.DrawText(expected, expected.Bounds(), {2, 2}, font, "cache");
        EXPECT_EQ(canvas->TextWidth("cache"), fresh.TextWidth(font, "cache"));
        EXPECT_TRUE(drawn.Surface().Pixels() == expected.Pixels());
    }
}

TEST_F(SystemFontTest, UnknownNamesFallBackToTheSansFace)
{
    TFont unknown, sans;
    unknown.SetName("MS Sans Serif");
    sans.SetName("sans-serif");
    // Compares measures, not files: equal widths and line heights stand for the same face. The
    // unknown name is also the default one of a new font, so a font left unnamed takes this path.
    EXPECT_EQ(FontEngine().TextWidth(unknown, "Fallback"), FontEngine().TextWidth(sans, "Fallback"));
    EXPECT_EQ(FontEngine().Metrics(unknown).LineHeight(), FontEngine().Metrics(sans).LineHeight());
}

TEST(FontEngineTest, FixedFileMustOpen)
{
    EXPECT_THROW(UseFixedFontFile("/nonexistent/font.ttf"), EOutOfResources);
    // Sets the test font again, so that the tests that follow do not depend on what the failed
    // call left behind.
    UseFixedFontFile(TestFontFile);
}

}   // namespace
}   // namespace vcl::test
