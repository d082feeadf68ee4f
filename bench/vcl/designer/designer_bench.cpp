// What one step of the designer's undo stack costs on a form of many
// components, against the form file work it is made of, measured in the
// same run: a change records the form's text (one write of the form), an
// undo or a redo reads the form again from a step's text (one read).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/controls/application.h"
#include "vcl/designer/form_designer.h"

using namespace vcl;

namespace {

// A designed form of Count panels, the first selected.
void MakeForm(TFormDesigner& Designer, int Count)
{
    Designer.NewForm(800, 600);
    for (int i = 0; i < Count; ++i)
        Designer.DropComponent(GetClass("TPanel"), (i * 8) % 700, (i * 8) % 500);
    Designer.Select(Designer.ComponentNamed("Panel1"));
}

void NudgeStep(benchmark::State& State)
{
    TFormDesigner designer;
    MakeForm(designer, static_cast<int>(State.range(0)));
    int step = 1;
    for (auto _ : State) {
        designer.NudgeSelection(step, 0, false);   // there and back: every change a new text
        step = -step;
    }
    State.SetComplexityN(State.range(0));
}
BENCHMARK(NudgeStep)->RangeMultiplier(10)->Range(10, 1000)->Unit(benchmark::kMicrosecond)->Complexity();

// The reference of a step: writing the form once.
void WriteForm(benchmark::State& State)
{
    TFormDesigner designer;
    MakeForm(designer, static_cast<int>(State.range(0)));
    for (auto _ : State)
        benchmark::DoNotOptimize(WriteComponentToText(designer.Form()));
    State.SetComplexityN(State.range(0));
}
BENCHMARK(WriteForm)->RangeMultiplier(10)->Range(10, 1000)->Unit(benchmark::kMicrosecond)->Complexity();

void UndoAndRedo(benchmark::State& State)
{
    TFormDesigner designer;
    MakeForm(designer, static_cast<int>(State.range(0)));
    designer.NudgeSelection(1, 0, false);
    for (auto _ : State) {
        designer.Undo();
        designer.Redo();
        Application()->ProcessMessages();   // the forms replaced are freed
    }
    State.SetComplexityN(State.range(0));
}
BENCHMARK(UndoAndRedo)->RangeMultiplier(10)->Range(10, 1000)->Unit(benchmark::kMicrosecond)->Complexity();

// The reference of an undo and a redo: reading the form twice.
void ReadFormTwice(benchmark::State& State)
{
    TFormDesigner designer;
    MakeForm(designer, static_cast<int>(State.range(0)));
    const std::string text = designer.FormText();
    for (auto _ : State) {
        for (int i = 0; i < 2; ++i) {
            auto form = ReadComponentFromText(text);
            benchmark::DoNotOptimize(form.get());
        }
        Application()->ProcessMessages();
    }
    State.SetComplexityN(State.range(0));
}
BENCHMARK(ReadFormTwice)->RangeMultiplier(10)->Range(10, 1000)->Unit(benchmark::kMicrosecond)->Complexity();

}   // namespace
