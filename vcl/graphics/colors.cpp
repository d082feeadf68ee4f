#include "vcl/graphics/colors.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "vcl/sysutils/exceptions.h"

namespace vcl {

namespace {

// The classic desktop look of Windows 2000: warm grey faces, white and
// grey bevels, a dark navy selection. Indexed like the Windows COLOR_ numbers.
constexpr std::array<TColor, 31> SystemColors = {
    RGB(212, 208, 200),   //  0 scroll bar
    RGB(58, 110, 165),    //  1 desktop
    RGB(10, 36, 106),     //  2 active caption
    RGB(128, 128, 128),   //  3 inactive caption
    RGB(212, 208, 200),   //  4 menu
    RGB(255, 255, 255),   //  5 window
    RGB(0, 0, 0),         //  6 window frame
    RGB(0, 0, 0),         //  7 menu text
    RGB(0, 0, 0),         //  8 window text
    RGB(255, 255, 255),   //  9 caption text
    RGB(212, 208, 200),   // 10 active border
    RGB(212, 208, 200),   // 11 inactive border
    RGB(128, 128, 128),   // 12 application workspace
    RGB(10, 36, 106),     // 13 highlight
    RGB(255, 255, 255),   // 14 highlight text
    RGB(212, 208, 200),   // 15 button face
    RGB(128, 128, 128),   // 16 button shadow
    RGB(128, 128, 128),   // 17 grey text
    RGB(0, 0, 0),         // 18 button text
    RGB(212, 208, 200),   // 19 inactive caption text
    RGB(255, 255, 255),   // 20 button highlight
    RGB(64, 64, 64),      // 21 3-D dark shadow
    RGB(212, 208, 200),   // 22 3-D light
    RGB(0, 0, 0),         // 23 tooltip text
    RGB(255, 255, 225),   // 24 tooltip background
    RGB(181, 181, 181),   // 25 (unused by Windows)
    RGB(0, 0, 128),       // 26 hot-tracked item
    RGB(166, 202, 240),   // 27 active caption gradient
    RGB(192, 192, 192),   // 28 inactive caption gradient
    RGB(10, 36, 106),     // 29 menu highlight
    RGB(212, 208, 200),   // 30 menu bar
};

struct TColorName {
    TColor Color;
    std::string_view Name;
};

constexpr TColorName ColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"}, {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"}, {clWindow, "clWindow"}, {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"}, {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"}, {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"}, {clBtnFace, "clBtnFace"}, {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"}, {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"}, {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"}, {clNone, "clNone"}, {clDefault, "clDefault"},
};

bool SameText(std::string_view A, std::string_view B)
{
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Reads a whole decimal or hexadecimal number; false when Text is not one.
bool ParseInteger(const std::string& Text, long long& Value)
{
    std::string_view digits = Text;
    int base = 10;
    bool negative = false;
    if (!digits.empty() && digits[0] == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    if (!digits.empty() && digits[0] == '$') {
        base = 16;
        digits.remove_prefix(1);
    } else if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    if (digits.empty() || digits.size() > 10)
        return false;
    long long v = 0;
    for (char c : digits) {
        const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : base == 16 && std::isxdigit(static_cast<unsigned char>(c))
                          ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                          : -1;
        if (d < 0)
            return false;
        v = v * base + d;
    }
    Value = negative ? -v : v;
    return true;
}

} // namespace

TColor ColorToRGB(TColor Color)
{
    if (Color >= 0)
        return Color;
    const auto index = static_cast<uint32_t>(Color) & 0xFFu;
    return index < SystemColors.size() ? SystemColors[index] : clBlack;
}

uint32_t ColorToPixel(TColor Color)
{
    const TColor rgb = ColorToRGB(Color);
    return 0xFF000000u | static_cast<uint32_t>(GetRValue(rgb)) << 16 | static_cast<uint32_t>(GetGValue(rgb)) << 8 |
           static_cast<uint32_t>(GetBValue(rgb));
}

TColor PixelToColor(uint32_t Pixel)
{
    return RGB(static_cast<int>((Pixel >> 16) & 0xFF), static_cast<int>((Pixel >> 8) & 0xFF),
               static_cast<int>(Pixel & 0xFF));
}

bool ColorToIdent(TColor Color, std::string& Ident)
{
    for (const TColorName& entry : ColorNames) {
        if (entry.Color == Color) {
            Ident = entry.Name;
            return true;
        }
    }
    return false;
}

bool IdentToColor(const std::string& Ident, TColor& Color)
{
    for (const TColorName& entry : ColorNames) {
        if (SameText(entry.Name, Ident)) {
            Color = entry.Color;
            return true;
        }
    }
    return false;
}

std::string ColorToString(TColor Color)
{
    std::string ident;
    if (ColorToIdent(Color, ident))
        return ident;
    char text[12];
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(Color));
    return text;
}

TColor StringToColor(const std::string& Text)
{
    TColor color = clBlack;
    if (IdentToColor(Text, color))
        return color;
    long long value = 0;
    if (!ParseInteger(Text, value) || value < INT32_MIN || value > UINT32_MAX)
        throw EConvertError("'" + Text + "' is not a valid colour");
    return static_cast<TColor>(static_cast<uint32_t>(value));
}

} // namespace vcl
