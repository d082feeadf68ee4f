// The lighted month grid under load: one full paint of a 209 x 209 grid
// showing May 2024, with 0, 31, 10 000 and 1 000 000 lighted days around
// it. The list is built once per size, outside the timed loop; the paint
// time should not grow with it.
//
// The composite calendar at 209 x 209 with 31 lighted days: a full paint
// (DateShow and every child), against one fill of a 209 x 209 buffer in
// the same run (paint_against_fill.h; goal: x_fill at most 6.5), one
// next-month arrow press with the repaint it causes, and a whole life
// (create, first paint, destroy). The grid alone with 31 days is the
// reference of the same run. Last, the trial
// layout a self-fitting calendar measures each font size with.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/paint_against_fill.h"
#include "cldr/controls/calendar_lighted.h"
#include "cldr/controls/full_calendar_ancestor.h"
#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/graphics/font_engine.h"

using namespace vcl;
using cldr::TButPanel;
using cldr::TCalendarLighted;
using cldr::TFullCalendarAncestor;

namespace {

constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct TGridForm {
    std::unique_ptr<TForm> Form;
    TCalendarLighted* Grid = nullptr;
};

// Count consecutive days, added in order, centred on the shown month.
TGridForm LightedGridForm(int Count)
{
    UseFixedFontFile(FontFile);
    TGridForm result;
    result.Form = std::make_unique<TForm>(nullptr);
    result.Form->SetBounds(0, 0, 220, 220);
    result.Grid = new TCalendarLighted(result.Form.get());
    result.Grid->SetBounds(4, 4, 209, 209);
    result.Grid->SetParent(result.Form.get());
    const TDateTime shown = EncodeDate(2024, 5, 1);
    result.Grid->SetCalendarDate(EncodeDate(2024, 5, 15));
    const TDateTime first = Count == 31 ? shown : shown - Count / 2;
    for (int i = 0; i < Count; ++i)
        result.Grid->AddDate(first + i);
    result.Form->Show();
    Application()->ProcessMessages();
    return result;
}

void PaintLightedGrid(benchmark::State& State)
{
    const TGridForm setup = LightedGridForm(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        setup.Grid->Invalidate();
        setup.Grid->Update();
    }
    State.counters["lighted"] = static_cast<double>(setup.Grid->CountDate());
}
BENCHMARK(PaintLightedGrid)
    ->MinWarmUpTime(0.2)
    ->Arg(0)
    ->Arg(31)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond);

// Building the list through AddDate, day after day: each call keeps it sorted.
void AddDatesInOrder(benchmark::State& State)
{
    const int count = static_cast<int>(State.range(0));
    for (auto _ : State) {
        TCalendarLighted grid(nullptr);
        for (int i = 0; i < count; ++i)
            grid.AddDate(10'000 + i);
        benchmark::DoNotOptimize(grid.CountDate());
    }
    State.SetItemsProcessed(State.iterations() * count);
}
BENCHMARK(AddDatesInOrder)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// ---- the composite calendar

struct TCompositeForm {
    std::unique_ptr<TForm> Form;
    TFullCalendarAncestor* Calendar = nullptr;
};

// A shown form with a 209 x 209 composite on May 2024, every day of it lighted.
TCompositeForm CompositeForm()
{
    UseFixedFontFile(FontFile);
    TCompositeForm result;
    result.Form = std::make_unique<TForm>(nullptr);
    result.Form->SetBounds(0, 0, 220, 220);
    result.Calendar = new TFullCalendarAncestor(result.Form.get());
    result.Calendar->SetParent(result.Form.get());
    result.Calendar->SetBounds(4, 4, 209, 209);
    result.Calendar->SetDate(EncodeDate(2024, 5, 15));
    for (int day = 1; day <= 31; ++day)
        result.Calendar->AddDate(EncodeDate(2024, 5, day));
    result.Form->Show();
    Application()->ProcessMessages();
    return result;
}

void PaintComposite(benchmark::State& State)
{
    const TCompositeForm setup = CompositeForm();
    bench::PaintAgainstFill(State, size_t{209} * 209, [&setup] {
        setup.Calendar->Invalidate();
        setup.Calendar->Update();
    });
    State.counters["lighted"] = static_cast<double>(setup.Calendar->CountDate());
}
BENCHMARK(PaintComposite)->MinWarmUpTime(0.2)->Unit(benchmark::kMicrosecond);

// A press and release on the next-month arrow, then the paint of what it changed.
void NextMonthArrowStep(benchmark::State& State)
{
    const TCompositeForm setup = CompositeForm();
    TButPanel* arrow = setup.Calendar->NextMonthBtn();
    const int x = arrow->Width() / 2, y = arrow->Height() / 2;
    int steps = 0;
    for (auto _ : State) {
        Application()->Click(arrow, x, y);
        Application()->ProcessMessages();
        if (++steps == 1200) {   // a hundred years on: back to the start, untimed
            State.PauseTiming();
            setup.Calendar->SetDate(EncodeDate(2024, 5, 15));
            Application()->ProcessMessages();
            steps = 0;
            State.ResumeTiming();
        }
    }
}
BENCHMARK(NextMonthArrowStep)->MinWarmUpTime(0.2)->Unit(benchmark::kMicrosecond);

// A composite made on a shown form, painted once and freed.
void CreatePaintDestroyComposite(benchmark::State& State)
{
    UseFixedFontFile(FontFile);
    TForm form(nullptr);
    form.SetBounds(0, 0, 220, 220);
    form.Show();
    Application()->ProcessMessages();
    for (auto _ : State) {
        auto* calendar = new TFullCalendarAncestor(&form);
        calendar->SetParent(&form);
        calendar->SetBounds(4, 4, 209, 209);
        Application()->ProcessMessages();
        delete calendar;
        Application()->ProcessMessages();
    }
}
BENCHMARK(CreatePaintDestroyComposite)->MinWarmUpTime(0.2)->Unit(benchmark::kMicrosecond);

// The measuring a self-fitting calendar does per font size: a composite
// with no parent (so no windows), the font set, laid out, its height read, freed.
void TrialLayoutComposite(benchmark::State& State)
{
    UseFixedFontFile(FontFile);
    TFullCalendarAncestor owner(nullptr);
    int size = 6;
    for (auto _ : State) {
        auto* trial = new TFullCalendarAncestor(&owner);
        trial->SetVisible(false);
        trial->Font()->SetSize(size);
        trial->SetElems();
        benchmark::DoNotOptimize(trial->ElemsHeight());
        delete trial;
        size = size == 50 ? 6 : size + 1;
    }
}
BENCHMARK(TrialLayoutComposite)->MinWarmUpTime(0.2)->Unit(benchmark::kMicrosecond);

}   // namespace
