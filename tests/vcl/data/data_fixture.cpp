/*
 * Gives each data test a database of its own, plus helpers to run SQL on it, read one value back
 * and turn the message loop. Create has to come first, since it fills in Name, the address that
 * Exec and Scalar connect by. Drop closes the connections before it removes the folder or the
 * schema. LoopUntil and LoopFor handle application messages against the real steady clock.
 */
#include "tests/vcl/data/data_fixture.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"
#include "vcl/controls/application.h"
#include "vcl/data/session.h"

using namespace vcl;

std::string TestServerAddress()
{
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    const char* address = std::getenv("QORV_TEST_PG_URL");
    return address ? address : "";
}

std::string EngineName(const testing::TestParamInfo<TEngine>& Info)
{
    return Info.param == enSQLite ? "SQLite" : "PostgreSQL";
}

std::string MakeTempFolder()
{
    return MakeTempFolder("qorv-data");
}

void RemoveFolder(const std::string& Path)
{
    // With an error_code, remove_all reports a failure here instead of throwing during teardown.
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
}

std::string MakeEmptyDatabase(const std::string& Folder, const std::string& Name)
{
    const std::string path = Folder + "/" + Name;
    std::ofstream(path, std::ios::binary).flush();
    return path;
}

void TTestDatabase::Create(TEngine Engine, const std::string& SchemaPrefix)
{
    if (Engine == enSQLite) {
        Folder = MakeTempFolder();
        Name = MakeEmptyDatabase(Folder);
        return;
    }
    Server = TestServerAddress();
    // GTEST_SKIP returns from Create only, so a SetUp with more to do must check IsSkipped. Schema
    // is still empty then, and Drop leaves the server alone.
    if (Server.empty())
        GTEST_SKIP() << "no PostgreSQL server for this run (QORV_TEST_PG_URL is unset; ./run test starts one)";
    static std::atomic<int> counter{0};
    // The process id keeps parallel runs apart and the counter the tests of one run: prefix "t",
    // process 4242 and the third schema give "t4242_2".
    Schema = SchemaPrefix + std::to_string(getpid()) + "_" + std::to_string(counter++);
    Session().Connection(Server)->Execute("create schema " + Schema);
    // Every connection to this address works in the test's own schema.
    Name = Server + (Server.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + Schema;
}

void TTestDatabase::Drop()
{
    Session().CloseDatabases();
    if (!Folder.empty())
        RemoveFolder(Folder);
    if (!Schema.empty()) {
        try {
            Session().Connection(Server)->Execute("drop schema " + Schema + " cascade");
        } catch (const std::exception&) {   // a test that stopped its server leaves the schema behind
        }
        // Dropping the schema opened a connection to Server again, so the connections are closed a
        // second time.
        Session().CloseDatabases();
    }
}

void TDbTest::SetUp()
{
    FDb.Create(Engine(), "t");
}

void TDbTest::TearDown()
{
    FDb.Drop();
}

void TDbTest::Exec(const std::string& Sql)
{
    Session().Connection(FDb.Name)->Execute(Sql);
}

std::string ScalarText(TDbConnection& Connection, const std::string& Sql)
{
    auto cursor = Connection.Open(Sql, {});
    if (!cursor->Next())
        return "<no row>";
    const TDbValue value = cursor->Value(0);
    // Runs the query to its end; the value was copied out before the cursor moves on.
    while (cursor->Next()) {
    }
    if (IsNullValue(value))
        return "<null>";
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* integer = std::get_if<int64_t>(&value))
        return std::to_string(*integer);
    // What is left must be a double, or std::get throws. The text has six decimals: 1.5 gives
    // "1.500000".
    return std::to_string(std::get<double>(value));
}

std::string TDbTest::Scalar(const std::string& Sql, TSession& Through)
{
    return ScalarText(*Through.Connection(FDb.Name), Sql);
}

void TDbTest::MakeOrders(int Rows)
{
    Exec("create table orders (" + IdColumn() +
         ", shipdate date, note text, created timestamp, amount double precision, paid boolean)");
    // The recursive query below yields its first row before it tests the limit, so for 0 rows it
    // would still insert one.
    if (Rows == 0)
        return;
    if (IsSQLite())
        Exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < " + std::to_string(Rows) +
             ") insert into orders (shipdate, note, created, amount, paid) select date('2001-11-28', '+' || i || "
             "' days'), 'n' || i, null, i * 1.5, i % 2 from n");
    else
        Exec("insert into orders (shipdate, note, created, amount, paid) select date '2001-11-28' + i, 'n' || i, "
             "null, i * 1.5, i % 2 = 1 from generate_series(1, " +
             std::to_string(Rows) + ") as i");
}

bool LoopUntil(const std::function<bool()>& Done, std::chrono::seconds Limit)
{
    const auto end = std::chrono::steady_clock::now() + Limit;
    while (!Done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Application()->HandleMessage();
    }
    return true;
}

void LoopFor(std::chrono::milliseconds Time)
{
    const auto end = std::chrono::steady_clock::now() + Time;
    while (std::chrono::steady_clock::now() < end)
        Application()->HandleMessage();
}
