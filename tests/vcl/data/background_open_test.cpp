// Tables opened in the background on both engines: the table opens on the
// loop with its first window read, moves and posts as one opened at once;
// a missing table is an error; closing, opening at once or destroying the
// table gives the open up. Through a proxy 200 ms away the loop keeps
// turning while the table opens, and a form destroyed mid-open leaves
// nothing behind.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/delay_proxy.h"
#include "tests/vcl/data/data_fixture.h"
#include "vcl/controls/form.h"
#include "vcl/controls/timer.h"
#include "vcl/data/data_source.h"
#include "vcl/data/table.h"

using namespace vcl;
using namespace std::chrono_literals;

namespace {

// What a table's OnFetched said, in order: "open" or "error: <words>".
void Listen(TTable& Table, std::vector<std::string>& Events)
{
    Table.SetOnFetched([&Table, &Events](TObject* Sender, const EDatabaseError* Error) {
        EXPECT_EQ(Sender, &Table);
        EXPECT_EQ(Table.Active(), Error == nullptr);
        Events.push_back(Error ? "error: " + Error->Message() : "open");
    });
}

}   // namespace

class BackgroundOpenTest : public TDbTest {
protected:
    std::unique_ptr<TTable> MakeTable(const std::string& Database, const std::string& Name = "orders")
    {
        auto table = std::make_unique<TTable>(nullptr);
        table->SetDatabaseName(Database);
        table->SetTableName(Name);
        return table;
    }
};
INSTANTIATE_TEST_SUITE_P(Engines, BackgroundOpenTest, testing::Values(enSQLite, enPostgreSQL), EngineName);

// More rows than one window: the rows past it are read on the loop as the
// table moves, a post reaches the disk, and a source hears the open as it
// would hear Open.
TEST_P(BackgroundOpenTest, ATableOpensOnTheLoopWithItsFirstWindowAndWorksAsOneOpenedAtOnce)
{
    const int rows = TTable::WindowSize + 20;
    MakeOrders(rows);
    auto table = MakeTable(Database());
    std::vector<std::string> events;
    Listen(*table, events);
    TDataSource source(nullptr);
    std::vector<TDataSetState> states;
    source.SetOnStateChange([&](TObject*) { states.push_back(table->State()); });
    source.SetDataSet(table.get());

    table->OpenInBackground();
    EXPECT_TRUE(table->Fetching());
    EXPECT_FALSE(table->Active());
    ASSERT_TRUE(LoopUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"open"});
    EXPECT_FALSE(table->Fetching());
    EXPECT_EQ(states, std::vector<TDataSetState>{dsBrowse});
    EXPECT_EQ(table->FieldByName("note")->AsString(), "n1");
    EXPECT_EQ(table->FieldByName("shipdate")->AsDateTime(), EncodeDate(2001, 11, 29));
    EXPECT_EQ(table->MoveBy(rows), rows - 1);
    EXPECT_EQ(table->FieldByName("note")->AsString(), "n" + std::to_string(rows));
    EXPECT_EQ(table->RecordCount(), rows);

    table->Edit();
    table->FieldByName("note")->SetAsString("moved");
    table->Post();
    TSession other(nullptr);
    EXPECT_EQ(Scalar("select note from orders where id = " + std::to_string(rows), other), "moved");
}

TEST_P(BackgroundOpenTest, AMissingTableOrDatabaseIsAnErrorAndTheTableStaysClosed)
{
    const std::string missingDatabase = IsSQLite() ? MakeTempFolder() + "/missing.db"
                                                   : Database() + "&dbname=no_such_database";
    struct TCase {
        std::string Database, Table, Words;
    };
    for (const TCase& c :
         {TCase{Database(), "no_such_table", "does not exist"}, TCase{missingDatabase, "orders", ""}}) {
        auto table = MakeTable(c.Database, c.Table);
        std::vector<std::string> events;
        Listen(*table, events);
        table->OpenInBackground();
        ASSERT_TRUE(LoopUntil([&] { return !events.empty(); })) << c.Table;
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].rfind("error: ", 0), 0u) << events[0];
        EXPECT_NE(events[0].find(c.Words), std::string::npos) << events[0];
        EXPECT_FALSE(table->Active());
        EXPECT_FALSE(table->Fetching());
    }
}

