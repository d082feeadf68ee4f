// The query-highlighted calendar on a PostgreSQL server far away: a delaying
// proxy (tests/support/delay_proxy.h) between the calendar and the server
// holds each direction back by delay_ms (0, 20, 50), and each figure is
// taken with QueryMode qmWait (background=0) and qmBackground (background=1),
// all in one run. The lookup table holds about three orders a day of 2000
// to 2012, indexed on the date. The server is the one QORV_TEST_PG_URL
// names, else one started for the run (tests/vcl/data/pg_server.sh).
//  - ClickToRepaint: a click on the next-month arrow until the frame with
//    the new month is handed over (its lights may come later), against
//    ReferenceClickToRepaint, the self-fitting calendar without a database
//    stepped with the same pauses between the steps.
//  - ClickToLights: a click until the frame with the month's lights; the
//    counters give the bound of 2 round trips (rtt_ms, "select 1" through
//    the proxy) plus the query's own time (own_ms, the query run on the
//    server directly, no proxy).
//  - HeldArrow: the next-month arrow held for 3 s in real time (a tick
//    every 300 ms, 10 months): late_ms is the latest tick's delay,
//    longest_pass_ms the longest pass of the loop (the window frozen),
//    queries the month queries that reached the server (counted at the
//    proxy), left_unanswered those whose month was left before their rows
//    came (reached the server, never lit the month).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/support/far_server.h"
#include "cldr/db/dbq_full_calendar_light.h"
#include "cldr/db/package_classes.h"
#include "tests/support/delay_proxy.h"
#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/data/session.h"
#include "vcl/graphics/font_engine.h"

using namespace vcl;
using cldr::TButPanel;
using cldr::TDBQFullCalendarLight;
using cldr::TFullCalendarLight;
using namespace bench;

