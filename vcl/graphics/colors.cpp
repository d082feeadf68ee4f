/*
 * Turns colours into text and back, and surface pixels into colours. One table of names serves
 * both directions through linear scans: ColorToString looks a value up there and falls back to
 * hexadecimal, while StringToColor tries the names first and then hands the text to ParseInteger.
 * What ColorToString writes, StringToColor reads back as the same value, including system colours,
 * which are negative as a TColor.
 */
#include "vcl/graphics/colors.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "vcl/sysutils/exceptions.h"

namespace vcl {

namespace {

struct TColorName {
    TColor Color;
    std::string_view Name;
};

// Each value appears once, so a lookup by value has one answer. A second name for the same value
// would still be read, but ColorToIdent would go on writing the one listed first.
constexpr TColorName ColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

bool SameText(std::string_view A, std::string_view B)
{
    // The sizes are compared first because std::equal is given no end for B and would read past a
    // shorter one.
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) {
               // tolower is undefined for a negative char, hence the casts.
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
    // Also catches a lone sign or prefix such as "-" or "0x". Ten digits are enough for
    // 4294967295, and ten hexadecimal ones stay below 2^40, so the sum below cannot overflow.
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

}   // namespace

TColor PixelToColor(uint32_t Pixel)
{
    // Red and blue trade places: the pixel 0xFFD4D0C8 becomes the colour 0x00C8D0D4.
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
    // The unsigned cast prints a negative system colour by its bits: index 25, which has no name,
    // gives $80000019.
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(Color));
    return text;
}

TColor StringToColor(const std::string& Text)
{
    TColor color = clBlack;
    if (IdentToColor(Text, color))
        return color;
    long long value = 0;
    // Both the signed and the unsigned reading of 32 bits are accepted: "-2147483633" and
    // "$8000000F" each give clBtnFace.
    if (!ParseInteger(Text, value) || value < INT32_MIN || value > UINT32_MAX)
        throw EConvertError("'" + Text + "' is not a valid colour");
    return static_cast<TColor>(static_cast<uint32_t>(value));
}

}   // namespace vcl
