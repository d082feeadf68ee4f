// Text speed: glyphs drawn per second from the caches (shaped lines and
// glyphs) for Latin, CJK (from the fallback face) and Arabic (joined, right
// to left) lines; what shaping costs for a line not seen before; and what a
// font costs when its face is cached against when it has to be looked up.
#include <benchmark/benchmark.h>

#include <string>

#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/graphics/text_runs.h"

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

int64_t CodePoints(const std::string& Text)
{
    int64_t count = 0;
    for (size_t pos = 0; pos < Text.size(); ++count)
        NextCodePoint(Text, pos);
    return count;
}

// A line of another script, drawn over and over as a grid's names are.
void TextOutScriptLine(benchmark::State& State, const std::string& Text)
{
    UseFixedFontFile(TestFontFile);
    TBitmap bitmap;
    bitmap.SetSize(480, 20);
    TCanvas* canvas = bitmap.Canvas();
    canvas->TextOut(0, 2, Text);
    for (auto _ : State) {
        canvas->TextOut(0, 2, Text);
        benchmark::DoNotOptimize(bitmap.Surface().Pixels().data());
    }
    State.SetItemsProcessed(State.iterations() * CodePoints(Text));
    State.SetLabel("items = characters");
}
BENCHMARK_CAPTURE(TextOutScriptLine, Cjk, std::string("一月 二月 三月 四月 五月 六月 七月 八月 九月 十月"));
BENCHMARK_CAPTURE(TextOutScriptLine, Arabic, std::string("يناير فبراير مارس أبريل مايو يونيو يوليو"));

// Lines never drawn before: each is itemized and shaped by HarfBuzz (the
// glyphs are cached already), as a text being typed is.
void ShapeNewLine(benchmark::State& State, const std::string& Text)
{
    UseFixedFontFile(TestFontFile);
    TFont font;
    FontEngine().TextWidth(font, Text);
    int serial = 0;
    for (auto _ : State)
        benchmark::DoNotOptimize(FontEngine().TextWidth(font, Text + std::to_string(serial++ % 100000)));
    State.SetItemsProcessed(State.iterations() * (CodePoints(Text) + 5));
    State.SetLabel("items = characters");
}
BENCHMARK_CAPTURE(ShapeNewLine, Latin, Line);
BENCHMARK_CAPTURE(ShapeNewLine, Cjk, std::string("一月 二月 三月 四月 五月 六月 七月 八月 九月 十月"));
BENCHMARK_CAPTURE(ShapeNewLine, Arabic, std::string("يناير فبراير مارس أبريل مايو يونيو يوليو"));

// Heights a form file may hold, most of them past the clamp, drawn at
// least once each: the caches stay within their limits (counters, bytes).
void BM_ManyHeightsStayBounded(benchmark::State& State)
{
    for (auto _ : State) {
        TFontEngine engine;
        engine.UseFixedFontFile(TestFontFile);
        TFont font;
        TPixelSurface surface(200, 60);
        for (int height = 1; height <= 20000; height += 40) {
            font.SetHeight(-height);
            engine.DrawText(surface, surface.Bounds(), {0, 0}, font, "Ag");
        }
        State.counters["sizes_kept"] = engine.Stats().CachedSizes;
        State.counters["glyph_MB_kept"] = static_cast<double>(engine.Stats().CachedGlyphBytes) / (1 << 20);
        State.counters["sizes_made"] = engine.Stats().SizesCreated;
    }
}
BENCHMARK(BM_ManyHeightsStayBounded)->Unit(benchmark::kMillisecond)->Iterations(1);

// 600 different CJK characters at 1000 pixels (a megabyte of coverage each):
// the glyph cache keeps its budget, dropping the least recently drawn.
void BM_HugeCjkGlyphsStayBounded(benchmark::State& State)
{
    for (auto _ : State) {
        TFontEngine engine;
        engine.UseFixedFontFile(TestFontFile);
        TFont font;
        font.SetHeight(-1000);
        TPixelSurface surface(64, 64);
        for (char32_t code = 0x4E00; code < 0x4E00 + 600; ++code) {
            const char text[] = {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                                 static_cast<char>(0x80 | (code & 0x3F)), 0};
            engine.DrawText(surface, surface.Bounds(), {0, 0}, font, text);
        }
        State.counters["glyph_MB_kept"] = static_cast<double>(engine.Stats().CachedGlyphBytes) / (1 << 20);
        State.counters["glyphs_evicted"] = engine.Stats().GlyphsEvicted;
    }
}
BENCHMARK(BM_HugeCjkGlyphsStayBounded)->Unit(benchmark::kMillisecond)->Iterations(1);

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

}   // namespace
