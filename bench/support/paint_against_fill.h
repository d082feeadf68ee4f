#pragma once
// A paint timed against what the machine can do at best in the same run:
// one solid fill of a buffer of the painted area (memset speed: the C
// library's wide fill). Both timings are the thread's processor time, taken
// alternately in each iteration over a batch, so that neither a shared
// machine's preemption nor the clock's own cost (a system call) moves them.
// The counters:
//   repaint_us, fill_us  the means of one paint and one fill
//   x_fill               the fastest paint over the fastest fill, which a
//                        busy machine moves least; x_fill_mean the same of the means
//   writes_per_pixel     pixels the paint stored per pixel of the area
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "bench/support/fill_reference.h"
#include "vcl/graphics/pixel_stores.h"

namespace bench {

inline double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Paint() paints Area pixels once.
template <class TPaint>
void PaintAgainstFill(benchmark::State& State, size_t Area, const TPaint& Paint)
{
    TFillReference reference;
    double paintSeconds = 0, fillSeconds = 0, fastestPaint = 1e9, fastestFill = 1e9;
    uint64_t written = 0;
    uint32_t pixel = 0xFF102030u;
    constexpr int Batch = 8;
    for (auto _ : State) {
        const uint64_t writesBefore = vcl::TPixelWrites::Count;
        const double start = ThreadSeconds();
        for (int i = 0; i < Batch; ++i)
            Paint();
        const double painted = ThreadSeconds();
        written += (vcl::TPixelWrites::Count - writesBefore) / Batch;   // before the fills, which count too
        for (int i = 0; i < Batch; ++i)
            reference.Fill(Area, ++pixel);
        const double filled = ThreadSeconds();
        paintSeconds += (painted - start) / Batch;
        fillSeconds += (filled - painted) / Batch;
        fastestPaint = std::min(fastestPaint, (painted - start) / Batch);
        fastestFill = std::min(fastestFill, (filled - painted) / Batch);
    }
    const double iterations = static_cast<double>(State.iterations());
    State.counters["repaint_us"] = paintSeconds / iterations * 1e6;
    State.counters["fill_us"] = fillSeconds / iterations * 1e6;
    State.counters["x_fill"] = fastestPaint / fastestFill;
    State.counters["x_fill_mean"] = paintSeconds / fillSeconds;
    State.counters["writes_per_pixel"] = static_cast<double>(written) / iterations / static_cast<double>(Area);
}

}   // namespace bench
