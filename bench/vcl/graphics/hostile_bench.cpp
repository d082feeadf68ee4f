// Drawing with coordinates far outside the surface costs what the visible
// part costs: each huge call is measured beside the same figure cut to the
// surface, so the two times can be compared as a ratio in one run.
#include <benchmark/benchmark.h>

#include <climits>

#include "vcl/graphics/bitmap.h"

namespace {

using namespace vcl;

constexpr int SurfaceWidth = 1000, SurfaceHeight = 800;

void FocusRect(benchmark::State& State, TRect R)
{
    TBitmap bitmap;
    bitmap.SetSize(SurfaceWidth, SurfaceHeight);
    for (auto _ : State)
        bitmap.Canvas()->DrawFocusRect(R);
}
BENCHMARK_CAPTURE(FocusRect, SurfaceSized, TRect{0, 0, SurfaceWidth, SurfaceHeight});
BENCHMARK_CAPTURE(FocusRect, TwoBillionWide, TRect{-1000000000, 10, 1000000000, 700});
BENCHMARK_CAPTURE(FocusRect, AllOfInt, TRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX});

void WidePenLine(benchmark::State& State, int Width, TPoint To)
{
    TBitmap bitmap;
    bitmap.SetSize(SurfaceWidth, SurfaceHeight);
    bitmap.Canvas()->Pen()->SetWidth(Width);
    for (auto _ : State) {
        bitmap.Canvas()->MoveTo(0, 0);
        bitmap.Canvas()->LineTo(To.X, To.Y);
    }
}
BENCHMARK_CAPTURE(WidePenLine, Width9Diagonal, 9, TPoint{SurfaceWidth, SurfaceHeight});
BENCHMARK_CAPTURE(WidePenLine, Width9ToIntMax, 9, TPoint{INT_MAX, INT_MAX});
BENCHMARK_CAPTURE(WidePenLine, WidthIntMax, INT_MAX, TPoint{SurfaceWidth, SurfaceHeight});

}   // namespace
