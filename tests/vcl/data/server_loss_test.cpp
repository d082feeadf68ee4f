// A PostgreSQL server that stops in the middle of a session: the post that
// meets it fails with a clear EDatabaseError and keeps the record, what was
// posted before is on disk, and once the server is back the same post goes
// through. The test runs a server of its own (pg_server.sh), since stopping
// the run's shared server would fail every other test.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

#include "tests/vcl/data/data_fixture.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"
#include "vcl/sysutils/exceptions.h"

using namespace vcl;

namespace {

// Runs the server script; gives its output, or empty when it failed.
std::string RunScript(const std::string& Command, const std::string& Folder)
{
    const std::string line = std::string("'") + QORV_PG_SERVER_SCRIPT + "' " + Command + " '" + Folder + "' 2>&1";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        return {};
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pclose(pipe);
    if (status != 0) {
        std::fprintf(stderr, "%s failed:\n%s", line.c_str(), output.c_str());
        return {};
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output.empty() ? "ok" : output;
}

// Fast shutdown of the server: it ends every session at once.
bool StopServer(const std::string& Folder)
{
    std::ifstream pidFile(Folder + "/data/postmaster.pid");
    pid_t pid = 0;
    if (!(pidFile >> pid) || pid <= 0 || kill(pid, SIGINT) != 0)
        return false;
    for (int i = 0; i < 600 && kill(pid, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return kill(pid, 0) != 0;
}

} // namespace

// A server of the test's own, stopped and removed at the end.
class PostgreSQLServerLoss : public testing::Test {
protected:
    void SetUp() override
    {
        if (TestServerAddress().empty())
            GTEST_SKIP() << "no PostgreSQL server for this run (QORV_TEST_PG_URL is unset; ./run test starts one)";
        FFolder = MakeTempFolder();
        chmod(FFolder.c_str(), 0755);   // the server's own account must reach its folder
        FAddress = RunScript("start", Server());
        ASSERT_FALSE(FAddress.empty()) << "could not start a server of the test's own";
    }
    void TearDown() override
    {
        Session().CloseDatabases();
        if (FFolder.empty())
            return;
        RunScript("stop", Server());
        RemoveFolder(FFolder);
    }
    std::string Server() const { return FFolder + "/server"; }

    std::string FFolder;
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

    ASSERT_TRUE(StopServer(server));
    try {
        table.Post();
        FAIL() << "a post to a stopped server reported success";
    } catch (const EDatabaseError& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
        std::printf("the post met: %s\n", e.what());
    }
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(table.FieldByName("note")->AsString(), "posted after");

    ASSERT_NE(RunScript("restart", server), "");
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
            stopped = StopServer(Server());
    });
    table.Append();
    table.FieldByName("note")->SetAsString("once");
    table.Post();
    Session().Connection(FAddress)->SetTrace(nullptr);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(table.FieldByName("note")->AsString(), "once");

    ASSERT_NE(RunScript("restart", Server()), "");
    TSession second(nullptr);
    second.SetSessionName("Second");
    EXPECT_EQ(ScalarText(*second.Connection(FAddress), "select count(*) from notes"), "1");
    table.Close();
}
