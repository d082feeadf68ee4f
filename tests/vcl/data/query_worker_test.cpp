// Statements that run away from the loop on both engines: results come as
// messages on the loop, in the order given; a cancelled statement delivers
// nothing and is stopped in the engine; a worker destroyed meanwhile
// delivers nothing; errors come as errors. TQuery's background open rides
// on the same worker.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "tests/vcl/data/data_fixture.h"
#include "vcl/controls/application.h"
#include "vcl/data/query.h"
#include "vcl/data/query_worker.h"

using namespace vcl;

namespace {

using namespace std::chrono_literals;

struct TDelivered {
    std::string Label;
    TQueryResult Result;
    std::thread::id Thread;
};

}   // namespace

class QueryWorkerTest : public TDbTest {
protected:
    // A statement that runs for many seconds unless it is stopped.
    std::string SlowStatement() const
    {
        return IsSQLite() ? "with recursive r(i) as (select 1 union all select i + 1 from r where i < 2000000000) "
                            "select count(*) from r"
                          : "select pg_sleep(60)";
    }
    std::unique_ptr<TQueryWorker> MakeWorker()
    {
        return std::make_unique<TQueryWorker>(Session().ConnectionMaker(Database()));
    }
    TQueryWorker::TDone Record(const std::string& Label)
    {
        return [this, Label](TQueryResult& Result) {
            FDelivered.push_back({Label, Result, std::this_thread::get_id()});
        };
    }
    std::vector<TDelivered> FDelivered;
};

INSTANTIATE_TEST_SUITE_P(Engines, QueryWorkerTest, testing::Values(enSQLite, enPostgreSQL), EngineName);

TEST_P(QueryWorkerTest, ResultsComeOnTheLoopInTheOrderGiven)
{
    MakeOrders(3);
    auto worker = MakeWorker();
    worker->Run("select note, shipdate from orders order by id", {}, Record("notes"));
    worker->Run("select count(*) from orders", {}, Record("count"));
    worker->Run("select note from orders where id = 2", {}, Record("second"));
    EXPECT_TRUE(worker->Busy());
    std::this_thread::sleep_for(300ms);   // the thread is done by now; the loop has not run
    EXPECT_TRUE(FDelivered.empty());
    ASSERT_TRUE(LoopUntil([&] { return FDelivered.size() == 3; }));
    EXPECT_FALSE(worker->Busy());
    EXPECT_EQ(FDelivered[0].Label, "notes");
    EXPECT_EQ(FDelivered[1].Label, "count");
    EXPECT_EQ(FDelivered[2].Label, "second");
    for (const TDelivered& delivered : FDelivered) {
        EXPECT_EQ(delivered.Thread, std::this_thread::get_id());
        EXPECT_EQ(delivered.Result.Error, "");
    }
    const TQueryResult& notes = FDelivered[0].Result;
    ASSERT_EQ(notes.Columns.size(), 2u);
    EXPECT_EQ(notes.Columns[1].DataType, ftDate);
    ASSERT_EQ(notes.Rows.size(), 3u);
    EXPECT_EQ(std::get<std::string>(notes.Rows[2][0]), "n3");
    EXPECT_EQ(std::get<std::string>(notes.Rows[0][1]), "2001-11-29");
    EXPECT_EQ(std::get<int64_t>(FDelivered[1].Result.Rows[0][0]), 3);
}

// The slow statement would run for a minute; cancelled, it delivers
// nothing and frees the worker for the next statement well before that.
TEST_P(QueryWorkerTest, ACancelledStatementDeliversNothingAndStopsInTheEngine)
{
    auto worker = MakeWorker();
    const uint64_t slow = worker->Run(SlowStatement(), {}, Record("slow"));
    std::this_thread::sleep_for(200ms);   // running by now
    worker->Cancel(slow);
    worker->Run("select 7", {}, Record("next"));
    ASSERT_TRUE(LoopUntil([&] { return !FDelivered.empty(); }, 30s));
    ASSERT_EQ(FDelivered.size(), 1u);
    EXPECT_EQ(FDelivered[0].Label, "next");
    EXPECT_EQ(std::get<int64_t>(FDelivered[0].Result.Rows.at(0)[0]), 7);
    // A statement cancelled before its turn never runs either.
    const uint64_t queued = worker->Run("select 8", {}, Record("queued"));
    worker->Cancel(queued);
    worker->Run("select 9", {}, Record("after"));
    ASSERT_TRUE(LoopUntil([&] { return FDelivered.size() == 2; }));
    EXPECT_EQ(FDelivered[1].Label, "after");
    LoopFor(100ms);
    EXPECT_EQ(FDelivered.size(), 2u);
}

