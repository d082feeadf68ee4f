// The query-highlighted calendar stepping month by month with the next- or
// previous-month arrow, each step a press and release and the repaint it
// causes, over a lookup table of 1 000 000 orders (about 111 a day from
// 1 January 2000 on, indexed on the date; made once per run in a
// temporary folder):
//  - queried: a new calendar walks 120 months on, each month asked once;
//  - cached: a calendar that has seen the 120 months walks them again,
//    back and forth, each month replayed from its cache;
//  - reference: the self-fitting calendar without a database, the same steps.
// "step" is the time of one step (the 120 steps of an iteration divided).
// And one AutoRefresh look of a calendar at the unchanged table (its timer's
// tick: the database's data version read and found as it was), against the
// data version read alone and against the shown month's query that an
// unchanged version spares.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/support/sample_orders.h"
#include "cldr/db/dbq_full_calendar_light.h"
#include "cldr/db/package_classes.h"
#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/data/session.h"
#include "vcl/graphics/font_engine.h"

using namespace vcl;
using cldr::TButPanel;
using cldr::TDBQFullCalendarLight;
using cldr::TFullCalendarLight;

namespace {

constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int Months = 120;
constexpr int Rows = 1'000'000;

const std::string& Database()
{
    static const std::string path = [] {
        const std::string file = bench::TemporaryFolder() + "/orders.db";
        bench::MakeSampleOrders(file, Rows);
        return file;
    }();
    return path;
}

struct TSetup {
    std::unique_ptr<TForm> Form;
    TTable* Table = nullptr;
};

TSetup MakeForm()
{
    UseFixedFontFile(FontFile);
    cldr::RegisterPackageClasses();
    TSetup setup;
    setup.Form = std::make_unique<TForm>(nullptr);
    setup.Form->SetBounds(0, 0, 260, 260);
    setup.Table = new TTable(setup.Form.get());
    setup.Table->SetDatabaseName(Database());
    setup.Table->SetTableName("orders");
    setup.Table->Open();
    setup.Form->Show();
    return setup;
}

template <class C>
C* MakeCalendar(TSetup& Setup)
{
    auto* calendar = new C(Setup.Form.get());
    calendar->SetParent(Setup.Form.get());
    calendar->SetBounds(4, 4, 240, 240);
    if constexpr (std::is_same_v<C, TDBQFullCalendarLight>) {
        calendar->SetLookUpTable(Setup.Table);
        calendar->SetLookUpField("shipdate");
    }
    calendar->SetDate(EncodeDate(2000, 1, 15));
    Application()->ProcessMessages();
    return calendar;
}

void Step(TButPanel* Arrow)
{
    Application()->Click(Arrow, Arrow->Width() / 2, Arrow->Height() / 2);
    Application()->ProcessMessages();
}

void Walk(TFullCalendarLight* Calendar, bool Forward)
{
    TButPanel* arrow = Forward ? Calendar->NextMonthBtn() : Calendar->PrevMonthBtn();
    for (int i = 0; i < Months; ++i)
        Step(arrow);
}

void PerStep(benchmark::State& State)
{
    State.counters["step"] = benchmark::Counter(Months, benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

void QueriedMonthSteps(benchmark::State& State)
{
    TSetup setup = MakeForm();
    for (auto _ : State) {
        State.PauseTiming();
        auto* calendar = MakeCalendar<TDBQFullCalendarLight>(setup);
        State.ResumeTiming();
        Walk(calendar, true);
        State.PauseTiming();
        if (calendar->MonthCache().Count() != Months + 1)
            State.SkipWithError("a month was not queried");
        delete calendar;
        State.ResumeTiming();
    }
    PerStep(State);
}
BENCHMARK(QueriedMonthSteps)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void CachedMonthSteps(benchmark::State& State)
{
    TSetup setup = MakeForm();
    auto* calendar = MakeCalendar<TDBQFullCalendarLight>(setup);
    Walk(calendar, true);   // every month asked once, untimed
    bool forward = false;
    for (auto _ : State) {
        Walk(calendar, forward);
        forward = !forward;
    }
    if (calendar->MonthCache().Count() != Months + 1)
        State.SkipWithError("a month was queried twice or not at all");
    PerStep(State);
}
BENCHMARK(CachedMonthSteps)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void ReferenceMonthSteps(benchmark::State& State)
{
    TSetup setup = MakeForm();
    auto* calendar = MakeCalendar<TFullCalendarLight>(setup);
    bool forward = true;
    for (auto _ : State) {
        Walk(calendar, forward);
        forward = !forward;
    }
    PerStep(State);
}
BENCHMARK(ReferenceMonthSteps)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void AutoRefreshLookAtAnUnchangedTable(benchmark::State& State)
{
    TSetup setup = MakeForm();
    auto* calendar = MakeCalendar<TDBQFullCalendarLight>(setup);
    calendar->SetAutoRefresh(200);
    calendar->Refresh();   // the version is taken with the month's query
    int queries = 0;
    Session().Connection(Database())->SetTrace([&queries](const std::string& Sql) {
        queries += Sql.rfind("select distinct", 0) == 0;
    });
    TTimer* timer = calendar->RefreshTimer();
    for (auto _ : State)
        timer->OnTimer()(timer);
    Session().Connection(Database())->SetTrace(nullptr);
    if (queries != 0)
        State.SkipWithError("an unchanged table was queried");
}
BENCHMARK(AutoRefreshLookAtAnUnchangedTable)->Unit(benchmark::kMicrosecond);

void ReferenceDataVersion(benchmark::State& State)
{
    TSetup setup = MakeForm();
    const auto connection = Session().Connection(Database());
    for (auto _ : State)
        benchmark::DoNotOptimize(connection->DataVersion());
}
BENCHMARK(ReferenceDataVersion)->Unit(benchmark::kMicrosecond);

void ReferenceShownMonthQuery(benchmark::State& State)
{
    TSetup setup = MakeForm();
    auto* calendar = MakeCalendar<TDBQFullCalendarLight>(setup);
    for (auto _ : State)
        calendar->Refresh();
}
BENCHMARK(ReferenceShownMonthQuery)->Unit(benchmark::kMicrosecond);

}   // namespace
