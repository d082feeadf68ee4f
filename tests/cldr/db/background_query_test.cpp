// The query-highlighted calendar with QueryMode qmBackground: a month
// change shows the grid at once, the lights come with the rows; a month
// left gives up its query; a calendar destroyed meanwhile leaves nothing
// behind; a server that stops mid-query is an error the calendar survives.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "cldr/db/dbq_full_calendar_light.h"
#include "tests/cldr/db/db_calendar_fixture.h"
#include "tests/support/delay_proxy.h"
#include "tests/vcl/data/own_pg_server.h"
#include "vcl/widgets/memo.h"

using namespace vcl;
using namespace std::chrono_literals;
using cldr::TDBQFullCalendarLight;

namespace {

TDateTime Day(int Year, int Month, int DayOfMonth)
{
    return EncodeDate(Year, Month, DayOfMonth);
}

// A point of a day's cell of the calendar's grid clear of its text, in the
// form's coordinates.
TPoint DayCorner(cldr::TFullCalendarAncestor& Calendar, int DayOfMonth)
{
    cldr::TCalendarLighted* grid = Calendar.Calendar();
    for (int row = 1; row <= 6; ++row) {
        for (int col = 0; col < 7; ++col) {
            if (grid->GetCellText(col, row) != std::to_string(DayOfMonth))
                continue;
            const TRect cell = grid->CellRect(col, row);
            return {Calendar.Left() + grid->Left() + cell.Left + 2, Calendar.Top() + grid->Top() + cell.Top + 2};
        }
    }
    ADD_FAILURE() << "day " << DayOfMonth << " is not in the grid";
    return {};
}

}   // namespace

class BackgroundCalendarTest : public TDbCalendarTest {
protected:
    TDBQFullCalendarLight* MakeBackgroundCalendar(TTable* Table)
    {
        auto* calendar = MakeCalendar<TDBQFullCalendarLight>("");
        calendar->SetQueryMode(cldr::qmBackground);
        calendar->SetLookUpTable(Table);
        calendar->SetLookUpField("shipdate");
        return calendar;
    }
    // Runs the loop until the calendar's month query has delivered.
    static void AwaitLights(TDBQFullCalendarLight* Calendar)
    {
        ASSERT_TRUE(LoopUntil([Calendar] { return !Calendar->Querying(); }));
    }
};
QORV_DB_CALENDAR_ENGINES(BackgroundCalendarTest);

TEST_P(BackgroundCalendarTest, AMonthShowsAtOnceAndItsLightsComeWithTheRows)
{
    MakeOrders({"2001-03-07", "2001-03-17", "2001-03-17", "2001-04-09"});
    auto* calendar = MakeBackgroundCalendar(OpenOrders());
    calendar->SetDate(Day(2001, 3, 10));
    EXPECT_FALSE(calendar->Querying());   // sent once the month is painted
    ProcessMessages();
    EXPECT_EQ(calendar->QueryMemo(), nullptr);   // not covered unless asked for
    AwaitLights(calendar);
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 3, 7)));
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 3, 17)));
    EXPECT_EQ(calendar->CountDate(), 2);
    // What a person sees: the grid painted again once the lights came.
    const TPoint lit = DayCorner(*calendar, 7);   // a Wednesday: no weekend colour
    const TPoint plain = DayCorner(*calendar, 8);
    EXPECT_PIXEL(*Form(), lit.X, lit.Y, calendar->ColorLight());
    EXPECT_PIXEL(*Form(), plain.X, plain.Y, calendar->Calendar()->Color());
    EXPECT_EQ(calendar->Query()->State(), dsInactive);

    ClickAt(calendar->NextMonthBtn(), 4, 4);   // the month moves on without waiting
    EXPECT_FALSE(calendar->DateIsInList(Day(2001, 4, 9)));
    ProcessMessages();
    AwaitLights(calendar);
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 4, 9)));
    calendar->Clear();
    ClickAt(calendar->PrevMonthBtn(), 4, 4);   // March again: from the cache, in the same pass
    ProcessMessages();
    EXPECT_FALSE(calendar->Querying());
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 3, 17)));
    EXPECT_PIXEL(*Form(), lit.X, lit.Y, calendar->ColorLight());
    EXPECT_EQ(calendar->MonthCache().Count(), 2);
}