TEST_P(QueryWorkerTest, AnEngineErrorArrivesAsAnErrorAndTheWorkerGoesOn)
{
    auto worker = MakeWorker();
    worker->Run("select x from no_such_table", {}, Record("wrong"));
    worker->Run("select 1", {}, Record("right"));
    ASSERT_TRUE(LoopUntil([&] { return FDelivered.size() == 2; }));
    EXPECT_NE(FDelivered[0].Result.Error.find("no_such_table"), std::string::npos) << FDelivered[0].Result.Error;
    EXPECT_TRUE(FDelivered[0].Result.Rows.empty());
    EXPECT_EQ(FDelivered[1].Result.Error, "");
}

TEST_P(QueryWorkerTest, AWorkerDestroyedWithAStatementInFlightDeliversNothing)
{
    auto worker = MakeWorker();
    worker->Run(SlowStatement(), {}, Record("slow"));
    worker->Run("select 1", {}, Record("queued"));
    std::this_thread::sleep_for(200ms);
    worker.reset();   // its thread ends on its own, its connection with it
    LoopFor(500ms);
    EXPECT_TRUE(FDelivered.empty());
}

TEST_P(QueryWorkerTest, AWorkerThatCannotConnectDeliversTheError)
{
    TSession session(nullptr);
    const std::string missing = IsSQLite() ? MakeTempFolder() + "/missing.db" : Database() + "&dbname=no_such_database";
    TQueryWorker worker(session.ConnectionMaker(missing));
    worker.Run("select 1", {}, Record("first"));
    ASSERT_TRUE(LoopUntil([&] { return FDelivered.size() == 1; }));
    EXPECT_NE(FDelivered[0].Result.Error, "");
}

TEST_P(QueryWorkerTest, AQueryOpensInTheBackgroundWithTypedFieldsAndDateLiterals)
{
    MakeOrders(40);
    TQuery query(nullptr);
    query.SetDatabaseName(Database());
    query.SQL()->Add(R"(select shipdate, note from orders where shipdate >= "12/30/2001" and id < :Top order by id)");
    query.ParamByName("Top")->SetAsInteger(35);
    std::vector<std::string> events;
    query.SetOnFetched([&](TObject* Sender, const EDatabaseError* Error) {
        EXPECT_EQ(Sender, &query);
        events.push_back(Error ? "error: " + Error->Message() : "open");
    });
    query.OpenInBackground();
    EXPECT_TRUE(query.Fetching());
    EXPECT_FALSE(query.Active());
    ASSERT_TRUE(LoopUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"open"});
    EXPECT_FALSE(query.Fetching());
    ASSERT_TRUE(query.Active());
    EXPECT_EQ(query.RecordCount(), 3);   // 30, 31 December, 1 January: ids 32 to 34
    EXPECT_EQ(query.Fields(0)->AsDateTime(), EncodeDate(2001, 12, 30));
    EXPECT_EQ(query.FieldByName("note")->AsString(), "n32");

    // A failure leaves the query closed; a fetch given up tells nothing.
    query.SQL()->SetText("select note from no_such_table");
    query.OpenInBackground();
    ASSERT_TRUE(LoopUntil([&] { return events.size() == 2; }));
    EXPECT_NE(events[1].find("error: "), std::string::npos);
    EXPECT_NE(events[1].find("no_such_table"), std::string::npos) << events[1];
    EXPECT_FALSE(query.Active());
    query.SQL()->SetText("select note from orders");
    query.OpenInBackground();
    query.CancelFetch();
    EXPECT_FALSE(query.Fetching());
    query.OpenInBackground();
    query.Open();   // opened at once: the fetch in flight is given up
    LoopFor(300ms);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(query.RecordCount(), 40);
}

TEST_P(QueryWorkerTest, AQueryDestroyedWhileItFetchesTellsNothing)
{
    bool told = false;
    {
        TQuery query(nullptr);
        query.SetDatabaseName(Database());
        query.SQL()->Add(SlowStatement());
        query.SetOnFetched([&](TObject*, const EDatabaseError*) { told = true; });
        query.OpenInBackground();
        std::this_thread::sleep_for(100ms);
    }
    LoopFor(300ms);
    EXPECT_FALSE(told);
}
