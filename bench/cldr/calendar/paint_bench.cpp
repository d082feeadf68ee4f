// A month view painted in full, against what the machine can do at best in
// the same run: one solid fill of a buffer of the form's size (memset speed:
// the C library's wide fill).
// The view is a form holding a header panel with two arrow panels (left and
// right, each with its glyph) above the lighted grid, 31 days lit.
//
//   FullRepaintOfMonthView/N  the form N x N invalidated and painted, its
//                             children with it; counters:
//     x_fill            repaint time / fill time (goal: 2 at 800, 4 at 209),
//                       each the fastest of the run, which a busy machine
//                       moves least; x_fill_mean the same of the means
//     writes_per_pixel  pixels the drawing stored per pixel of the form
//                       (goal: at most 1.3)
// Both timings are the thread's processor time, taken alternately in each
// iteration, so that a shared machine's preemption moves neither.
//
//   ResizeSweepOfMonthView    the view dragged from 150 x 150 to 800 x 800
//                             in steps of 10, each step (the new layout and
//                             its repaint) against one fill of a buffer of
//                             the step's size (resize_steps.h; goal:
//                             median_x_fill at most 2.5)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "bench/support/resize_steps.h"
#include "cldr/controls/but_panel.h"
#include "cldr/controls/calendar_lighted.h"
#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/graphics/pixel_stores.h"
#include "vcl/widgets/panel.h"

using namespace vcl;
using cldr::TButPanel;
using cldr::TCalendarLighted;

namespace {

constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A triangle pointing left or right on the button face's colour.
void ArrowGlyph(TBitmap& Glyph, int Size, bool Left)
{
    Glyph.SetSize(Size, Size);
    TCanvas* canvas = Glyph.Canvas();
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect({0, 0, Size, Size});
    canvas->Brush()->SetColor(clBlack);
    canvas->Pen()->SetColor(clBlack);
    const int tip = Left ? 2 : Size - 3, back = Left ? Size - 3 : 2;
    const TPoint points[] = {{tip, Size / 2}, {back, 2}, {back, Size - 3}};
    canvas->Polygon(points);
}

struct TMonthView {
    std::unique_ptr<TForm> Form;
    TCalendarLighted* Grid = nullptr;
    TBitmap Left, Right;
};

std::unique_ptr<TMonthView> MonthView(int Size)
{
    UseFixedFontFile(FontFile);
    auto view = std::make_unique<TMonthView>();
    view->Form = std::make_unique<TForm>(nullptr);
    TForm* form = view->Form.get();
    form->SetBounds(0, 0, Size, Size);
    const int headerHeight = std::max(20, Size / 10);
    auto* header = new TPanel(form);
    header->SetHeight(headerHeight);
    header->SetAlign(alTop);
    header->SetCaption("May 2024");
    header->SetParent(form);
    ArrowGlyph(view->Left, headerHeight / 2, true);
    ArrowGlyph(view->Right, headerHeight / 2, false);
    for (TAlign align : {alLeft, alRight}) {
        auto* arrow = new TButPanel(form);
        arrow->SetWidth(headerHeight);
        arrow->SetAlign(align);
        arrow->SetGlyph(align == alLeft ? &view->Left : &view->Right);
        arrow->SetParent(header);
    }
    view->Grid = new TCalendarLighted(form);
    view->Grid->SetAlign(alClient);
    view->Grid->SetParent(form);
    view->Grid->SetCalendarDate(EncodeDate(2024, 5, 15));
    for (int day = 1; day <= 31; day += 2)
        view->Grid->AddDate(EncodeDate(2024, 5, day));
    form->Show();
    Application()->ProcessMessages();
    return view;
}

void FullRepaintOfMonthView(benchmark::State& State)
{
    const int size = static_cast<int>(State.range(0));
    const auto view = MonthView(size);
    bench::TFillReference reference;
    double paintSeconds = 0, fillSeconds = 0, fastestPaint = 1e9, fastestFill = 1e9;
    uint64_t written = 0;
    uint32_t pixel = 0xFF102030u;
    // Each timing spans a batch, so that the clock's own cost (a system call
    // for the thread's processor time) stays out of both.
    constexpr int Batch = 8;
    for (auto _ : State) {
        const uint64_t writesBefore = TPixelWrites::Count;
        const double start = ThreadSeconds();
        for (int i = 0; i < Batch; ++i) {
            view->Form->Invalidate();
            view->Form->Update();
        }
        const double painted = ThreadSeconds();
        written += (TPixelWrites::Count - writesBefore) / Batch;   // before the fills, which count too
        for (int i = 0; i < Batch; ++i) {
            reference.Fill(static_cast<size_t>(size) * size, ++pixel);
        }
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
    State.counters["writes_per_pixel"] = static_cast<double>(written) / iterations / (static_cast<double>(size) * size);
}
BENCHMARK(FullRepaintOfMonthView)->Arg(209)->Arg(800)->MinWarmUpTime(0.2)->Unit(benchmark::kMicrosecond);

void ResizeSweepOfMonthView(benchmark::State& State)
{
    const auto view = MonthView(bench::FirstHeight);
    TForm* form = view->Form.get();
    bench::DragRepeatedly(State, [form](int Size) {
        form->SetBounds(0, 0, Size, Size);
        return TSize{Size, Size};
    });
}
BENCHMARK(ResizeSweepOfMonthView)->Unit(benchmark::kMillisecond);

} // namespace
