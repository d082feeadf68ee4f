#include "tests/cldr/db/db_calendar_fixture.h"

#include <unistd.h>

#include <atomic>

#include "cldr/controls/package_classes.h"
#include "tests/vcl/data/data_fixture.h"

using namespace vcl;

void TDbCalendarTest::SetUp()
{
    TFormTest::SetUp();
    cldr::RegisterPackageClasses();
    if (IsSQLite()) {
        FFolder = MakeTempFolder();
        FDatabase = MakeEmptyDatabase(FFolder);
        return;
    }
    FServer = TestServerAddress();
    if (FServer.empty())
        GTEST_SKIP() << "no PostgreSQL server for this run (QORV_TEST_PG_URL is unset; ./run test starts one)";
    static std::atomic<int> counter{0};
    FSchema = "c" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    Session().Connection(FServer)->Execute("create schema " + FSchema);
    FDatabase = FServer + (FServer.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + FSchema;
}

void TDbCalendarTest::TearDown()
{
    TFormTest::TearDown();   // the form and its tables go first
    Session().CloseDatabases();
    if (!FFolder.empty())
        RemoveFolder(FFolder);
    if (!FSchema.empty()) {
        try {
            Session().Connection(FServer)->Execute("drop schema " + FSchema + " cascade");
        } catch (const std::exception&) {
        }
        Session().CloseDatabases();
    }
}

void TDbCalendarTest::Exec(const std::string& Sql)
{
    Session().Connection(FDatabase)->Execute(Sql);
}

std::string TDbCalendarTest::ReadBack(const std::string& Sql)
{
    TSession other(nullptr);
    other.SetSessionName("ReadBack");
    return ScalarText(*other.Connection(FDatabase), Sql);
}

void TDbCalendarTest::MakeOrders(const std::vector<std::string>& ShipDates)
{
    const std::string id = IsSQLite() ? "id integer primary key" : "id serial primary key";
    Exec("create table orders (" + id + ", shipdate date, shipped timestamp, note text)");
    int n = 0;
    for (const std::string& date : ShipDates) {
        const std::string value = date.empty() ? "null" : (IsSQLite() ? "'" + date + "'" : "date '" + date + "'");
        Exec("insert into orders (shipdate, note) values (" + value + ", 'n" + std::to_string(++n) + "')");
    }
}

TTable* TDbCalendarTest::OpenOrders(const std::string& Name)
{
    FOrders = new TTable(Form());
    FOrders->SetDatabaseName(FDatabase);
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
    std::shared_ptr<int> count = FQueries;
    Session().Connection(FDatabase)->SetTrace([count](const std::string& Sql) {
        if (Sql.rfind("select distinct", 0) == 0)
            ++*count;
    });
}
