// Live resizing of the self-fitting calendar: a person drags the window
// edge and the calendar refits at every step. One iteration is a whole drag,
// heights 150 to 800 in steps of 10; each step is timed alone and includes
// everything a step costs: the font search, the layout, the alignment to
// the form and the repaint of what changed. The counters give the median
// and the worst step over all the drags (goal: worst step under 2 ms), in
// the thread's processor time, so that a step the shared machine preempted
// counts what it cost and not how long it waited; worst_wall_ms gives the
// worst by the wall clock too. Each step is also set against one solid
// fill of a buffer of the calendar's size at that step, timed right after
// it (memset speed, what the machine does at best): median_x_fill and
// worst_x_fill give the step's time over the fill's (goal: at most 2.5);
// writes_per_pixel the pixels a step's painting stored per pixel of the
// calendar, over all steps.
//
//   DragFormWithAlignedCalendar  the form resized, the calendar alClient in it
//   DragCalendarItself           SetBounds on the calendar (snaps at both ends)
//   DragFormWithComposite        reference: the same drag with the composite,
//                                which lays out but fits no font
//   SearchWithoutRememberedTrials  what one search costs when every size must
//                                be measured on a trial (the first search of a
//                                font in a process)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "cldr/controls/full_calendar_light.h"
#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/graphics/pixel_blend.h"

using namespace vcl;
using cldr::TFullCalendarAncestor;
using cldr::TFullCalendarLight;

namespace {

constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int FirstHeight = 150, LastHeight = 800, Step = 10;

struct TStepTimes {
    std::vector<double> Ms;
    std::vector<double> Ratios;   // each step's time over the fill's
    double Written = 0, Area = 0;   // pixels stored by the steps' painting, pixels of the calendar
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

double ThreadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One solid fill of a Width x Height buffer, in milliseconds: the mean of
// a few, so that the clock's own cost (a system call) stays out of it.
double FillMs(TPixelSurface& Buffer, int Width, int Height)
{
    constexpr int Fills = 4;
    Buffer.Reshape(Width, Height);
    const double start = ThreadMs();
    for (int i = 0; i < Fills; ++i) {
        FillPixels(Buffer.Pixels().data(), Buffer.Pixels().size(), 0xFF808080u + static_cast<uint32_t>(Height + i));
        benchmark::DoNotOptimize(Buffer.Pixels().data());
        benchmark::ClobberMemory();
    }
    return (ThreadMs() - start) / Fills;
}

// One drag from 150 to 800 of a calendar Width wide; Resize(height) makes
// one step, then the loop paints.
template <class TResize>
void Drag(TStepTimes& Times, int Width, const TResize& Resize)
{
    static TPixelSurface reference;
    using TClock = std::chrono::steady_clock;
    for (int height = FirstHeight; height <= LastHeight; height += Step) {
        const auto start = TClock::now();
        const uint64_t writesBefore = TPixelWrites::Count;
        const double cpuStart = ThreadMs();
        Resize(height);
        Application()->ProcessMessages();
        const double cpu = ThreadMs() - cpuStart;
        const std::chrono::duration<double, std::milli> wall = TClock::now() - start;
        Times.Add(height, cpu, wall.count());
        Times.Written += static_cast<double>(TPixelWrites::Count - writesBefore);
        Times.Area += static_cast<double>(Width) * height;
        Times.Ratios.push_back(cpu / FillMs(reference, Width, height));
    }
}

template <class TCalendar>
void DragForm(benchmark::State& State)
{
    UseFixedFontFile(FontFile);
    TForm form(nullptr);
    form.SetBounds(0, 0, 420, FirstHeight);
    auto* calendar = new TCalendar(&form);
    calendar->SetParent(&form);
    calendar->SetAlign(alClient);
    calendar->SetDate(EncodeDate(2024, 5, 15));
    for (int day = 1; day <= 31; day += 3)
        calendar->AddDate(EncodeDate(2024, 5, day));
    form.Show();
    Application()->ProcessMessages();
    const auto resize = [&form](int Height) { form.SetBounds(0, 0, 420, Height); };
    TStepTimes warmUp;
    Drag(warmUp, 420, resize);   // the first drag measures each size once; not counted
    TStepTimes times;
    for (auto _ : State)
        Drag(times, 420, resize);
    times.Report(State);
}

void DragFormWithAlignedCalendar(benchmark::State& State) { DragForm<TFullCalendarLight>(State); }
BENCHMARK(DragFormWithAlignedCalendar)->Unit(benchmark::kMillisecond);

void DragFormWithComposite(benchmark::State& State) { DragForm<TFullCalendarAncestor>(State); }
BENCHMARK(DragFormWithComposite)->Unit(benchmark::kMillisecond);

void DragCalendarItself(benchmark::State& State)
{
    UseFixedFontFile(FontFile);
    TForm form(nullptr);
    form.SetBounds(0, 0, 900, 1000);
    auto* calendar = new TFullCalendarLight(&form);
    calendar->SetParent(&form);
    calendar->SetBounds(4, 4, 420, FirstHeight);
    form.Show();
    Application()->ProcessMessages();
    const auto resize = [calendar](int Height) { calendar->SetBounds(4, 4, 420, Height); };
    TStepTimes warmUp;
    Drag(warmUp, 420, resize);
    TStepTimes times;
    for (auto _ : State)
        Drag(times, 420, resize);
    times.Report(State);
}
BENCHMARK(DragCalendarItself)->Unit(benchmark::kMillisecond);

// Every size of the search measured on a trial, as the first search of a font does.
void SearchWithoutRememberedTrials(benchmark::State& State)
{
    UseFixedFontFile(FontFile);
    TFullCalendarLight calendar(nullptr);
    for (auto _ : State) {
        int sum = 0;
        for (int size = 6; size <= 51; ++size)
            sum += calendar.YSize(size);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(SearchWithoutRememberedTrials)->Unit(benchmark::kMillisecond);

} // namespace
