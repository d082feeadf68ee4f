// Text speed: glyphs drawn per second from the glyph cache, and what a font
// costs when its face is cached against when it has to be looked up.
#include <benchmark/benchmark.h>

#include <string>

#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/font_engine.h"

namespace {

using namespace vcl;

const char* const TestFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string Line = "The quick brown fox jumps over 1234567890";   // 40 characters

void BM_TextOutLine(benchmark::State& State)
{
    UseFixedFontFile(TestFontFile);
    TBitmap bitmap;
    bitmap.SetSize(320, 20);
    TCanvas* canvas = bitmap.Canvas();
    canvas->TextOut(0, 2, Line);   // glyphs rendered once, then cached
    for (auto _ : State) {
        canvas->TextOut(0, 2, Line);
        benchmark::DoNotOptimize(bitmap.Surface().Pixels().data());
    }
    State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(Line.size()));
    State.SetLabel("items = glyphs");
}
BENCHMARK(BM_TextOutLine);

// A new TFont of a cached name and size, measuring a short text.
void BM_CachedFontMeasure(benchmark::State& State)
{
    UseSystemFonts();
    TCanvas warm;
    warm.Font()->SetName("DejaVu Sans");
    warm.Font()->SetSize(10);
    warm.TextWidth("Wednesday");
    const int lookups = FontEngine().Stats().FontconfigLookups;
    for (auto _ : State) {
        TCanvas canvas;
        canvas.Font()->SetName("DejaVu Sans");
        canvas.Font()->SetSize(10);
        benchmark::DoNotOptimize(canvas.TextWidth("Wednesday"));
    }
    if (FontEngine().Stats().FontconfigLookups != lookups)
        State.SkipWithError("the cached font was looked up again");
}
BENCHMARK(BM_CachedFontMeasure);

// A name not seen before: one fontconfig match (the file it finds is open already).
void BM_NewFontNameLookup(benchmark::State& State)
{
    UseSystemFonts();
    TFont warm;
    FontEngine().TextWidth(warm, "Wednesday");
    int serial = 0;
    for (auto _ : State) {
        TFont font;
        font.SetName("Benchmark Family " + std::to_string(serial++));
        font.SetSize(10);
        benchmark::DoNotOptimize(FontEngine().TextWidth(font, "Wednesday"));
    }
}
BENCHMARK(BM_NewFontNameLookup);

// The first text of a process: fontconfig's configuration, the match, the
// face, its size and the glyphs.
void BM_FirstUseOfAnEngine(benchmark::State& State)
{
    TFont font;
    font.SetName("DejaVu Sans");
    for (auto _ : State) {
        TFontEngine engine;
        benchmark::DoNotOptimize(engine.TextWidth(font, "Wednesday"));
    }
}
BENCHMARK(BM_FirstUseOfAnEngine)->Unit(benchmark::kMillisecond);

} // namespace
