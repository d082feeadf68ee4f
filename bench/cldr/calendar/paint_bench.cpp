// A month view painted in full, against one solid fill of a buffer of the
// form's size in the same run (paint_against_fill.h).
// The view is a form holding a header panel with two arrow panels (left and
// right, each with its glyph) above the lighted grid, 31 days lit.
//
//   FullRepaintOfMonthView/N  the form N x N invalidated and painted, its
//                             children with it (goals: x_fill at most 4.2
//                             at 209 and 1.6 at 800, writes_per_pixel at
//                             most 1.05)
//
//   ResizeSweepOfMonthView    the view dragged from 150 x 150 to 800 x 800
//                             in steps of 10, each step (the new layout and
//                             its repaint) against one fill of a buffer of
//                             the step's size (resize_steps.h; goal:
//                             median_x_fill at most 2.5)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench/support/paint_against_fill.h"
#include "bench/support/resize_steps.h"
#include "cldr/controls/but_panel.h"
#include "cldr/controls/calendar_lighted.h"
#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/widgets/panel.h"

using namespace vcl;
using cldr::TButPanel;
using cldr::TCalendarLighted;

namespace {

constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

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
    bench::PaintAgainstFill(State, static_cast<size_t>(size) * static_cast<size_t>(size), [&view] {
        view->Form->Invalidate();
        view->Form->Update();
    });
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

}   // namespace
