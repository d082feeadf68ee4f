// Each failure is a clear EDatabaseError, and nothing already posted is lost.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "tests/vcl/data/data_fixture.h"
#include "vcl/data/query.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"
#include "vcl/sysutils/exceptions.h"

using namespace vcl;

QORV_DB_SUITE(DataErrorsTest);

namespace {

// The message of the EDatabaseError that Action raises ("<none>" when it raises none).
template <class F>
std::string DatabaseErrorOf(F Action)
{
    // Catches EDatabaseError alone, so an exception of another type escapes and fails the test.
    // The message is copied into the result because e is gone once the handler ends.
    try {
        Action();
    } catch (const EDatabaseError& e) {
        return e.what();
    }
    // None of the wordings the tests look for occurs in this marker, so an action that raises
    // nothing fails the Contains check on it.
    return "<none>";
}

// Matches case and looks for a fragment, so a test doesn't depend on the rest of an engine's
// message. An empty Part would match any text.
bool Contains(const std::string& Text, const std::string& Part)
{
    return Text.find(Part) != std::string::npos;
}

}   // namespace

// One table is taken through closed, browse, read-only, edit and closed again. The steps build on
// the state left by the one before, so their order matters.
TEST_P(DataErrorsTest, UseAgainstTheRulesNamesWhatWasWrong)
{
    MakeOrders(2);
    TTable table(nullptr);
    // The component name, not the table name, is what the missing-field message ends with: "not
    // found: Orders".
    table.SetName("Orders");
    table.SetDatabaseName(Database());
    // A table name is accepted unchecked while the table is closed; the failure comes at Open.
    // Open then leaves the table inactive, which the next SetTableName needs, since an open table
    // refuses a new name.
    table.SetTableName("nosuch");
    EXPECT_TRUE(Contains(DatabaseErrorOf([&] { table.Open(); }), "table 'nosuch' does not exist"));
    EXPECT_FALSE(table.Active());

    table.SetTableName("orders");
    table.Open();
    // The two lookups differ on a missing name: FieldByName raises, FindField gives null.
    EXPECT_TRUE(Contains(DatabaseErrorOf([&] { table.FieldByName("nofield"); }), "field 'nofield' not found: Orders"));
    EXPECT_EQ(table.FindField("nofield"), nullptr);
    EXPECT_TRUE(
        Contains(DatabaseErrorOf([&] { table.FieldByName("note")->SetAsString("x"); }), "not in edit or insert mode"));
    EXPECT_TRUE(Contains(DatabaseErrorOf([&] { table.Post(); }), "not in edit or insert mode"));
    EXPECT_TRUE(Contains(DatabaseErrorOf([&] { table.SetTableName("other"); }), "open table"));

    table.SetReadOnly(true);
    EXPECT_FALSE(table.CanModify());
    EXPECT_TRUE(Contains(DatabaseErrorOf([&] { table.Edit(); }), "cannot modify a read-only data set"));
    // The table is in browse mode here too, yet the message now speaks of read-only: that check
    // wins over the missing edit mode.
    EXPECT_TRUE(Contains(DatabaseErrorOf([&] { table.FieldByName("note")->SetAsString("x"); }), "read-only"));
    EXPECT_TRUE(Contains(DatabaseErrorOf([&] { table.Delete(); }), "read-only"));
    // Counted in the database, not in the table's own records, to show that the refused Delete
    // removed neither row.
    EXPECT_EQ(Scalar("select count(*) from orders", Session()), "2");

    table.SetReadOnly(false);
    table.Edit();
    // The table is writable and in edit mode at this point, so the field's own flag is the one
    // thing left to refuse the change.
    table.FieldByName("note")->SetReadOnly(true);
    EXPECT_TRUE(Contains(DatabaseErrorOf([&] { table.FieldByName("note")->SetAsString("x"); }), "cannot be modified"));
    table.Cancel();
    table.Close();
    EXPECT_TRUE(Contains(DatabaseErrorOf([&] { table.Next(); }), "closed data set"));
}

TEST_P(DataErrorsTest, AnEngineRefusalKeepsTheRecordForAnotherTry)
{
    MakeOrders(2);
    // Created while the notes still differ (n1, n2); with duplicates present the engine would
    // refuse the index itself.
    Exec("create unique index orders_note on orders (note)");
    TTable table(nullptr);
    table.SetDatabaseName(Database());
    table.SetTableName("orders");
    table.Open();
    table.Edit();
    table.FieldByName("note")->SetAsString("n2");   // taken by the other row
    const std::string message = DatabaseErrorOf([&] { table.Post(); });
    EXPECT_TRUE(Contains(message, IsSQLite() ? "UNIQUE constraint failed" : "duplicate key")) << message;
    // The failed Post leaves both the edit mode and the typed value in place, so the next lines
    // correct one field and post again without a new Edit.
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(table.FieldByName("note")->AsString(), "n2");
    table.FieldByName("note")->SetAsString("n3");
    table.Post();
    EXPECT_EQ(Scalar("select note from orders where id = 1", Session()), "n3");
}

