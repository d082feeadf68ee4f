// A memo's lines in bulk: a form file holding a memo of many lines read
// back, and the lines read one by one. Both grow linearly with the lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/widgets/memo.h"

using namespace vcl;

namespace {

constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The text of a form with one memo of Lines lines.
std::string MemoFormText(int Lines)
{
    UseFixedFontFile(FontFile);
    RegisterMemoClasses();
    TForm form(nullptr);
    form.SetName("Form1");
    auto* memo = new TMemo(&form);
    memo->SetName("Notes");
    memo->SetParent(&form);
    memo->Lines()->BeginUpdate();
    for (int i = 0; i < Lines; ++i)
        memo->Lines()->Add("Line " + std::to_string(i) + " of the notes");
    memo->Lines()->EndUpdate();
    return WriteComponentToText(&form);
}

void ReadMemoFormOfLines(benchmark::State& State)
{
    const int lines = static_cast<int>(State.range(0));
    const std::string text = MemoFormText(lines);
    for (auto _ : State) {
        TForm form(nullptr);
        ReadComponentInto(&form, text);
        benchmark::DoNotOptimize(form.ComponentCount());
    }
    State.SetItemsProcessed(State.iterations() * lines);
    State.SetLabel("items = lines");
}
BENCHMARK(ReadMemoFormOfLines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void ReadLinesOneByOne(benchmark::State& State)
{
    const int lines = static_cast<int>(State.range(0));
    TForm form(nullptr);
    ReadComponentInto(&form, MemoFormText(lines));
    auto* memo = dynamic_cast<TMemo*>(form.FindComponent("Notes"));
    for (auto _ : State) {
        size_t bytes = 0;
        for (int i = 0; i < memo->Lines()->Count(); ++i)
            bytes += memo->Lines()->Strings(i).size();
        benchmark::DoNotOptimize(bytes);
    }
    State.SetItemsProcessed(State.iterations() * lines);
}
BENCHMARK(ReadLinesOneByOne)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
