/*
 * Checks how colours resolve to plain RGB, turn into pixels and back, and are read from and
 * written as text. The two number formats differ: a colour keeps red in its lowest byte, while a
 * pixel has alpha on top, then red, green and blue.
 */
#include <gtest/gtest.h>

#include "vcl/graphics/colors.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {
namespace {

TEST(ColorsTest, SystemColoursResolveThroughTheTableOthersPassThrough)
{
    struct Case {
        TColor Color, Rgb;
    };
    // The first entries are system colours looked up in the table; plain RGB values must come back
    // unchanged, and SystemColor(200) comes out black rather than failing.
    const Case cases[] = {
        {clBtnFace, RGB(212, 208, 200)}, {clWindow, clWhite}, {clWindowText, clBlack},      {clBtnText, clBlack},
        {clHighlightText, clWhite},      {clRed, clRed},      {RGB(1, 2, 3), RGB(1, 2, 3)}, {SystemColor(200), clBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Color);
        EXPECT_EQ(ColorToRGB(c.Color), c.Rgb);
        EXPECT_EQ(PixelToColor(ColorToPixel(c.Color)), c.Rgb);
    }
    EXPECT_EQ(ColorToPixel(clRed), 0xFFFF0000u);
    EXPECT_EQ(ColorToPixel(RGB(0x11, 0x22, 0x33)), 0xFF112233u);
    // The alpha of a pixel is dropped on the way back.
    EXPECT_EQ(PixelToColor(0x80112233u), RGB(0x11, 0x22, 0x33));
}

// A raised bevel reads as raised only when its edges step from light to dark.
TEST(ColorsTest, BevelColoursStepFromLightToDark)
{
    auto luma = [](TColor C) {
        const TColor rgb = ColorToRGB(C);
        // Brightness in whole numbers, with weights that add up to 1000, so white gives 255000.
        return 299 * GetRValue(rgb) + 587 * GetGValue(rgb) + 114 * GetBValue(rgb);
    };
    EXPECT_GT(luma(clBtnHighlight), luma(clBtnFace));
    EXPECT_GE(luma(cl3DLight), luma(clBtnFace));
    EXPECT_GT(luma(clBtnFace), luma(clBtnShadow));
    EXPECT_GT(luma(clBtnShadow), luma(cl3DDkShadow));
    EXPECT_GT(luma(clHighlightText), luma(clHighlight));
    EXPECT_NE(ColorToRGB(clGrayText), ColorToRGB(clBtnFace));   // disabled text stays readable
}

TEST(ColorsTest, NamesAndNumbersConvertBothWays)
{
    struct Case {
        const char* Text;
        TColor Color;
        const char* Canonical;
    };
    // Names are read in either case, and numbers as decimal or hexadecimal. Writing prefers a
    // name: 255 comes back as clRed. As a signed number, -2147483633 has the bits 8000000F, those
    // of clBtnFace. Colours without a name are written as $ and eight digits.
    const Case cases[] = {
        {"clBtnFace", clBtnFace, "clBtnFace"},
        {"CLBTNFACE", clBtnFace, "clBtnFace"},
        {"clNone", clNone, "clNone"},
        {"clDefault", clDefault, "clDefault"},
        {"$000000FF", clRed, "clRed"},
        {"255", clRed, "clRed"},
        {"-2147483633", clBtnFace, "clBtnFace"},
        {"0x00030201", RGB(1, 2, 3), "$00030201"},
        {"$80000020", SystemColor(32), "$80000020"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(StringToColor(c.Text), c.Color);
        EXPECT_EQ(ColorToString(c.Color), c.Canonical);
    }
    // $1FFFFFFFF needs more than 32 bits and must be refused, not cut short.
    for (const char* bad : {"", "clPink", "$", "12x", "$1FFFFFFFF", "--1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(StringToColor(bad), EConvertError);
    }
}

}   // namespace
}   // namespace vcl
