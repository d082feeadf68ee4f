// Text in every script: shaped (joined, kerned), ordered right to left where
// it reads so, drawn from a fallback face where the font lacks a character,
// measured as it is drawn; and caches that stay within their limits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/font_coverage.h"
#include "tests/vcl/graphics/graphics_fixture.h"
#include "vcl/graphics/canvas.h"
#include "vcl/graphics/font.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/graphics/text_runs.h"

namespace vcl::test {
namespace {

#define REQUIRE_FONT_FOR(language, package)                                                                            \
    if (!HasFontFor(language))                                                                                         \
    GTEST_SKIP() << "no font for \"" language "\" installed (Debian: " package ")"

class ShapingTest : public GraphicsTest {
protected:
    ShapingTest() { Bitmap().SetSize(160, 24); }

    // The pixels of Text drawn alone in black on white at (2, 2).
    std::vector<uint32_t> Drawn(const std::string& Text)
    {
        Canvas().Brush()->SetColor(clWhite);
        Canvas().FillRect(Bitmap().Surface().Bounds());
        Canvas().Brush()->SetStyle(bsClear);
        Canvas().TextOut(2, 2, Text);
        Canvas().Brush()->SetStyle(bsSolid);
        return Bitmap().Surface().Pixels();
    }
    // The columns with ink, as [first, last]; {-1, -1} for none.
    std::pair<int, int> InkColumns()
    {
        int first = -1, last = -1;
        for (int x = 0; x < Bitmap().Width(); ++x) {
            for (int y = 0; y < Bitmap().Height(); ++y) {
                if (Canvas().Pixel(x, y) != clWhite) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        }
        return {first, last};
    }
};

// The character no installed face has: every face draws its box for it.
const std::string Unknown = "\U0010FFFD";

TEST_F(ShapingTest, CjkMonthNamesDrawTheirOwnGlyphsNotBoxes)
{
    REQUIRE_FONT_FOR("ja", "fonts-wqy-microhei");
    const std::vector<uint32_t> box = Drawn(Unknown);
    const char* const names[] = {"一月", "十二月", "1月", "일월", "十月"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Each character alone: it must not be the box (boxes are all alike).
        const std::string text = name;
        for (size_t pos = 0; pos < text.size();) {
            const size_t begin = pos;
            NextCodePoint(text, pos);
            const std::string character = text.substr(begin, pos - begin);
            EXPECT_NE(Drawn(character), box) << character;
            EXPECT_GT(InkColumns().first, 0) << character;
        }
    }
    EXPECT_NE(Drawn("一"), Drawn("十"));
    // The fallback face is looked up once per character, then cached.
    const int lookups = FontEngine().Stats().FallbackLookups;
    Drawn("十二月一月");
    EXPECT_EQ(FontEngine().Stats().FallbackLookups, lookups);
}

TEST_F(ShapingTest, ArabicWordsDrawJoinedAndRightToLeft)
{
    REQUIRE_FONT_FOR("ar", "fonts-dejavu-core");
    // يناير (January): its letters take their joined forms, so the word is
    // not as wide as its letters measured one by one.
    const std::string word = "يناير";
    int isolated = 0;
    for (size_t pos = 0; pos < word.size();) {
        const size_t begin = pos;
        NextCodePoint(word, pos);
        isolated += Canvas().TextWidth(word.substr(begin, pos - begin));
    }
    EXPECT_NE(Canvas().TextWidth(word), isolated);
    // And joined glyphs are not the isolated letters set side by side.
    EXPECT_NE(Drawn("ين"), Drawn("ن"));
}

TEST_F(ShapingTest, HebrewReadsRightToLeft)
{
    REQUIRE_FONT_FOR("he", "fonts-dejavu-core");
    // אב shows ב at the left, then א: drawing the two letters so by hand gives the same pixels.
    const std::vector<uint32_t> word = Drawn("אב");
    Canvas().Brush()->SetColor(clWhite);
    Canvas().FillRect(Bitmap().Surface().Bounds());
    Canvas().Brush()->SetStyle(bsClear);
    Canvas().TextOut(2, 2, "ב");
    Canvas().TextOut(2 + Canvas().TextWidth("ב"), 2, "א");
    EXPECT_EQ(Bitmap().Surface().Pixels(), word);
    // In a left-to-right line the Hebrew word keeps its own order.
    const std::vector<uint32_t> mixed = Drawn("a אב");
    Canvas().Brush()->SetColor(clWhite);
    Canvas().FillRect(Bitmap().Surface().Bounds());
    Canvas().Brush()->SetStyle(bsClear);
    Canvas().TextOut(2, 2, "a ");
    Canvas().TextOut(2 + Canvas().TextWidth("a "), 2, "אב");
    EXPECT_EQ(Bitmap().Surface().Pixels(), mixed);
}

// The underline is drawn across the width the drawing advanced; it must be
// what TextWidth said, in every script.
TEST_F(ShapingTest, DrawingAdvancesExactlyAsFarAsTextWidthSays)
{
    struct Case {
        const char* Language;
        const char* Text;
    };
    const Case cases[] = {
        {"en", "AVATAR Wg fi"}, {"ja", "一月 火曜日"}, {"ko", "일월 화"}, {"ar", "يناير"},
        {"he", "ינואר"},        {"th", "มกราคม"},      {"hi", "जनवरी"},   {"en", "x \u00e9\u0301 A\u030a"},
    };
    const int w = Bitmap().Width();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        if (!HasFontFor(c.Language))
            continue;   // the script is checked where a face for it is installed
        Canvas().Font()->SetStyle({});
        const std::vector<uint32_t> plain = Drawn(c.Text);
        Canvas().Font()->SetStyle({fsUnderline});
        const std::vector<uint32_t> underlined = Drawn(c.Text);
        // The underline's first row: where the two drawings first differ.
        size_t first = 0;
        while (first < plain.size() && plain[first] == underlined[first])
            ++first;
        ASSERT_LT(first, plain.size());
        const auto row = static_cast<size_t>(static_cast<int>(first) / w * w);
        const auto at = [&](const std::vector<uint32_t>& Pixels, int X) {
            return Pixels[row + static_cast<size_t>(X)];
        };
        const int width = Canvas().TextWidth(c.Text);
        const uint32_t black = underlined[first];
        EXPECT_EQ(at(underlined, 2), black);
        EXPECT_EQ(at(underlined, 2 + width - 1), black);
        EXPECT_EQ(at(underlined, 2 + width), at(plain, 2 + width));   // the bar ends where the width does
        EXPECT_EQ(at(underlined, 1), at(plain, 1));
    }
}

// Kerned pairs, ligatures, signs and spaces in ASCII, in several sizes and
// styles, lay out as HarfBuzz shapes them: each text against itself with a
// zero width space after it (a character that is always shaped, and shows
// as nothing), caret for caret and pixel for pixel.
TEST(PlainText, LaysOutAsTheShaperDoes)
{
    UseFixedFontFile(TestFontFile);
    const char* const texts[] = {
        "AVATAR Wa To Ty Yo LT P. F, V; r.",  "office fi fl ffi ff", "note 123456",         "2001-12-03 10:45",
        "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", "  two  spaces  ",     "Tj 1/2 a1 1a -1 (T)", "WAVE wave LYT",
    };
    struct Style {
        int Height;
        TFontStyles Style;
    };
    const Style styles[] = {{0, {}}, {-13, {}}, {-20, {fsBold}}, {-17, {fsItalic}}, {30, {fsBold, fsItalic}}};
    TFontEngine& engine = FontEngine();
    for (const Style& style : styles) {
        TFont font;
        font.SetHeight(style.Height);
        font.SetStyle(style.Style);
        for (const char* text : texts) {
            SCOPED_TRACE(testing::Message() << text << " at height " << style.Height);
            const std::string plain = text, shaped = plain + "\u200b";
            const std::vector<int> carets = engine.CaretPositions(font, plain);
            std::vector<int> shapedCarets = engine.CaretPositions(font, shaped);
            EXPECT_EQ(engine.TextWidth(font, plain), engine.TextWidth(font, shaped));
            shapedCarets.resize(carets.size());
            EXPECT_EQ(carets, shapedCarets);
            TPixelSurface drawn(carets.back() + 20, 60, 0xFFFFFFFF), expected = drawn;
            engine.DrawText(drawn, drawn.Bounds(), {4, 4}, font, plain);
            engine.DrawText(expected, expected.Bounds(), {4, 4}, font, shaped);
            EXPECT_TRUE(drawn.Pixels() == expected.Pixels());
        }
    }
}

TEST(TextRuns, SplitByDirectionScriptAndFace)
{
    struct Case {
        const char* Text;
        const char* Expected;   // per run, visual order: direction, bytes
    };
    const Case cases[] = {
        {"abc", "L0-3"},
        {"", ""},
        {"a אב c", "L0-2 R2-6 L6-8"},   // the space before c is neutral: left to right
        {"אב 12", "L5-7 R0-5"},         // digits stay left to right inside the right-to-left line
        {"ab一月", "L0-2 L2-8"},        // Latin, then Han
        {"e\u0301x", "L0-4"},           // the mark stays with its letter
        {"一 月 a", "L0-8 L8-9"},       // Han and spaces, then Latin (the space before a joins Han)
    };
    // Face 1 has Han and the space; a space inside Han stays with it.
    const auto faceOf = [](char32_t Code, int Current) {
        return (Code >= 0x4E00 && Code <= 0x9FFF) || (Code == ' ' && Current == 1) ? 1 : 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        std::string got;
        for (const TTextRun& run : SplitTextRuns(c.Text, faceOf))
            got += (got.empty() ? "" : " ") + std::string(run.RightToLeft ? "R" : "L") + std::to_string(run.Begin) +
                   "-" + std::to_string(run.End);
        EXPECT_EQ(got, c.Expected);
    }
}

TEST(FontCaches, HeightsBeyondTheClampShareOneSizeAndSizesStayWithinTheLimit)
{
    TFontEngine engine;
    engine.UseFixedFontFile(TestFontFile);
    engine.SetCacheLimits({.Sizes = 8, .GlyphBytes = size_t{4} << 20, .LinesPerSize = 16});
    TFont font;
    for (int height = 1000; height < 3000; height += 7) {
        font.SetHeight(-height);
        engine.TextWidth(font, "Ab");
    }
    EXPECT_EQ(engine.Stats().SizesCreated, 1);
    for (int height = 1; height <= 200; ++height) {
        font.SetHeight(-height);
        engine.TextWidth(font, "Ab");
    }
    EXPECT_LE(engine.Stats().CachedSizes, 8);
    EXPECT_GT(engine.Stats().SizesEvicted, 0);
    font.SetHeight(INT32_MIN);   // clamped, not negated
    EXPECT_GT(engine.TextWidth(font, "A"), 0);
    // A line that needs more sizes than the limit (its own and a fallback) keeps them while it is laid out.
    if (HasFontFor("ja")) {
        engine.SetCacheLimits({.Sizes = 1, .GlyphBytes = size_t{4} << 20, .LinesPerSize = 16});
        font.SetHeight(-20);
        TPixelSurface surface(200, 40);
        engine.DrawText(surface, surface.Bounds(), {0, 0}, font, "a一月b");
        EXPECT_GT(engine.TextWidth(font, "a一月b"), engine.TextWidth(font, "ab"));
    }
}

// An engine on the test font whose shaped lines may take Budget bytes, with
// room enough for every other cache.
void LimitLineBytes(TFontEngine& Engine, size_t Budget)
{
    Engine.UseFixedFontFile(TestFontFile);
    Engine.SetCacheLimits({.Sizes = 8, .GlyphBytes = size_t{4} << 20, .LinesPerSize = 100000, .LineBytes = Budget});
}

TEST(FontCaches, ShapedLinesStayWithinTheirBudget)
{
    TFontEngine engine;
    const size_t budget = size_t{64} << 10;
    LimitLineBytes(engine, budget);
    TFont font;
    const std::string longLine(1500, 'x');
    const int width = engine.TextWidth(font, longLine + "0");
    for (int i = 0; i < 2000; ++i) {
        font.SetHeight(-(10 + i % 5));
        engine.TextWidth(font, longLine + std::to_string(i));
        ASSERT_LE(engine.Stats().CachedLineBytes, budget);
    }
    font.SetHeight(0);
    EXPECT_EQ(engine.TextWidth(font, longLine + "0"), width);   // shaped again, the same
}

// Caret places are kept with their shaped line: asked again they are the
// same, a long line (never kept) gets its own, and kept places count
// against the lines' budget.
TEST(FontCaches, CaretPlacesAreKeptWithTheirLineWithinTheBudget)
{
    TFontEngine engine;
    const size_t budget = size_t{64} << 10;
    LimitLineBytes(engine, budget);
    TFont font;
    const std::vector<int> first = engine.CaretPositions(font, "Wi fi");
    EXPECT_EQ(engine.CaretPositions(font, "Wi fi"), first);
    EXPECT_EQ(first.back(), engine.TextWidth(font, "Wi fi"));
    const std::string narrow(3000, 'i'), wide(3000, 'W');   // longer than a kept line
    EXPECT_LT(engine.CaretPositions(font, narrow).back(), engine.CaretPositions(font, wide).back());
    EXPECT_EQ(engine.CaretPositions(font, narrow).back(), engine.TextWidth(font, narrow));
    const std::string longLine(1500, 'x');
    for (int i = 0; i < 200; ++i) {
        font.SetHeight(-(10 + i % 5));
        const std::string text = longLine + std::to_string(i);
        EXPECT_EQ(engine.CaretPositions(font, text).back(), engine.TextWidth(font, text));
        ASSERT_LE(engine.Stats().CachedLineBytes, budget);
    }
}

TEST(FontCaches, GlyphsStayWithinTheirBudgetAndDrawTheSameAfterEviction)
{
    TFontEngine engine;
    engine.UseFixedFontFile(TestFontFile);
    const size_t budget = size_t{2} << 20;
    engine.SetCacheLimits({.Sizes = 8, .GlyphBytes = budget, .LinesPerSize = 16});
    TFont font;
    font.SetHeight(-300);
    TPixelSurface first(400, 400), again(400, 400);
    engine.DrawText(first, first.Bounds(), {0, 0}, font, "Wg");
    for (char32_t code = 0x41; code < 0x41 + 200; ++code) {   // Latin letters and beyond, 300 px each
        std::string text;
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
        TPixelSurface surface(400, 400);
        engine.DrawText(surface, surface.Bounds(), {0, 0}, font, text);
        EXPECT_LE(engine.Stats().CachedGlyphBytes, budget);
    }
    EXPECT_GT(engine.Stats().GlyphsEvicted, 0);
    engine.DrawText(again, again.Bounds(), {0, 0}, font, "Wg");
    EXPECT_EQ(again.Pixels(), first.Pixels());
}

}   // namespace
}   // namespace vcl::test