// Each of these gives up the open in flight: nothing of it comes later.
TEST_P(BackgroundOpenTest, CloseOpenAChangedTableNameAndDestroyingGiveTheOpenUp)
{
    MakeOrders(3);
    auto table = MakeTable(Database());
    std::vector<std::string> events;
    Listen(*table, events);
    table->OpenInBackground();
    table->Close();
    EXPECT_FALSE(table->Fetching());
    table->OpenInBackground();
    table->SetTableName("orders");   // the same name: nothing changes
    EXPECT_TRUE(table->Fetching());
    table->SetTableName("other");
    EXPECT_FALSE(table->Fetching());
    table->SetTableName("orders");
    table->OpenInBackground();
    table->Open();   // opened at once
    EXPECT_FALSE(table->Fetching());
    EXPECT_EQ(table->FieldByName("note")->AsString(), "n1");
    table->OpenInBackground();   // closes, then opens again in the background
    EXPECT_FALSE(table->Active());
    table.reset();
    LoopFor(300ms);
    EXPECT_TRUE(events.empty());
}

class FarServerOpenTest : public BackgroundOpenTest {
protected:
    void SetUp() override
    {
        BackgroundOpenTest::SetUp();
        if (IsSkipped())
            return;
        if (IsSQLite())
            GTEST_SKIP() << "a far server is a PostgreSQL one";
        MakeOrders(5);
        FProxy = std::make_unique<qorv_test::TDelayProxy>(Database(), 200);
    }
    std::unique_ptr<qorv_test::TDelayProxy> FProxy;
};
INSTANTIATE_TEST_SUITE_P(Engines, FarServerOpenTest, testing::Values(enPostgreSQL), EngineName);

// Connecting and reading take several round trips of 400 ms; a 20 ms timer
// fires throughout, where an open at once would hold it for all of them.
TEST_P(FarServerOpenTest, TheLoopKeepsTurningWhileATableOpensThroughAFarServer)
{
    auto table = MakeTable(FProxy->Address());
    std::vector<std::string> events;
    Listen(*table, events);
    TTimer timer(nullptr);
    std::vector<std::chrono::steady_clock::time_point> ticks;
    timer.SetInterval(20);
    timer.SetOnTimer([&](TObject*) { ticks.push_back(std::chrono::steady_clock::now()); });
    const auto start = std::chrono::steady_clock::now();
    table->OpenInBackground();
    timer.SetEnabled(true);
    ASSERT_TRUE(LoopUntil([&] { return !events.empty(); }, 60s));
    const auto opened = std::chrono::steady_clock::now();
    EXPECT_EQ(events, std::vector<std::string>{"open"});
    EXPECT_GE(opened - start, 800ms) << "at least two round trips through the proxy";
    ASSERT_FALSE(ticks.empty());
    // No gap between ticks near the length of a round trip: the loop never waited for one.
    auto last = start;
    for (const auto tick : ticks) {
        EXPECT_LT(tick - last, 300ms);
        last = tick;
    }
    EXPECT_EQ(table->FieldByName("note")->AsString(), "n1");
}

// A form with the table, a source and a second table on it, destroyed
// while both open: nothing is delivered to what is gone (the sanitizers
// see any touch of it).
TEST_P(FarServerOpenTest, AFormDestroyedMidOpenLeavesNothingBehind)
{
    int told = 0;
    for (int wait : {0, 300, 900}) {   // each shorter than the open's round trips
        auto form = std::make_unique<TForm>(nullptr);
        for (int i = 0; i < 2; ++i) {
            auto* table = new TTable(form.get());
            table->SetDatabaseName(FProxy->Address());
            table->SetTableName("orders");
            table->SetOnFetched([&](TObject*, const EDatabaseError*) { ++told; });
            auto* source = new TDataSource(form.get());
            source->SetDataSet(table);
            table->OpenInBackground();
        }
        LoopFor(std::chrono::milliseconds(wait));
        form.reset();
    }
    LoopFor(1000ms);
    EXPECT_EQ(told, 0);
}
