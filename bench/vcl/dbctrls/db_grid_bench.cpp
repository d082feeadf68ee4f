// The grid on a SQLite table of 1 000 000 orders (made once per run in a
// temporary folder), on a shown headless form in the fixed test font:
//  - opening: the table opened, the grid bound to it and painted;
//  - a page-down step: Page Down pressed on the focused grid and the grid
//    painted, in a grid 400 pixels wide and 209 pixels high (10 rows), and
//    in one 209 rows high, beside a step of the table alone (MoveBy a page,
//    no grid) for reference;
//  - scrolling the whole table by Page Down, with the resident memory's
//    peak above what it was once the grid was open (peak_growth_kb: the
//    kernel's high-water mark, reset after the open).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/sample_orders.h"
#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/data/data_link.h"
#include "vcl/data/data_link_message.h"
#include "vcl/data/data_source.h"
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

// The kernel's peak resident set of this process, in kilobytes.
long PeakResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

long ResidentKilobytes()
{
    long pages = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Makes the kernel's peak start again from the present resident set.
bool ResetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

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
        Application()->ProcessMessages();
        State.ResumeTiming();
    }
    State.SetLabel("400 x 209 px grid");
}
BENCHMARK(BM_GridOpenOnMillionRows)->Unit(benchmark::kMillisecond);

// Arg 0: 209 pixels high; arg 1: 209 rows high.
void BM_GridPageDown(benchmark::State& State)
{
    const int rowHeight = FontEngine().Metrics(TFont()).LineHeight() + 4;
    const int height = State.range(0) == 0 ? 209 : rowHeight * 210;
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

void BM_GridScrollWholeTable(benchmark::State& State)
{
    long growth = 0, sampledGrowth = 0;
    int steps = 0;
    for (auto _ : State) {
        TGridForm view(209);
        const long open = ResidentKilobytes();
        const bool peakReset = ResetPeakResident();
        long sampled = open;
        steps = 0;
        while (!view.Table->Eof()) {
            Application()->PressKey(VK_NEXT);
            Application()->ProcessMessages();
            if (++steps % 1024 == 0)
                sampled = std::max(sampled, ResidentKilobytes());
        }
        sampledGrowth = std::max(sampledGrowth, std::max(sampled, ResidentKilobytes()) - open);
        growth = peakReset ? std::max(growth, PeakResidentKilobytes() - open) : sampledGrowth;
        if (view.Table->FieldByName("id")->AsInteger() != Rows)
            State.SkipWithError("the scroll did not reach the last order");
    }
    State.counters["steps"] = steps;
    State.counters["peak_growth_kb"] = static_cast<double>(growth);
    State.counters["sampled_growth_kb"] = static_cast<double>(sampledGrowth);
    State.SetLabel("400 x 209 px grid, Page Down to the end");
}
BENCHMARK(BM_GridScrollWholeTable)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
