#pragma once
// A font description: face name, size, colour and style. The text engine
// (font_engine.h) turns it into glyphs; a TFont itself holds no system
// resource, so it is cheap to create, copy and compare.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "vcl/classes/set.h"
#include "vcl/graphics/colors.h"
#include "vcl/graphics/graphics_object.h"

namespace vcl {

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of TFontStyle, one bit per style.
using TFontStyles = TSet<TFontStyle, 4>;

// A font as controls name it: face name, size in points, style and colour.
class TFont : public TGraphicsObject {
public:
    // Sizes are in points at this resolution.
    static constexpr int PixelsPerInch = 96;

    const std::string& Name() const { return *FName; }
    // The same for every font of this name, and different for every other
    // name: the text engine finds a font's face by it without comparing text.
    const void* NameKey() const { return FName; }
    // An empty name is ignored; a name no installed face has falls back to a sans face.
    void SetName(const std::string& Value);
    // Points, derived from Height: -Height * 72 / 96, rounded.
    int Size() const;
    void SetSize(int Value);
    // Pixels: negative for the em height (what Size sets), positive for the
    // line height (ascent + descent); 0 asks for the default size. Kept
    // within -MaxHeight..MaxHeight (a value beyond is taken as the bound),
    // and Size within the points of that height, so converting between the
    // two stays exact and keeps the sign.
    static constexpr int MaxHeight = 32767;
    static constexpr int MaxSize = MaxHeight * 72 / PixelsPerInch;
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    TColor Color() const { return FColor; }
    // The colour as a surface pixel, kept with it: each text drawn asks for it.
    uint32_t Pixel() const { return FPixel; }
    void SetColor(TColor Value)
    {
        if (Value != FColor)
            ChangeColor(Value);
    }
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);

    // From another TFont: copies every property, then fires OnChange once
    // when anything differed.
    void Assign(const TPersistent* Source) override;
    // The same from a font known as one (a control's font onto its canvas at every paint).
    void Assign(const TFont& Source);

    friend bool operator==(const TFont& A, const TFont& B)
    {
        return A.FName == B.FName && A.FHeight == B.FHeight && A.FColor == B.FColor && A.FStyle == B.FStyle;
    }

private:
    void ChangeColor(TColor Value);

    // The one shared copy of each name used (never freed: there are few).
    static const std::string* InternedName(const std::string& Name);
    static const std::string* DefaultName();

    const std::string* FName = DefaultName();
    int FHeight = -11;   // 8 points
    TColor FColor = clWindowText;
    uint32_t FPixel = ColorToPixel(clWindowText);
    TFontStyles FStyle;
};

}   // namespace vcl