TEST_P(BackgroundCalendarTest, TheGridIsCoveredWhileTheQueryRunsOnlyWhenAskedFor)
{
    MakeOrders({"2001-12-17"});
    auto* calendar = MakeBackgroundCalendar(OpenOrders());
    calendar->SetCoverWhileQuerying(true);
    bool seen = false;
    calendar->SetOnListChange([&](TObject*) {   // as the rows light the month
        TWinControl* memo = calendar->QueryMemo();
        ASSERT_NE(memo, nullptr);
        seen = true;
        EXPECT_EQ(memo->BoundsRect(), calendar->Calendar()->BoundsRect());
        EXPECT_TRUE(memo->Visible());
    });
    calendar->SetDate(Day(2001, 12, 10));
    ProcessMessages();
    AwaitLights(calendar);
    EXPECT_TRUE(seen);
    EXPECT_EQ(calendar->QueryMemo(), nullptr);
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 12, 17)));
    for (int i = 0; i < calendar->ControlCount(); ++i)
        EXPECT_EQ(dynamic_cast<TMemo*>(calendar->Controls(i)), nullptr);
}

// Three months stepped through before the loop takes any result: only the
// month stopped on is lit and cached, the ones left never are.
TEST_P(BackgroundCalendarTest, AMonthLeftGivesUpItsQuery)
{
    MakeOrders({"2001-03-03", "2001-04-09", "2001-05-01"});
    auto* calendar = MakeBackgroundCalendar(OpenOrders());
    calendar->SetCoverWhileQuerying(true);
    for (int month = 3; month <= 5; ++month) {
        calendar->SetDate(Day(2001, month, 10));
        calendar->CreaQuery();   // asked without the loop: the query of the month before is given up
    }
    std::this_thread::sleep_for(200ms);   // the worker may have run them all by now
    AwaitLights(calendar);
    LoopFor(200ms);
    EXPECT_EQ(calendar->CountDate(), 1);
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 5, 1)));
    EXPECT_EQ(calendar->MonthCache().Count(), 1);
    EXPECT_EQ(calendar->QueryMemo(), nullptr);
    calendar->SetDate(Day(2001, 4, 20));   // the month left is asked again when it is visited
    ProcessMessages();
    AwaitLights(calendar);
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 4, 9)));
}

TEST_P(BackgroundCalendarTest, ACalendarDestroyedWithAQueryInFlightLeavesNothingBehind)
{
    MakeOrders({"2001-03-03"});
    auto* table = OpenOrders();
    int lit = 0;
    for (int i = 0; i < 3; ++i) {
        auto* calendar = MakeBackgroundCalendar(table);
        calendar->SetOnListChange([&](TObject*) { ++lit; });
        calendar->SetDate(Day(2001, 3, 10 + i));
        calendar->CreaQuery();   // asked without the loop
        EXPECT_TRUE(calendar->Querying());
        if (i == 1)
            std::this_thread::sleep_for(100ms);   // the rows are there, not yet taken by the loop
        delete calendar;
    }
    LoopFor(300ms);
    EXPECT_EQ(lit, 0);
}

// In the background AutoRefresh asks the month queries' worker for the
// data version, never the loop's connection: an unchanged version changes
// nothing (on SQLite, where no other test writes), another connection's
// insert is lit after a tick.
TEST_P(BackgroundCalendarTest, AutoRefreshReadsTheVersionOnTheWorkerAndLightsAnotherConnectionsInsert)
{
    MakeOrders({"2001-12-03"});
    auto* table = OpenOrders();
    auto versionsOnLoop = std::make_shared<int>(0);
    Session().Connection(Database())->SetTrace([versionsOnLoop](const std::string& Sql) {
        if (Sql.find("data_version") != std::string::npos || Sql.find("snapshot") != std::string::npos)
            ++*versionsOnLoop;
    });
    auto* calendar = MakeBackgroundCalendar(table);
    calendar->SetAutoRefresh(200);
    calendar->SetDate(Day(2001, 12, 10));
    ProcessMessages();
    AwaitLights(calendar);
    ASSERT_TRUE(calendar->DateIsInList(Day(2001, 12, 3)));
    int changes = 0;
    calendar->SetOnListChange([&](TObject*) { ++changes; });
    const auto tick = [&] {
        Clock().Advance(200);
        ProcessMessages();
        LoopFor(30ms);   // the version comes back
    };
    for (int i = 0; i < 5; ++i)
        tick();
    if (IsSQLite()) {
        EXPECT_EQ(changes, 0) << "an unchanged version asks nothing again";
    }

    TSession other(nullptr);
    other.SetSessionName("Other");
    other.Connection(Database())
        ->Execute(std::string("insert into orders (shipdate) values (") +
                  (IsSQLite() ? "'2001-12-20')" : "date '2001-12-20')"));
    for (int i = 0; i < 20 && !calendar->DateIsInList(Day(2001, 12, 20)); ++i) {
        tick();
        AwaitLights(calendar);
    }
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 12, 20)));
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 12, 3)));
    EXPECT_EQ(*versionsOnLoop, 0);
    Session().Connection(Database())->SetTrace(nullptr);
}

