// The lighted month grid under load: one full paint of a 209 x 209 grid
// showing May 2024, with 0, 31, 10 000 and 1 000 000 lighted days around
// it. The list is built once per size, outside the timed loop; the paint
// time should not grow with it.
#include <benchmark/benchmark.h>

#include <memory>

#include "cldr/controls/calendar_lighted.h"
#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/graphics/font_engine.h"

using namespace vcl;
using cldr::TCalendarLighted;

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
BENCHMARK(PaintLightedGrid)->MinWarmUpTime(0.2)->Arg(0)->Arg(31)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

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

} // namespace
