#pragma once
// A database for each test: a new SQLite file in a temporary folder, or a
// schema of its own on the PostgreSQL server of the run (QORV_TEST_PG_URL).
// The tests that run on both are TEST_P of TDbTest, instantiated for both
// engines.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "vcl/data/connection.h"
#include "vcl/data/session.h"

// The first column of the first row of a query on Connection, as text
// ("<no row>", "<null>" where there is none).
std::string ScalarText(vcl::TDbConnection& Connection, const std::string& Sql);

// One test's database: a new SQLite file in a temporary folder, or a schema
// of its own (named SchemaPrefix + a number) on the run's PostgreSQL server.
// Create raises a skip of the test where there is no server; Drop removes
// what Create made and closes the default session's connections.
struct TTestDatabase {
    void Create(vcl::TEngine Engine, const std::string& SchemaPrefix);
    void Drop();

    std::string Name;   // the DatabaseName to open it by
    std::string Folder;
    std::string Schema;
    std::string Server;
};

class TDbTest : public testing::TestWithParam<vcl::TEngine> {
protected:
    void SetUp() override;
    void TearDown() override;

    vcl::TEngine Engine() const { return GetParam(); }
    bool IsSQLite() const { return GetParam() == vcl::enSQLite; }
    // The DatabaseName of this test's database.
    const std::string& Database() const { return FDb.Name; }
    // Runs SQL on the default session's connection.
    void Exec(const std::string& Sql);
    // The first column of the first row of a query, as text.
    std::string Scalar(const std::string& Sql, vcl::TSession& Through);
    // An integer key column that numbers new rows by itself.
    std::string IdColumn() const { return IsSQLite() ? "id integer primary key" : "id serial primary key"; }
    // ORDERS(id, shipdate date, note text, created timestamp, amount, paid) with Rows rows:
    // row i ships on 2001-11-28 plus i days, note "n<i>".
    void MakeOrders(int Rows);

private:
    TTestDatabase FDb;
};

// The address of the run's PostgreSQL server, empty when there is none.
std::string TestServerAddress();
// A new empty folder under the system's temporary folder.
std::string MakeTempFolder();
void RemoveFolder(const std::string& Path);
// An empty SQLite database file (SQLite takes an empty file for an empty database).
std::string MakeEmptyDatabase(const std::string& Folder, const std::string& Name = "test.db");

// Runs the loop until Done holds, for at most Limit of real time (a
// worker's thread knows no test clock); false when the time ran out.
bool LoopUntil(const std::function<bool()>& Done, std::chrono::seconds Limit = std::chrono::seconds(20));
// Runs the loop for a while of real time: long enough for a result that was to come.
void LoopFor(std::chrono::milliseconds Time);

std::string EngineName(const testing::TestParamInfo<vcl::TEngine>& Info);

// A suite of TEST_P cases that runs on SQLite and on PostgreSQL.
#define QORV_DB_SUITE(Suite)                                                                                           \
    class Suite : public TDbTest {};                                                                                   \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, testing::Values(vcl::enSQLite, vcl::enPostgreSQL), EngineName)
