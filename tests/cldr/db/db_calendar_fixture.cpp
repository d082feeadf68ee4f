/*
 * Stages each test's database through the default session, the one whose connection the counters
 * trace, while ReadBack and ServerSnapshot look on through short-lived sessions of their own.
 * SetUp must have created the database first, since the SQL helpers reach it by FDb.Name.
 * MakeOrders builds the table that OpenOrders opens, and OpenOrders leaves behind the source a
 * calendar is then bound to.
 */
#include "tests/cldr/db/db_calendar_fixture.h"

#include <unistd.h>

#include <atomic>

#include "cldr/db/package_classes.h"
#include "tests/vcl/data/data_fixture.h"

using namespace vcl;

void TDbCalendarTest::SetUp()
{
    TFormTest::SetUp();
    cldr::RegisterPackageClasses();
    FDb.Create(GetParam(), "c");
}

void TDbCalendarTest::TearDown()
{
    TFormTest::TearDown();   // the form and its tables go first
    FDb.Drop();
}

void TDbCalendarTest::Exec(const std::string& Sql)
{
    Session().Connection(FDb.Name)->Execute(Sql);
}

std::string TDbCalendarTest::ReadBack(const std::string& Sql)
{
    TSession other(nullptr);
    other.SetSessionName("ReadBack");
    return ScalarText(*other.Connection(FDb.Name), Sql);
}

void TDbCalendarTest::MakeOrders(const std::vector<std::string>& ShipDates)
{
    // Either form numbers the rows itself, so the inserts below leave id out.
    const std::string id = IsSQLite() ? "id integer primary key" : "id serial primary key";
    Exec("create table orders (" + id + ", shipdate date, shipped timestamp, note text)");
    int n = 0;
    for (const std::string& date : ShipDates) {
        const std::string value = date.empty() ? "null" : (IsSQLite() ? "'" + date + "'" : "date '" + date + "'");
        // Notes count from 1: {"", "2001-12-17"} gives n1 a null date and n2 the 17th.
        Exec("insert into orders (shipdate, note) values (" + value + ", 'n" + std::to_string(++n) + "')");
    }
}

TTable* TDbCalendarTest::OpenOrders(const std::string& Name)
{
    FOrders = new TTable(Form());
    FOrders->SetDatabaseName(FDb.Name);
    FOrders->SetTableName(Name);
    FOrders->Open();
    FSource = new TDataSource(Form());
    FSource->SetDataSet(FOrders);
    return FOrders;
}

void TDbCalendarTest::ClickDay(cldr::TFullCalendarAncestor* Calendar, int Day)
{
    cldr::TCalendarLighted* grid = Calendar->Calendar();
    for (int row = 1; row <= 6; ++row) {
        for (int col = 0; col < 7; ++col) {
            // The whole text must match, so day 1 does not stop at 10 or 21.
            if (grid->GetCellText(col, row) == std::to_string(Day)) {
                const TRect cell = grid->CellRect(col, row);
                ClickAt(grid, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
                return;
            }
        }
    }
    ADD_FAILURE() << "day " << Day << " is not in the grid";
}

void TDbCalendarTest::CountQueries()
{
    // The trace shares ownership of the counters instead of capturing the fixture, so it may
    // outlive the test object.
    std::shared_ptr<int> count = FQueries, others = FOthers;
    Session().Connection(FDb.Name)->SetTrace([count, others](const std::string& Sql) {
        if (Sql.rfind("select distinct", 0) == 0)
            ++*count;
        else if (Sql != "PRAGMA data_version")
            ++*others;
    });
}

int TDbCalendarTest::TableScans(const std::string& Table)
{
    const auto connection = Session().Connection(FDb.Name);
    connection->Execute("select pg_stat_force_next_flush()");   // flushed as the statement ends
    // idx_scan is null for a table without indexes, which would make the whole sum null.
    return std::stoi(ScalarText(*connection, "select coalesce(seq_scan, 0) + coalesce(idx_scan, 0) from "
                                             "pg_stat_user_tables where relid = '" +
                                                 Table + "'::regclass"));
}

std::string TDbCalendarTest::ServerSnapshot()
{
    TSession probe(nullptr);
    probe.SetSessionName("Snapshot");
    // Reading takes no transaction id, so the probe itself does not move the snapshot.
    return ScalarText(*probe.Connection(FDb.Name), "select pg_current_snapshot()::text");
}
