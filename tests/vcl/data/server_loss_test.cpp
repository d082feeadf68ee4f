// A PostgreSQL server that stops in the middle of a session: the post that
// meets it fails with a clear EDatabaseError and keeps the record, what was
// posted before is on disk, and once the server is back the same post goes
// through. The test runs a server of its own (pg_server.sh), since stopping
// the run's shared server would fail every other test.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "tests/vcl/data/data_fixture.h"
#include "tests/vcl/data/own_pg_server.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"
#include "vcl/sysutils/exceptions.h"

using namespace vcl;

// A server of the test's own, stopped and removed at the end.
class PostgreSQLServerLoss : public testing::Test {
protected:
    void SetUp() override
    {
        if (TestServerAddress().empty())
            GTEST_SKIP() << "no PostgreSQL server for this run (QORV_TEST_PG_URL is unset; ./run test starts one)";
        FAddress = FServer.Start();
        ASSERT_FALSE(FAddress.empty()) << "could not start a server of the test's own";
    }
    void TearDown() override { Session().CloseDatabases(); }
    std::string Server() const { return FServer.Folder(); }

    TOwnPgServer FServer;
    std::string FAddress;
};

TEST_F(PostgreSQLServerLoss, APostThatMeetsAStoppedServerFailsAndSucceedsOnceItIsBack)
{
    const std::string& address = FAddress;
    const std::string server = Server();
    Session().Connection(address)->Execute("create table notes (id serial primary key, note text)");
    TTable table(nullptr);
    table.SetDatabaseName(address);
    table.SetTableName("notes");
    table.Open();
    table.Append();
    table.FieldByName("note")->SetAsString("posted before");
    table.Post();
    table.Edit();
    table.FieldByName("note")->SetAsString("posted after");

    ASSERT_TRUE(StopPgServer(server));
    try {
        table.Post();
        FAIL() << "a post to a stopped server reported success";
    } catch (const EDatabaseError& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
        std::printf("the post met: %s\n", e.what());
    }
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(table.FieldByName("note")->AsString(), "posted after");

    ASSERT_NE(PgServerScript("restart", server), "");
    table.Post();   // the connection is made again
    EXPECT_EQ(table.State(), dsBrowse);

    TSession second(nullptr);
    second.SetSessionName("Second");
    auto cursor = second.Connection(address)->Open("select count(*), max(note) from notes", {});
    ASSERT_TRUE(cursor->Next());
    EXPECT_EQ(std::get<int64_t>(cursor->Value(0)), 1);
    EXPECT_EQ(std::get<std::string>(cursor->Value(1)), "posted after");
    table.Close();
}

// The server stops after the insert has committed and before the table reads
// its rows again: the post succeeds, so that posting once more cannot write
// the row twice.
TEST_F(PostgreSQLServerLoss, AnInsertThatCommittedSucceedsWhenTheServerStopsRightAfter)
{
    Session().Connection(FAddress)->Execute("create table notes (id serial primary key, note text)");
    TTable table(nullptr);
    table.SetDatabaseName(FAddress);
    table.SetTableName("notes");
    table.Open();
    bool inserted = false, stopped = false;
    Session().Connection(FAddress)->SetTrace([&](const std::string& Sql) {
        inserted = inserted || Sql.starts_with("insert");
        if (inserted && !stopped && Sql.starts_with("select"))
            stopped = StopPgServer(Server());
    });
    table.Append();
    table.FieldByName("note")->SetAsString("once");
    table.Post();
    Session().Connection(FAddress)->SetTrace(nullptr);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(table.FieldByName("note")->AsString(), "once");

    ASSERT_NE(PgServerScript("restart", Server()), "");
    TSession second(nullptr);
    second.SetSessionName("Second");
    EXPECT_EQ(ScalarText(*second.Connection(FAddress), "select count(*) from notes"), "1");
    table.Close();
}
