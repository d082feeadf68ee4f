// The window layer under load: repainting a full form of captioned panels,
// and routing a click through nested windows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/widgets/panel.h"

using namespace vcl;

namespace {

constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// An 800 x 600 form holding a 10 x 10 grid of 80 x 60 panels with captions.
std::unique_ptr<TForm> PanelForm()
{
    UseFixedFontFile(FontFile);
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 800, 600);
    for (int i = 0; i < 100; ++i) {
        auto* panel = new TPanel(form.get());
        panel->SetBounds((i % 10) * 80, (i / 10) * 60, 80, 60);
        panel->SetCaption("Panel " + std::to_string(i + 1));
        panel->SetParent(form.get());
    }
    form->Show();
    Application()->ProcessMessages();
    return form;
}

void FullRepaintOf100Panels(benchmark::State& State)
{
    auto form = PanelForm();
    for (auto _ : State) {
        form->Invalidate();
        form->Update();
    }
    State.SetItemsProcessed(State.iterations() * 100);   // panels painted
}
BENCHMARK(FullRepaintOf100Panels)->Unit(benchmark::kMillisecond);

// Press and release on the innermost of eight nested panels (every second
// press comes as a double click: the clock runs on between them).
void ClickThroughNestedWindows(benchmark::State& State)
{
    auto form = PanelForm();
    TWinControl* parent = form.get();
    TPanel* inner = nullptr;
    for (int depth = 0; depth < 8; ++depth) {
        inner = new TPanel(form.get());
        inner->SetBounds(2, 2, 300 - depth * 10, 300 - depth * 10);
        inner->SetParent(parent);
        parent = inner;
    }
    int clicks = 0;
    inner->SetOnClick([&](TObject*) { ++clicks; });
    for (auto _ : State) {
        Application()->Click(inner, 5, 5);
        Application()->ProcessMessages();
    }
    benchmark::DoNotOptimize(clicks);
}
BENCHMARK(ClickThroughNestedWindows)->Unit(benchmark::kMicrosecond);

}   // namespace
