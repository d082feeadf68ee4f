// Live resizing of the self-fitting calendar: a person drags the window
// edge and the calendar refits at every step. One iteration is a whole drag,
// heights 150 to 800 in steps of 10; each step includes everything a step
// costs: the font search, the layout, the alignment to the form and the
// repaint of what changed. The counters (see resize_steps.h) give the median
// and the worst step over all the drags (goal: worst step under 2 ms) and
// each step against one fill of a buffer of the calendar's size
// (median_x_fill, goal: at most 2.5).
//
//   DragFormWithAlignedCalendar  the form resized, the calendar alClient in it
//   DragCalendarItself           SetBounds on the calendar (snaps at both ends)
//   DragFormWithComposite        reference: the same drag with the composite,
//                                which lays out but fits no font
//   SearchWithoutRememberedTrials  what one search costs when every size must
//                                be measured on a trial (the first search of a
//                                font in a process)
#include <benchmark/benchmark.h>

#include "bench/support/resize_steps.h"
#include "cldr/controls/full_calendar_light.h"
#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/graphics/font_engine.h"

using namespace vcl;
using bench::DragRepeatedly;
using bench::FirstHeight;
using cldr::TFullCalendarAncestor;
using cldr::TFullCalendarLight;

namespace {

constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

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
    DragRepeatedly(State, [&form](int Height) {
        form.SetBounds(0, 0, 420, Height);
        return TSize{420, Height};
    });
}

void DragFormWithAlignedCalendar(benchmark::State& State)
{
    DragForm<TFullCalendarLight>(State);
}
BENCHMARK(DragFormWithAlignedCalendar)->Unit(benchmark::kMillisecond);

void DragFormWithComposite(benchmark::State& State)
{
    DragForm<TFullCalendarAncestor>(State);
}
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
    DragRepeatedly(State, [calendar](int Height) {
        calendar->SetBounds(4, 4, 420, Height);
        return TSize{420, Height};
    });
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

}   // namespace
