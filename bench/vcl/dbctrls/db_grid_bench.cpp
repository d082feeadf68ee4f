// The grid on a SQLite table of 1 000 000 orders (made once per run in a
// temporary folder), on a shown headless form in the fixed test font:
//  - opening: the table opened, the grid bound to it and painted, on the
//    session's open connection and on a database opened anew;
//  - a page-down step: Page Down pressed on the focused grid and the grid
//    painted, in a grid 400 pixels wide and 209 pixels high (10 rows), and
//    in one 209 rows high, beside a step of the table alone (MoveBy a page,
//    no grid) for reference;
//  - scrolling the whole table by Page Down, with the resident memory's
//    growth above what it was once the grid was open (sampled), and the
//    peak above what it was after the first 100 000 rows (the kernel's
//    high-water mark, reset then).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench/support/resident_memory.h"
#include "bench/support/sample_orders.h"
#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/data/data_link.h"
#include "vcl/data/data_link_message.h"
#include "vcl/data/data_source.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"
#include "vcl/dbctrls/db_grid.h"
#include "vcl/dbctrls/dbctrls_classes.h"
#include "vcl/graphics/font_engine.h"

using namespace vcl;

namespace {

constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int Rows = 1000000;

const std::string& Database()
{
    static const std::string path = [] {
        std::string file = bench::TemporaryFolder() + "/orders.db";
        bench::MakeSampleOrders(file, Rows);
        return file;
    }();
    return path;
}

// A shown form with an open table of the orders and a grid on it, focused.
struct TGridForm {
    explicit TGridForm(int GridHeight)
    {
        UseFixedFontFile(FontFile);
        RegisterDBControlsClasses();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 420, GridHeight + 20);
        Form->Show();
        Table = new TTable(Form.get());
        Table->SetDatabaseName(Database());
        Table->SetTableName("orders");
        Table->Open();
        auto* source = new TDataSource(Form.get());
        source->SetDataSet(Table);
        Grid = new TDBGrid(Form.get());
        Grid->SetBounds(10, 10, 400, GridHeight);
        Grid->SetParent(Form.get());
        Grid->SetDataSource(source);
        Grid->SetFocus();
        Application()->ProcessMessages();
    }

    std::unique_ptr<TForm> Form;
    TTable* Table = nullptr;
    TDBGrid* Grid = nullptr;
};

void BM_GridOpenOnMillionRows(benchmark::State& State)
{
    UseFixedFontFile(FontFile);
    RegisterDBControlsClasses();
    Database();
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 420, 229);
    form->Show();
    for (auto _ : State) {
        auto* table = new TTable(form.get());
        table->SetDatabaseName(Database());
        table->SetTableName("orders");
        table->Open();
        auto* source = new TDataSource(form.get());
        source->SetDataSet(table);
        auto* grid = new TDBGrid(form.get());
        grid->SetBounds(10, 10, 400, 209);
        grid->SetParent(form.get());
        grid->SetDataSource(source);
        Application()->ProcessMessages();
        State.PauseTiming();
        delete grid;
        delete source;
        delete table;
        if (State.range(0) == 1)
            Session().CloseDatabases();
        Application()->ProcessMessages();
        State.ResumeTiming();
    }
    State.SetLabel(State.range(0) == 1 ? "400 x 209 px grid, the database opened each time"
                                       : "400 x 209 px grid, the session's connection kept");
}
BENCHMARK(BM_GridOpenOnMillionRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arg 0: 209 pixels high; arg 1: 209 rows high.
void BM_GridPageDown(benchmark::State& State)
{
    const int rowHeight = FontEngine().Metrics(TFont()).LineHeight() + 4;
    const int height = State.range(0) == 0 ? 209 : rowHeight * 210 + 2 * TDBGrid::BorderWidth;
    TGridForm view(height);
    for (auto _ : State) {
        Application()->PressKey(VK_NEXT);
        Application()->ProcessMessages();
        if (view.Table->Eof()) {
            State.PauseTiming();
            view.Table->First();
            Application()->ProcessMessages();
            State.ResumeTiming();
        }
    }
    State.SetLabel(std::to_string(400) + " x " + std::to_string(height) + " px, " +
                   std::to_string(view.Grid->VisibleRowCount()) + " rows");
}
BENCHMARK(BM_GridPageDown)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The reference: the same steps through the table alone, nothing painted.
void BM_TablePageStep(benchmark::State& State)
{
    TTable table(nullptr);
    table.SetDatabaseName(Database());
    table.SetTableName("orders");
    table.Open();
    for (auto _ : State) {
        table.MoveBy(10);
        if (table.Eof()) {
            State.PauseTiming();
            table.First();
            State.ResumeTiming();
        }
    }
    State.SetLabel("10 records a step");
}
BENCHMARK(BM_TablePageStep)->Unit(benchmark::kMicrosecond);

// A million distinct numbers and notes pass by, and dates that come back
// only 9000 rows later: the font engine keeps none of them (it keeps a text
// that comes back soon), so growth_from_open_kb, run alone, is the grid's,
// the data set's and the database's. The peak after the first 100 000 rows
// is the same without what warming up costs. Arg 1 holds the engine's
// caches of shaped texts small (64), for the same figures without them.
void BM_GridScrollWholeTable(benchmark::State& State)
{
    constexpr int WarmRows = 100000;
    const TFontCacheLimits defaults;
    if (State.range(0) == 1)
        FontEngine().SetCacheLimits({defaults.Sizes, defaults.GlyphBytes, 64, size_t{64} << 10});
    long coldGrowth = 0, warmGrowth = 0;
    int steps = 0;
    for (auto _ : State) {
        TGridForm view(209);
        const long open = bench::ResidentKilobytes();
        long sampled = open, warm = open;
        bool warmed = false, peakReset = false;
        steps = 0;
        while (!view.Table->Eof()) {
            Application()->PressKey(VK_NEXT);
            Application()->ProcessMessages();
            if (++steps % 1024 == 0)
                sampled = std::max(sampled, bench::ResidentKilobytes());
            if (!warmed && view.Table->FieldByName("id")->AsInteger() >= WarmRows) {
                warmed = true;
                warm = bench::ResidentKilobytes();
                peakReset = bench::ResetPeakResident();
            }
        }
        const long end = bench::ResidentKilobytes();
        coldGrowth = std::max(coldGrowth, std::max(sampled, end) - open);
        const long warmPeak = peakReset ? bench::PeakResidentKilobytes() : std::max(sampled, end);
        warmGrowth = std::max(warmGrowth, warmPeak - warm);
        if (view.Table->FieldByName("id")->AsInteger() != Rows)
            State.SkipWithError("the scroll did not reach the last order");
    }
    State.counters["steps"] = steps;
    State.counters["growth_from_open_kb"] = static_cast<double>(coldGrowth);
    State.counters["peak_growth_after_warm_kb"] = static_cast<double>(warmGrowth);
    State.SetLabel(State.range(0) == 1 ? "400 x 209 px grid, to the end, small text caches"
                                       : "400 x 209 px grid, Page Down to the end");
    FontEngine().SetCacheLimits(defaults);
}
BENCHMARK(BM_GridScrollWholeTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}   // namespace
