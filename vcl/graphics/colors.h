#pragma once
// Colours as 0x00BBGGRR. A value with the top bit set names a system colour
// (0x80000000 | index); ColorToRGB resolves it through one table.
#include <array>
#include <cstdint>
#include <string>

namespace vcl {

using TColor = int32_t;

constexpr TColor SystemColor(int Index)
{
    return static_cast<TColor>(0x80000000u | static_cast<uint32_t>(Index));
}
constexpr TColor RGB(int R, int G, int B)
{
    return static_cast<TColor>(R | (G << 8) | (B << 16));
}
constexpr int GetRValue(TColor C)
{
    return C & 0xFF;
}
constexpr int GetGValue(TColor C)
{
    return (C >> 8) & 0xFF;
}
constexpr int GetBValue(TColor C)
{
    return (C >> 16) & 0xFF;
}

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080, clNavy = 0x800000,
                 clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0, clRed = 0x0000FF,
                 clLime = 0x00FF00, clYellow = 0x00FFFF, clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00,
                 clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

// System colours, by the Windows COLOR_ indexes.
constexpr TColor clScrollBar = SystemColor(0), clBackground = SystemColor(1), clActiveCaption = SystemColor(2),
                 clInactiveCaption = SystemColor(3), clMenu = SystemColor(4), clWindow = SystemColor(5),
                 clWindowFrame = SystemColor(6), clMenuText = SystemColor(7), clWindowText = SystemColor(8),
                 clCaptionText = SystemColor(9), clActiveBorder = SystemColor(10), clInactiveBorder = SystemColor(11),
                 clAppWorkSpace = SystemColor(12), clHighlight = SystemColor(13), clHighlightText = SystemColor(14),
                 clBtnFace = SystemColor(15), clBtnShadow = SystemColor(16), clGrayText = SystemColor(17),
                 clBtnText = SystemColor(18), clInactiveCaptionText = SystemColor(19), clBtnHighlight = SystemColor(20),
                 cl3DDkShadow = SystemColor(21), cl3DLight = SystemColor(22), clInfoText = SystemColor(23),
                 clInfoBk = SystemColor(24), clHotLight = SystemColor(26), clGradientActiveCaption = SystemColor(27),
                 clGradientInactiveCaption = SystemColor(28), clMenuHighlight = SystemColor(29),
                 clMenuBar = SystemColor(30);

static_assert(clBtnFace == -2147483633);

namespace detail {
// The classic desktop look of Windows 2000: warm grey faces, white and
// grey bevels, a dark navy selection. Indexed like the Windows COLOR_ numbers.
inline constexpr std::array<TColor, 31> SystemColors = {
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
}   // namespace detail

// The plain 0x00BBGGRR value of a colour; system colours through the table.
constexpr TColor ColorToRGB(TColor Color)
{
    if (Color >= 0)
        return Color;
    const auto index = static_cast<uint32_t>(Color) & 0xFFu;
    return index < detail::SystemColors.size() ? detail::SystemColors[index] : clBlack;
}

// The surface pixel (0xFFRRGGBB) of a colour.
constexpr uint32_t ColorToPixel(TColor Color)
{
    const TColor rgb = ColorToRGB(Color);
    return 0xFF000000u | static_cast<uint32_t>(GetRValue(rgb)) << 16 | static_cast<uint32_t>(GetGValue(rgb)) << 8 |
           static_cast<uint32_t>(GetBValue(rgb));
}
// The colour of a surface pixel (alpha dropped).
TColor PixelToColor(uint32_t Pixel);

// The identifier of a named colour ("clBtnFace", "clNone"); false for others.
bool ColorToIdent(TColor Color, std::string& Ident);
// The colour an identifier names, case-insensitively; false for others.
bool IdentToColor(const std::string& Ident, TColor& Color);
// The identifier, or "$00BBGGRR" for a colour without one.
std::string ColorToString(TColor Color);
// An identifier or an integer (decimal, or hex after '$' or "0x"); raises
// EConvertError for anything else.
TColor StringToColor(const std::string& Text);

}   // namespace vcl