// SQLite only: a file, its permissions and its locks.
class SQLiteErrorsTest : public testing::Test {
protected:
    // The database is built through the shared session, then closed, so the test opens the file
    // anew. A connection opened before the chmod could still write, and a SQLite connection must
    // not be carried across a fork.
    void SetUp() override
    {
        FFolder = MakeTempFolder();
        FPath = MakeEmptyDatabase(FFolder);
        Session().Connection(FPath)->Execute("create table t (id integer primary key, d date)");
        Session().Connection(FPath)->Execute("insert into t values (1, '2001-12-01')");
        Session().CloseDatabases();
    }
    void TearDown() override
    {
        Session().CloseDatabases();
        RemoveFolder(FFolder);
    }
    std::string FFolder;
    std::string FPath;
};

TEST_F(SQLiteErrorsTest, AReadOnlyFileRefusesThePostAndKeepsTheRecord)
{
    // Another account may enter the folder and read in it; the file itself is then made readable
    // to everyone and writable to nobody.
    chmod(FFolder.c_str(), 0755);
    chmod(FPath.c_str(), 0444);
    // Root writes through any permission; the check runs as an ordinary user.
    const bool asRoot = geteuid() == 0;
    const passwd* nobody = asRoot ? getpwnam("nobody") : nullptr;
    if (asRoot && !nobody)
        GTEST_SKIP() << "running as root with no unprivileged account to try a read-only file";
    // Giving up root cannot be undone in this process, so a child does it. An ordinary user needs
    // no child: the value 0 sends this process itself through the same checks.
    const pid_t child = asRoot ? fork() : 0;
    if (child == 0) {
        // EXPECT results recorded in a child are lost with it, so failures are also counted by
        // hand and handed over as the exit code.
        int failures = 0;
        if (asRoot && setuid(nobody->pw_uid) != 0)
            _exit(10);
        TTable table(nullptr);
        table.SetDatabaseName(FPath);
        table.SetTableName("t");
        table.Open();
        table.Edit();
        table.FieldByName("d")->SetAsString("2001-12-24");
        const std::string message = DatabaseErrorOf([&] { table.Post(); });
        EXPECT_TRUE(Contains(message, "readonly database")) << message;
        failures += !Contains(message, "readonly database");
        EXPECT_EQ(table.State(), dsEdit);
        failures += table.State() != dsEdit;
        EXPECT_EQ(table.FieldByName("d")->AsString().empty(), false);
        // The child leaves by _exit, so it runs neither TearDown, which would remove the folder
        // under the parent, nor the remaining tests.
        if (asRoot) {
            table.Cancel();
            _exit(failures);
        }
        return;
    }
    int status = 0;
    waitpid(child, &status, 0);
    // False when a signal ended the child. After a normal exit, 0 means the counted checks held, 1
    // or 2 how many failed.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged check failed (10: could not become nobody)";
}

TEST_F(SQLiteErrorsTest, ALockedDatabaseRefusesThePostUntilTheLockIsGone)
{
    // A second session has a connection of its own, so its lock stands against the one the table
    // uses.
    TSession other(nullptr);
    other.SetSessionName("Locker");
    auto locker = other.Connection(FPath);
    // With a short wait Post gives up soon instead of waiting long for the lock.
    Session().SetBusyTimeout(50);

    TTable table(nullptr);
    table.SetDatabaseName(FPath);
    table.SetTableName("t");
    table.Open();
    table.Edit();
    table.FieldByName("d")->SetAsString("2001-12-24");
    // Taken after Open and Edit, because an exclusive lock can keep readers out as well.
    locker->Execute("begin exclusive");
    const std::string message = DatabaseErrorOf([&] { table.Post(); });
    EXPECT_TRUE(Contains(message, "database is locked")) << message;
    EXPECT_EQ(table.State(), dsEdit);
    locker->Execute("rollback");
    table.Post();
    Session().SetBusyTimeout(5000);
    // Read through the other session's connection, which sees the new date only if Post committed
    // it.
    auto cursor = other.Connection(FPath)->Open("select d from t", {});
    ASSERT_TRUE(cursor->Next());
    EXPECT_EQ(std::get<std::string>(cursor->Value(0)), "2001-12-24");
}

// A statement slower than the session's bound fails with EDatabaseError,
// and the server stops running it too: nothing goes on working unseen.
TEST_P(DataErrorsTest, AStatementPastTheSessionsBoundFailsAndStopsOnTheServer)
{
    if (IsSQLite())
        GTEST_SKIP() << "a SQLite statement runs in this process";
    TSession slow(nullptr);
    // The query finds its session by this name, so both must be spelled alike.
    slow.SetSessionName("Slow");
    slow.SetStatementTimeout(300);
    TQuery query(nullptr);
    query.SetDatabaseName(Database());
    query.SetSessionName("Slow");
    // The literal marks the statement, so the watcher can find it by its text in pg_stat_activity.
    query.SQL()->Add("select pg_sleep(30), 'a long report' as marker");
    EXPECT_NE(DatabaseErrorOf([&] { query.Open(); }), "<none>");
    TSession watcher(nullptr);
    watcher.SetSessionName("Watcher");
    // Any value but "0" would do; it makes the loop ask the server at least once.
    std::string running = "1";
    for (int i = 0; i < 50 && running != "0"; ++i) {   // the server's own bound ends it at once; allow 5 s
        usleep(100'000);
        // The watcher's own statement contains the marker too, hence the pid condition. The state
        // condition leaves out a connection that is idle but still shows its last statement.
        running = Scalar("select count(*) from pg_stat_activity where query like '%a long report%' "
                         "and state = 'active' and pid <> pg_backend_pid()",
                         watcher);
    }
    EXPECT_EQ(running, "0");
}
