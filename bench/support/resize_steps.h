#pragma once
// Live resizing timed a step at a time: a person drags a window edge
// through heights 150 to 800 in steps of 10, and each step (the size change
// and the repaint of what changed) is timed alone in the thread's processor
// time, so that a step the shared machine preempted counts what it cost and
// not how long it waited. Each step is set against one solid fill of a
// buffer of the step's painted area, timed right after it (memset speed,
// what the machine does at best). The counters:
//   median_step_ms, worst_step_ms, worst_at_height, worst_wall_ms, steps
//   median_x_fill, worst_x_fill  a step's time over its fill's
//   writes_per_pixel             pixels the steps' painting stored per pixel
//                                of the painted area, over all steps
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "bench/support/fill_reference.h"
#include "vcl/controls/application.h"
#include "vcl/graphics/pixel_stores.h"

namespace bench {

constexpr int FirstHeight = 150, LastHeight = 800, HeightStep = 10;

inline double ThreadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One solid fill of a Width x Height buffer, in milliseconds: the mean of
// a few, so that the clock's own cost (a system call) stays out of it.
inline double FillMs(TFillReference& Reference, int Width, int Height)
{
    constexpr int Fills = 4;
    const size_t count = static_cast<size_t>(Width) * static_cast<size_t>(Height);
    const double start = ThreadMs();
    for (int i = 0; i < Fills; ++i)
        Reference.Fill(count, 0xFF808080u + static_cast<uint32_t>(Height + i));
    return (ThreadMs() - start) / Fills;
}

struct TStepTimes {
    std::vector<double> Ms;
    std::vector<double> Ratios;     // each step's time over the fill's
    double Written = 0, Area = 0;   // pixels stored by the steps' painting, pixels painted over
    int WorstHeight = 0;
    double Worst = 0;
    double WorstWall = 0;

    void Add(int Height, double Milliseconds, double WallMilliseconds)
    {
        Ms.push_back(Milliseconds);
        WorstWall = std::max(WorstWall, WallMilliseconds);
        if (Milliseconds > Worst) {
            Worst = Milliseconds;
            WorstHeight = Height;
        }
    }
    void Report(benchmark::State& State)
    {
        std::nth_element(Ms.begin(), Ms.begin() + static_cast<std::ptrdiff_t>(Ms.size() / 2), Ms.end());
        State.counters["median_step_ms"] = Ms[Ms.size() / 2];
        State.counters["worst_step_ms"] = Worst;
        State.counters["worst_at_height"] = WorstHeight;
        State.counters["worst_wall_ms"] = WorstWall;
        State.counters["steps"] = static_cast<double>(Ms.size());
        std::sort(Ratios.begin(), Ratios.end());
        State.counters["median_x_fill"] = Ratios[Ratios.size() / 2];
        State.counters["worst_x_fill"] = Ratios.back();
        State.counters["writes_per_pixel"] = Written / Area;
    }
};

// One drag from FirstHeight to LastHeight: Resize(height) makes one step
// and gives the size of the area that step repaints; then the loop paints.
template <class TResize>
void Drag(TStepTimes& Times, const TResize& Resize)
{
    static TFillReference reference;
    using TClock = std::chrono::steady_clock;
    for (int height = FirstHeight; height <= LastHeight; height += HeightStep) {
        const auto start = TClock::now();
        const uint64_t writesBefore = vcl::TPixelWrites::Count;
        const double cpuStart = ThreadMs();
        const vcl::TSize area = Resize(height);
        vcl::Application()->ProcessMessages();
        const double cpu = ThreadMs() - cpuStart;
        const std::chrono::duration<double, std::milli> wall = TClock::now() - start;
        Times.Add(height, cpu, wall.count());
        Times.Written += static_cast<double>(vcl::TPixelWrites::Count - writesBefore);
        Times.Area += static_cast<double>(area.cx) * area.cy;
        Times.Ratios.push_back(cpu / FillMs(reference, area.cx, area.cy));
    }
}

// A drag to learn every size once (not counted), then the timed drags.
template <class TResize>
void DragRepeatedly(benchmark::State& State, const TResize& Resize)
{
    TStepTimes warmUp;
    Drag(warmUp, Resize);
    TStepTimes times;
    for (auto _ : State)
        Drag(times, Resize);
    times.Report(State);
}

}   // namespace bench