// PostgreSQL keeps the case of quoted names: the plain form fails, the
// quoted one is sent next and lights the month, as in waiting.
TEST_P(BackgroundCalendarTest, AFailedPlainFormIsFollowedByTheQuotedOne)
{
    if (IsSQLite())
        GTEST_SKIP() << "SQLite ignores the case of names: the plain form works there";
    Exec(R"(create table "ORDERS" (id serial primary key, "SHIPDATE" date))");
    Exec(R"(insert into "ORDERS" ("SHIPDATE") values (date '2001-12-17'))");
    auto* calendar = MakeBackgroundCalendar(OpenOrders("ORDERS"));
    calendar->SetLookUpField("SHIPDATE");
    std::vector<std::string> reported;
    Application()->SetOnException([&](TObject*, const std::exception& E) { reported.push_back(E.what()); });
    calendar->SetDate(Day(2001, 12, 10));
    ProcessMessages();
    AwaitLights(calendar);
    EXPECT_EQ(calendar->FailCount(), 1);
    EXPECT_TRUE(calendar->Quoted());
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 12, 17)));
    EXPECT_TRUE(reported.empty());

    calendar->SetLookUpField("NO_SUCH_FIELD");   // both forms fail: told once, not cached
    ProcessMessages();
    AwaitLights(calendar);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("NO_SUCH_FIELD"), std::string::npos) << reported[0];
    EXPECT_EQ(calendar->MonthCache().Count(), 0);
}

// The server stops while the month's query is on its way (the proxy holds
// it back): the failure is told, the month stays unlit and uncached, and
// once the server is back the calendar lights the months it is moved to.
class BackgroundServerLossTest : public TFormTest {
protected:
    BackgroundServerLossTest() : TFormTest(420, 320) {}
    void SetUp() override
    {
        TFormTest::SetUp();
        if (TestServerAddress().empty())
            GTEST_SKIP() << "no PostgreSQL server for this run (QORV_TEST_PG_URL is unset; ./run test starts one)";
        FAddress = FServer.Start();
        ASSERT_FALSE(FAddress.empty()) << "could not start a server of the test's own";
    }
    void TearDown() override
    {
        TFormTest::TearDown();
        Session().CloseDatabases();
    }

    TOwnPgServer FServer;
    std::string FAddress;
};

TEST_F(BackgroundServerLossTest, AServerStoppedMidQueryIsAnErrorAndTheCalendarStaysUsable)
{
    Session().Connection(FAddress)->Execute("create table orders (id serial primary key, shipdate date)");
    Session().Connection(FAddress)->Execute("insert into orders (shipdate) values ('2001-03-03'), ('2001-04-09')");
    qorv_test::TDelayProxy proxy(FAddress, 0);
    auto* table = new TTable(Form());
    table->SetDatabaseName(proxy.Address());
    table->SetTableName("orders");
    table->Open();
    auto* calendar = new TDBQFullCalendarLight(Form());
    calendar->SetParent(Form());
    calendar->SetBounds(8, 8, 240, 240);
    calendar->SetQueryMode(cldr::qmBackground);
    calendar->SetLookUpTable(table);
    calendar->SetLookUpField("shipdate");
    std::vector<std::string> reported;
    Application()->SetOnException([&](TObject*, const std::exception& E) { reported.push_back(E.what()); });
    calendar->SetDate(Day(2001, 2, 10));   // the worker's connection is made
    ProcessMessages();
    ASSERT_TRUE(LoopUntil([calendar] { return !calendar->Querying(); }));

    proxy.SetDelay(1000);
    calendar->SetDate(Day(2001, 3, 10));
    ProcessMessages();
    std::this_thread::sleep_for(100ms);   // the query is held in the proxy
    ASSERT_TRUE(StopPgServer(FServer.Folder()));
    ASSERT_TRUE(LoopUntil([calendar] { return !calendar->Querying(); }, 60s));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("cannot be read"), std::string::npos) << reported[0];
    EXPECT_FALSE(calendar->DateIsInList(Day(2001, 3, 3)));
    EXPECT_FALSE(calendar->MonthCache().DateIsInList(Day(2001, 3, 1)));

    proxy.SetDelay(0);
    ASSERT_NE(PgServerScript("restart", FServer.Folder()), "");
    calendar->SetDate(Day(2001, 4, 10));
    ProcessMessages();
    ASSERT_TRUE(LoopUntil([calendar] { return !calendar->Querying(); }, 60s));
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 4, 9)));
    calendar->SetDate(Day(2001, 3, 20));   // the failed month is asked again
    ProcessMessages();
    ASSERT_TRUE(LoopUntil([calendar] { return !calendar->Querying(); }, 60s));
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 3, 3)));
    EXPECT_EQ(reported.size(), 1u);
    table->Close();
}