namespace {

constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* MonthQueryPrefix = "select distinct";

// The benchmark's schema with its orders, made once per run; the address
// of the database (in that schema), empty when there is no server.
const std::string& Database()
{
    static const std::string database = MakeRunDatabase([](const std::string& Made) {
        const auto connection = Session().Connection(Made);
        connection->Execute("create table orders (id serial primary key, shipdate date)");
        connection->Execute("insert into orders (shipdate) select date '2000-01-01' + (i % 4749) "
                            "from generate_series(1, 14000) as i");
        connection->Execute("create index on orders (shipdate)");
        connection->Execute("analyze orders");
    });
    return database;
}

qorv_test::TDelayProxy& Proxy()
{
    static qorv_test::TDelayProxy proxy(Database(), 0);
    return proxy;
}

// The median time of a few runs of a statement on a database.
double MedianMs(const std::string& DatabaseName, const std::string& Sql)
{
    const auto connection = Session().Connection(DatabaseName);
    std::vector<double> times;
    for (int i = 0; i < 15; ++i) {
        const auto start = TClock::now();
        auto cursor = connection->Open(Sql, {});
        while (cursor->Next()) {
        }
        times.push_back(MsSince(start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The month query's own time on the server, without the proxy.
double OwnQueryMs()
{
    static const double own = MedianMs(
        Database(),
        "select distinct w.shipdate from orders w where (w.shipdate>='2005-03-01')and((w.shipdate<'2005-04-01'))");
    return own;
}

struct TSetup {
    std::unique_ptr<TForm> Form;
    TTable* Table = nullptr;
};

// A shown form with the lookup table opened through the proxy.
TSetup MakeForm(int DelayMs)
{
    UseFixedFontFile(FontFile);
    cldr::RegisterPackageClasses();
    Frames();   // frames are timed from the first one on
    TSetup setup;
    setup.Form = std::make_unique<TForm>(nullptr);
    setup.Form->SetBounds(0, 0, 260, 260);
    Proxy().SetDelay(DelayMs);
    setup.Table = new TTable(setup.Form.get());
    setup.Table->SetDatabaseName(Proxy().Address());
    setup.Table->SetTableName("orders");
    setup.Table->Open();
    setup.Form->Show();
    return setup;
}

void AwaitLights(TDBQFullCalendarLight* Calendar)
{
    while (Calendar->Querying())
        Application()->HandleMessage();
    Application()->ProcessMessages();   // and painted
}

// A calendar on January 2000, that month's lights already there (and, in
// the background, its worker's connection made).
TDBQFullCalendarLight* MakeCalendar(TSetup& Setup, bool Background)
{
    auto* calendar = new TDBQFullCalendarLight(Setup.Form.get());
    calendar->SetParent(Setup.Form.get());
    calendar->SetBounds(4, 4, 240, 240);
    calendar->SetQueryMode(Background ? cldr::qmBackground : cldr::qmWait);
    calendar->SetLookUpTable(Setup.Table);
    calendar->SetLookUpField("shipdate");
    calendar->SetDate(EncodeDate(2000, 1, 15));
    Application()->ProcessMessages();
    AwaitLights(calendar);
    return calendar;
}

void Click(TButPanel* Arrow)
{
    Application()->Click(Arrow, Arrow->Width() / 2, Arrow->Height() / 2);
    Application()->ProcessMessages();
}

// A click and the pass of the loop after it; gives the time until the
// first frame that followed it was handed over.
double ClickToFrame(TButPanel* Arrow)
{
    Frames().Forget();
    const auto start = TClock::now();
    Click(Arrow);
    return Ms(Frames().FirstFrameAfter(start) - start);
}

// Every step goes to a month not asked yet: a calendar walks 60 months on,
// then a new one starts again from January 2000.
constexpr int MonthsPerCalendar = 60;

// The calendar for the next step: a new one every MonthsPerCalendar steps.
TDBQFullCalendarLight* StepCalendar(TSetup& Setup, bool Background, TDBQFullCalendarLight* Calendar, int& Steps)
{
    if (Calendar && Steps++ < MonthsPerCalendar)
        return Calendar;
    delete Calendar;
    Steps = 1;
    return MakeCalendar(Setup, Background);
}

// Each mode at each delay, in milliseconds.
void ModesAndDelays(benchmark::internal::Benchmark* Bench)
{
    Bench->ArgsProduct({{0, 1}, {0, 20, 50}})->ArgNames({"background", "delay_ms"})->Unit(benchmark::kMillisecond);
}

bool ServerMissing(benchmark::State& State)
{
    if (!Database().empty())
        return false;
    State.SkipWithError("no PostgreSQL server (set QORV_TEST_PG_URL, or install PostgreSQL)");
    return true;
}

void ClickToRepaint(benchmark::State& State)
{
    if (ServerMissing(State))
        return;
    const bool background = State.range(0) != 0;
    TSetup setup = MakeForm(static_cast<int>(State.range(1)));
    TDBQFullCalendarLight* calendar = nullptr;
    int steps = 0;
    for (auto _ : State) {
        calendar = StepCalendar(setup, background, calendar, steps);
        State.SetIterationTime(ClickToFrame(calendar->NextMonthBtn()) / 1000);
        AwaitLights(calendar);   // each step starts with nothing in flight
    }
}
BENCHMARK(ClickToRepaint)->Apply(ModesAndDelays)->UseManualTime()->Iterations(MonthsPerCalendar);

// Between two steps it stands idle as long as the calendar waits for its
// lights (a round trip), so that both steps start as cold; its grid holds
// the lights the queries give the other calendar, set by the program.
void ReferenceClickToRepaint(benchmark::State& State)
{
    UseFixedFontFile(FontFile);
    cldr::RegisterPackageClasses();
    TForm form(nullptr);
    form.SetBounds(0, 0, 260, 260);
    auto* calendar = new TFullCalendarLight(&form);
    calendar->SetParent(&form);
    calendar->SetBounds(4, 4, 240, 240);
    calendar->SetDate(EncodeDate(2000, 1, 15));
    for (int day = 0; day < 31 * (MonthsPerCalendar + 2); ++day)
        calendar->AddDate(EncodeDate(2000, 1, 1) + day);
    Frames();
    form.Show();
    Application()->ProcessMessages();
    const auto idle = std::chrono::milliseconds(2 * State.range(0));
    for (auto _ : State) {
        State.SetIterationTime(ClickToFrame(calendar->NextMonthBtn()) / 1000);
        std::this_thread::sleep_for(idle);
    }
}
BENCHMARK(ReferenceClickToRepaint)
    ->ArgName("delay_ms")
    ->Arg(0)
    ->Arg(20)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(MonthsPerCalendar);

void ClickToLights(benchmark::State& State)
{
    if (ServerMissing(State))
        return;
    const bool background = State.range(0) != 0;
    const double own = OwnQueryMs();
    TSetup setup = MakeForm(static_cast<int>(State.range(1)));
    TDBQFullCalendarLight* calendar = nullptr;
    int steps = 0;
    for (auto _ : State) {
        calendar = StepCalendar(setup, background, calendar, steps);
        Frames().Forget();
        const auto start = TClock::now();
        Click(calendar->NextMonthBtn());
        AwaitLights(calendar);
        State.SetIterationTime(Ms(Frames().LastFrame() - start) / 1000);
    }
    // A round trip through the proxy as the delay makes it, the proxy's own
    // forwarding included.
    const double roundTrip = MedianMs(Proxy().Address(), "select 1");
    State.counters["own_ms"] = own;
    State.counters["rtt_ms"] = roundTrip;
    State.counters["bound_ms"] = 2 * roundTrip + own;
}
BENCHMARK(ClickToLights)->Apply(ModesAndDelays)->UseManualTime()->Iterations(MonthsPerCalendar);

void HeldArrow(benchmark::State& State)
{
    if (ServerMissing(State))
        return;
    const bool background = State.range(0) != 0;
    TSetup setup = MakeForm(static_cast<int>(State.range(1)));
    for (auto _ : State) {
        auto* calendar = MakeCalendar(setup, background);
        TButPanel* arrow = calendar->NextMonthBtn();
        const int asked = Proxy().StatementsStartingWith(MonthQueryPrefix);
        const int cached = calendar->MonthCache().Count();
        std::vector<double> ticks;
        const auto pressed = TClock::now();
        TDateTime shown = calendar->Date();
        calendar->SetOnChange([&](TObject*) {   // a tick: the month moved on
            if (std::exchange(shown, calendar->Date()) != calendar->Date())
                ticks.push_back(MsSince(pressed));
        });
        Application()->MouseDown(arrow, arrow->Width() / 2, arrow->Height() / 2);   // the first tick
        double longestPass = MsSince(pressed);
        while (MsSince(pressed) < 3000 - 1) {
            const auto pass = TClock::now();
            Application()->HandleMessage();
            longestPass = std::max(longestPass, MsSince(pass));
        }
        Application()->MouseUp(arrow, arrow->Width() / 2, arrow->Height() / 2);
        calendar->SetOnChange(nullptr);
        AwaitLights(calendar);   // the month it stopped on
        double late = 0;
        for (size_t i = 0; i < ticks.size(); ++i)
            late = std::max(late, ticks[i] - 300.0 * static_cast<double>(i));
        const int queries = Proxy().StatementsStartingWith(MonthQueryPrefix) - asked;
        State.counters["ticks"] = static_cast<double>(ticks.size());
        State.counters["late_ms"] = late;
        State.counters["longest_pass_ms"] = longestPass;
        State.counters["queries"] = queries;
        State.counters["left_unanswered"] = queries - (calendar->MonthCache().Count() - cached);
        delete calendar;
    }
}
BENCHMARK(HeldArrow)->Apply(ModesAndDelays)->Iterations(1);

}   // namespace
