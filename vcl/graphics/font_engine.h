#pragma once
// The text engine behind TCanvas: fontconfig picks a font file for a name
// and style, FreeType renders its glyphs antialiased. Everything is cached:
//   name + style        -> file            (one fontconfig lookup per pair)
//   file + pixel size   -> FreeType size and line metrics
//   size + character    -> coverage bitmap and advance
// Kerning is not applied. One engine serves the process (FontEngine()); it
// is used from the user-interface thread only.
#include <memory>
#include <string>
#include <string_view>

#include "vcl/graphics/device_context.h"
#include "vcl/graphics/font.h"
#include "vcl/graphics/types.h"

namespace vcl {

struct TFontMetrics {
    int Ascent = 0;    // baseline below the top of the line box
    int Descent = 0;   // bottom of the line box below the baseline
    int LineHeight() const { return Ascent + Descent; }
};

// Work done so far, for tests and benchmarks that check the caches.
struct TFontEngineStats {
    int FontconfigLookups = 0;
    int FacesOpened = 0;
    int SizesCreated = 0;
    int GlyphsRendered = 0;
};

class TFontEngine {
public:
    TFontEngine();
    ~TFontEngine();
    TFontEngine(const TFontEngine&) = delete;
    TFontEngine& operator=(const TFontEngine&) = delete;

    // Every name and style maps to this one file (bold and italic are
    // synthesized), so that measurements repeat on every machine. Raises
    // EOutOfResources when FreeType cannot open the file.
    void UseFixedFontFile(const std::string& Path);
    // Back to fontconfig's choice for each name (the default).
    void UseSystemFonts();

    TFontMetrics Metrics(const TFont& Font);
    int TextWidth(const TFont& Font, std::string_view Text);
    // Draws UTF-8 Text with its line box's top-left corner at Origin
    // (surface coordinates), blending the glyphs in the font colour over the
    // surface; only pixels inside Clip change. Underline and strike-out are
    // drawn as bars across the text's width.
    void DrawText(TPixelSurface& Surface, const TRect& Clip, TPoint Origin, const TFont& Font,
                  std::string_view Text);

    const TFontEngineStats& Stats() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// The process's engine, created on first use and freed at exit.
TFontEngine& FontEngine();

void UseFixedFontFile(const std::string& Path);
void UseSystemFonts();

} // namespace vcl
