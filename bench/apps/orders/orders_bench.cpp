// The orders application started on a PostgreSQL server far away: a
// delaying proxy (tests/support/delay_proxy.h) holds each direction back by
// delay_ms (0, 20, 50). Each iteration starts cold (no connection made),
// makes the form on the sample orders through the proxy and shows it:
//  - shown_ms: until the first frame is handed over (the window a person sees)
//  - filled_ms: until the frame with the grid's rows and the busy days
// The server is the one QORV_TEST_PG_URL names, else one started for the
// run (tests/vcl/data/pg_server.sh).
#include <benchmark/benchmark.h>

#include <string>

#include "apps/orders/orders_form.h"
#include "apps/shared/sample_orders.h"
#include "bench/support/far_server.h"
#include "cldr/db/dbq_full_calendar_light.h"
#include "tests/support/delay_proxy.h"
#include "vcl/controls/application.h"
#include "vcl/data/dataset.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/sysutils/datetime.h"

using namespace vcl;
using namespace bench;

namespace {

constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The sample orders in a schema of the run's own; empty when there is no server.
const std::string& Database()
{
    static const std::string database = MakeRunDatabase(
        [](const std::string& Made) { apps::MakeSampleOrders(Made, Date()); });
    return database;
}

// Every data set of the form open, and the busy calendar's month lit.
bool Filled(const TForm& Form)
{
    const auto* orders = dynamic_cast<const TDataSet*>(Form.FindComponent("Orders"));
    const auto* busy = dynamic_cast<const cldr::TDBQFullCalendarLight*>(Form.FindComponent("BusyCalendar"));
    return orders && orders->Active() && busy && !busy->Querying() && busy->MonthCache().Count() > 0;
}

void StartOnFarServer(benchmark::State& State)
{
    if (Database().empty()) {
        State.SkipWithError("no PostgreSQL server (set QORV_TEST_PG_URL, or install PostgreSQL)");
        return;
    }
    UseFixedFontFile(FontFile);
    qorv_test::TDelayProxy proxy(Database(), static_cast<int>(State.range(0)));
    Frames();
    double shown = 0, filled = 0;
    for (auto _ : State) {
        Session().CloseDatabases();   // a cold start: the program's first connection
        Frames().Forget();
        const auto start = TClock::now();
        auto form = orders::CreateOrdersForm(proxy.Address());
        form->Show();
        Application()->ProcessMessages();
        shown += Ms(Frames().FirstFrameAfter(start) - start);
        while (!Filled(*form)) {
            Application()->HandleMessage();
            Application()->ProcessMessages();
        }
        filled += Ms(Frames().LastFrame() - start);
        State.SetIterationTime(MsSince(start) / 1000);
    }
    State.counters["shown_ms"] = benchmark::Counter(shown, benchmark::Counter::kAvgIterations);
    State.counters["filled_ms"] = benchmark::Counter(filled, benchmark::Counter::kAvgIterations);
}
BENCHMARK(StartOnFarServer)
    ->ArgName("delay_ms")
    ->Arg(0)
    ->Arg(20)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}   // namespace
