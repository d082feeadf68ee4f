#pragma once
// The text engine behind TCanvas: fontconfig picks a font file for a name
// and style, HarfBuzz shapes the text on it (kerning, ligatures, joined
// scripts, marks), ICU orders right-to-left runs, FreeType renders the
// glyphs antialiased. A character the file lacks is drawn from the file
// fontconfig proposes for it. Everything is cached:
//   name + style        -> file            (one fontconfig lookup per pair)
//   character           -> fallback file   (one lookup per character the file lacks)
//   file + pixel size   -> FreeType size and line metrics (least recently used kept)
//   size + text         -> shaped glyphs and positions    (least recently used kept,
//                                                         once a text comes again)
//   size + glyph        -> coverage bitmap (least recently used kept, within a byte budget)
//   font + colours + text -> the text's ink blended over a solid colour (TextInk,
//                                                         once a text comes again)
// Plain text (printable ASCII that a face only kerns, plain_text.h) is laid
// out from cached advances and pair kernings instead of shaped whole, to the
// same positions. Measuring and drawing read the same shaped line, so they
// agree to the pixel. One engine serves the process (FontEngine()); it is used from the
// user-interface thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/graphics/device_context.h"
#include "vcl/graphics/font.h"
#include "vcl/graphics/types.h"

namespace vcl {

// The line metrics of a font at one size, in pixels.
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
    int FallbackLookups = 0;   // fontconfig asked for a character's face
    int LinesShaped = 0;       // texts laid out, by HarfBuzz or as plain text (cache misses)
    int SizesEvicted = 0;
    int GlyphsEvicted = 0;
    int CachedSizes = 0;           // now
    size_t CachedGlyphBytes = 0;   // coverage held now
    size_t CachedLineBytes = 0;    // shaped texts held now
};

// How much the caches keep; the defaults hold a desktop's fonts and text
// with room to spare, and bound what a stray huge font can cost.
struct TFontCacheLimits {
    int Sizes = 64;                         // sized faces, over every file
    size_t GlyphBytes = size_t{48} << 20;   // coverage bitmaps
    int LinesPerSize = 1024;                // shaped texts of each size
    size_t LineBytes = size_t{8} << 20;     // shaped texts, over every size
};

// A line of text blended over an opaque background colour (TextInk).
struct TTextInk {
    int LineWidth = 0, LineHeight = 0;   // the line box, as TextWidth and the metrics give it
    // The box every glyph and bar touches, from the line box's top-left
    // corner, and its pixels row by row.
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;
    uint32_t Background = 0;
};

// Matches, shapes, orders and renders text for every canvas, with bounded caches.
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
    // The box every glyph and bar of Text touches, from its line box's
    // top-left corner (empty for a blank text): the same whether or not an
    // ink of the text is kept.
    TRect InkBox(const TFont& Font, std::string_view Text);
    // Where a caret stands before the character at each byte of Text, as
    // drawn: Text.size() + 1 values, the last for the end of the text; a
    // byte inside a character has the value of the character's start. In
    // right-to-left runs the caret before a character is at its right edge;
    // the characters of a ligature share its width evenly.
    std::vector<int> CaretPositions(const TFont& Font, std::string_view Text);
    // Draws UTF-8 Text with its line box's top-left corner at Origin
    // (surface coordinates), blending the glyphs in the font colour over the
    // surface; only pixels inside Clip change. Underline and strike-out are
    // drawn as bars across the text's width.
    void DrawText(TPixelSurface& Surface, const TRect& Clip, TPoint Origin, const TFont& Font, std::string_view Text);
    // The ink of Text over Background (an opaque pixel): the text as
    // DrawText draws it over a surface of that colour, blended once and
    // kept, so that drawing the same text in the same colours again copies
    // rows (the canvas's TextRect on a solid brush). nullptr where no ink is
    // kept: a text's first showing (the ink is made when it comes again), a
    // long text, a background not opaque, a huge ink. Valid until the next
    // call of the engine.
    const TTextInk* TextInk(const TFont& Font, std::string_view Text, uint32_t Background);

    const TFontEngineStats& Stats() const;
    void SetCacheLimits(const TFontCacheLimits& Limits);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// The process's engine, created on first use and freed at exit.
TFontEngine& FontEngine();

void UseFixedFontFile(const std::string& Path);
void UseSystemFonts();

}   // namespace vcl
