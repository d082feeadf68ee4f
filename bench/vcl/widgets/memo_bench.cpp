// A memo's lines in bulk: a form file holding a memo of many lines read
// back, and the lines read one by one. Both grow linearly with the lines.
// A memo edited as a person and a log use it: a line added to a memo of
// 1 000 and of 40 000 lines (the two should cost the same), a character
// typed in the middle of a line of 1 MB (wrapped and not, beside one of
// 1 KB), and the heap's
// peak over a paste of 10 MB and 100 Backspaces, undo kept.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/controls/application.h"
#include "vcl/controls/text_input.h"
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

// A shown form holding one focused memo of 300 x 200 pixels.
std::unique_ptr<TForm> MemoForm(TMemo*& Memo, bool WordWrap)
{
    UseFixedFontFile(FontFile);
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 320, 220);
    Memo = new TMemo(form.get());
    Memo->SetBounds(10, 10, 300, 200);
    Memo->SetWordWrap(WordWrap);
    Memo->SetParent(form.get());
    form->Show();
    Memo->SetFocus();
    Application()->ProcessMessages();
    return form;
}

// A line added at the end in code and painted, as a log adds one; the line
// is taken away again outside the measure, so every add meets the same memo.
void AddLineToMemoOfLines(benchmark::State& State)
{
    TMemo* memo = nullptr;
    auto form = MemoForm(memo, true);
    memo->Lines()->BeginUpdate();
    for (int i = 0; i < State.range(0); ++i)
        memo->Lines()->Add("Line " + std::to_string(i) + " of the log, with a few words more to it");
    memo->Lines()->EndUpdate();
    Application()->ProcessMessages();
    for (auto _ : State) {
        memo->Lines()->Add("MediumCalendar shows 16 May 2024");
        Application()->ProcessMessages();
        State.PauseTiming();
        memo->Lines()->Delete(memo->Lines()->Count() - 1);
        State.ResumeTiming();
    }
}
BENCHMARK(AddLineToMemoOfLines)->Arg(1000)->Arg(40000)->Unit(benchmark::kMicrosecond);

// One character typed in the middle of a line of words, and painted: in a
// line of 1 MB, and for reference in one of 1 KB; wrapped (1) and not (0).
void TypeInTheMiddleOfALine(benchmark::State& State)
{
    TMemo* memo = nullptr;
    auto form = MemoForm(memo, State.range(1) != 0);
    std::string line;
    while (line.size() < static_cast<size_t>(State.range(0)))
        line += "lorem ipsum dolor sit amet ";
    memo->SetText(line);
    memo->SetSelStart(static_cast<int>(line.size() / 2));
    Application()->ProcessMessages();
    for (auto _ : State) {
        Application()->Type("x");
        Application()->ProcessMessages();
    }
    State.SetLabel(State.range(1) != 0 ? "WordWrap" : "no WordWrap");
}
BENCHMARK(TypeInTheMiddleOfALine)->ArgsProduct({{1 << 10, 1 << 20}, {0, 1}})->Unit(benchmark::kMillisecond);

// The heap in use, counted by the allocation functions below.
std::atomic<size_t> HeapInUse{0}, HeapPeak{0};

void PasteOf10MBAndHundredBackspaces(benchmark::State& State)
{
    std::string pasted;
    for (int i = 0; pasted.size() < (10u << 20); ++i)
        pasted += "Order " + std::to_string(i) + ", Dumont, ships 5/21/2024\n";
    for (auto _ : State) {
        TMemo* memo = nullptr;
        auto form = MemoForm(memo, true);
        SetClipboardText(pasted);
        const size_t before = HeapInUse.load();
        HeapPeak = before;
        memo->PasteFromClipboard();
        Application()->ProcessMessages();
        for (int i = 0; i < 100; ++i) {
            Application()->PressKey(VK_BACK);
            Application()->ProcessMessages();
        }
        State.counters["peak_MB"] = static_cast<double>(HeapPeak.load() - before) / (1 << 20);
        SetClipboardText({});
    }
}
BENCHMARK(PasteOf10MBAndHundredBackspaces)->Iterations(1)->Unit(benchmark::kMillisecond);

}   // namespace

// Every allocation of this program counted, for the peak above.
void* operator new(size_t Size)
{
    void* block = std::malloc(Size ? Size : 1);
    if (!block)
        throw std::bad_alloc();
    const size_t inUse = HeapInUse += malloc_usable_size(block);
    for (size_t peak = HeapPeak.load(); inUse > peak && !HeapPeak.compare_exchange_weak(peak, inUse);) {
    }
    return block;
}

void operator delete(void* Block) noexcept
{
    if (!Block)
        return;
    HeapInUse -= malloc_usable_size(Block);
    std::free(Block);
}

void operator delete(void* Block, size_t) noexcept
{
    operator delete(Block);
}
