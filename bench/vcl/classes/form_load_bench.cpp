// Reading a form file of many components, and freeing what it made (also
// after a failed read): all must grow in step with the number of components. The cases run at
// several sizes; Google Benchmark fits the growth (the BigO line).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "vcl/classes/form_reader.h"
#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/widgets/widgets_classes.h"

using namespace vcl;

namespace {

// A form holding Count named panels: bare ones (some 18 bytes of text
// each), or as the writer stores them (bounds and tab order, some 90).
std::string PanelFormText(int Count, bool Bare)
{
    std::string text = "object Form1: TForm\n  Width = 800\n  Height = 600\n";
    for (int i = 1; i <= Count; ++i) {
        const std::string n = std::to_string(i);
        if (Bare) {
            text += "object P" + n + ": TPanel end\n";
            continue;
        }
        text += "  object Panel" + n + ": TPanel\n    Left = " + std::to_string(i % 700) +
                "\n    Top = " + std::to_string(i % 500) +
                "\n    Width = 20\n    Height = 10\n    TabOrder = " + std::to_string(i - 1) + "\n  end\n";
    }
    return text + "end\n";
}

void ReadAndFree(benchmark::State& State, bool Bare)
{
    RegisterWidgetsClasses();
    const int count = static_cast<int>(State.range(0));
    const std::string text = PanelFormText(count, Bare);
    for (auto _ : State) {
        auto form = ReadComponentFromText(text);
        benchmark::DoNotOptimize(form.get());
        form.reset();
        Application()->ProcessMessages();
    }
    State.SetComplexityN(count);
    State.counters["bytes"] = static_cast<double>(text.size());
    State.counters["per_panel"] = benchmark::Counter(static_cast<double>(count),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void ReadAndFreeBarePanels(benchmark::State& State)
{
    ReadAndFree(State, true);
}
BENCHMARK(ReadAndFreeBarePanels)->RangeMultiplier(4)->Range(625, 40000)->Unit(benchmark::kMillisecond)->Complexity();

void ReadAndFreeWrittenPanels(benchmark::State& State)
{
    ReadAndFree(State, false);
}
BENCHMARK(ReadAndFreeWrittenPanels)->RangeMultiplier(4)->Range(625, 40000)->Unit(benchmark::kMillisecond)->Complexity();

// A read into an existing form that fails at its last panel: what it made
// is freed again.
void ReadIntoAndAbandon(benchmark::State& State)
{
    RegisterWidgetsClasses();
    const int count = static_cast<int>(State.range(0));
    std::string text = PanelFormText(count, true);
    text.insert(text.size() - 4, "object Bad: TPanel Bogus = 1 end\n");
    TForm form(nullptr);
    for (auto _ : State) {
        try {
            ReadComponentInto(&form, text);
        } catch (const EReadError&) {
        }
        Application()->ProcessMessages();
    }
    State.SetComplexityN(count);
}
BENCHMARK(ReadIntoAndAbandon)->RangeMultiplier(4)->Range(625, 40000)->Unit(benchmark::kMillisecond)->Complexity();

}   // namespace
