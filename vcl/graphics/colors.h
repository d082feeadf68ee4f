#pragma once
// Colours as 0x00BBGGRR. A value with the top bit set names a system colour
// (0x80000000 | index); ColorToRGB resolves it through one table.
#include <cstdint>
#include <string>

namespace vcl {

using TColor = int32_t;

constexpr TColor SystemColor(int Index) { return static_cast<TColor>(0x80000000u | static_cast<uint32_t>(Index)); }
constexpr TColor RGB(int R, int G, int B) { return static_cast<TColor>(R | (G << 8) | (B << 16)); }
constexpr int GetRValue(TColor C) { return C & 0xFF; }
constexpr int GetGValue(TColor C) { return (C >> 8) & 0xFF; }
constexpr int GetBValue(TColor C) { return (C >> 16) & 0xFF; }

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

// System colours, by the Windows COLOR_ indexes.
constexpr TColor clScrollBar = SystemColor(0), clBackground = SystemColor(1),
                 clActiveCaption = SystemColor(2), clInactiveCaption = SystemColor(3),
                 clMenu = SystemColor(4), clWindow = SystemColor(5), clWindowFrame = SystemColor(6),
                 clMenuText = SystemColor(7), clWindowText = SystemColor(8),
                 clCaptionText = SystemColor(9), clActiveBorder = SystemColor(10),
                 clInactiveBorder = SystemColor(11), clAppWorkSpace = SystemColor(12),
                 clHighlight = SystemColor(13), clHighlightText = SystemColor(14),
                 clBtnFace = SystemColor(15), clBtnShadow = SystemColor(16),
                 clGrayText = SystemColor(17), clBtnText = SystemColor(18),
                 clInactiveCaptionText = SystemColor(19), clBtnHighlight = SystemColor(20),
                 cl3DDkShadow = SystemColor(21), cl3DLight = SystemColor(22),
                 clInfoText = SystemColor(23), clInfoBk = SystemColor(24),
                 clHotLight = SystemColor(26), clGradientActiveCaption = SystemColor(27),
                 clGradientInactiveCaption = SystemColor(28), clMenuHighlight = SystemColor(29),
                 clMenuBar = SystemColor(30);

static_assert(clBtnFace == -2147483633);

// The plain 0x00BBGGRR value of a colour; system colours through the table.
TColor ColorToRGB(TColor Color);
// The surface pixel (0xFFRRGGBB) of a colour.
uint32_t ColorToPixel(TColor Color);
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

} // namespace vcl
