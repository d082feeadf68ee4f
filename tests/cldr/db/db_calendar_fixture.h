#pragma once
// A form with a database of its own for each test (a SQLite file, or a
// schema on the run's PostgreSQL server), a table of orders on it, and
// helpers that act as a person would: clicking a day of a calendar's grid,
// counting the month queries the engine ran.
#include <memory>
#include <string>
#include <vector>

#include "cldr/db/dbq_full_calendar_light.h"
#include "tests/support/form_test.h"
#include "tests/vcl/data/data_fixture.h"
#include "vcl/data/connection.h"
#include "vcl/data/data_source.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"

class TDbCalendarTest : public TFormTest, public testing::WithParamInterface<vcl::TEngine> {
protected:
    TDbCalendarTest() : TFormTest(420, 320) {}
    void SetUp() override;
    void TearDown() override;

    bool IsSQLite() const { return GetParam() == vcl::enSQLite; }
    const std::string& Database() const { return FDb.Name; }
    void Exec(const std::string& Sql);
    // The first column of the first row, as text, read through a session
    // of its own (a second connection: it sees only what was committed).
    std::string ReadBack(const std::string& Sql);
    // orders(id, shipdate date, shipped timestamp, note text), one row per
    // entry: "2001-12-17", or "" for null; shipped stays null.
    void MakeOrders(const std::vector<std::string>& ShipDates);

    // An open table of orders and a source for it, on the form.
    vcl::TTable* OpenOrders(const std::string& Name = "orders");
    vcl::TDataSource* Source() const { return FSource; }
    vcl::TTable* Orders() const { return FOrders; }

    // A calendar on the form, bound to Field of the orders' source (unbound for "").
    template <class C>
    C* MakeCalendar(const std::string& Field = "shipdate")
    {
        auto* calendar = new C(Form());
        calendar->SetParent(Form());
        calendar->SetBounds(8, 8, 240, 240);
        if (FSource && !Field.empty()) {
            calendar->SetDataSource(FSource);
            calendar->SetDataField(Field);
        }
        ProcessMessages();
        return calendar;
    }

    // Clicks the cell of Day (of the shown month) in the calendar's grid.
    void ClickDay(cldr::TFullCalendarAncestor* Calendar, int Day);
    // Counts the month queries (select distinct ...) the engine starts, and
    // apart from them every statement but the data-version check.
    void CountQueries();
    int Queries() const { return *FQueries; }
    int OtherStatements() const { return *FOthers; }
    // How often the server has read the table (its scans, sequential and by
    // index), from PostgreSQL's own statistics; the default session's
    // connection, the calendars' own, hands its figures in first.
    int TableScans(const std::string& Table);
    // The PostgreSQL server's current snapshot, read through a connection
    // of its own: while it stands still, nothing was written anywhere.
    std::string ServerSnapshot();

private:
    TTestDatabase FDb;
    vcl::TTable* FOrders = nullptr;
    vcl::TDataSource* FSource = nullptr;
    std::shared_ptr<int> FQueries = std::make_shared<int>(0);
    std::shared_ptr<int> FOthers = std::make_shared<int>(0);
};

// Runs the suite's cases (a descendant of TDbCalendarTest) on both engines.
#define QORV_DB_CALENDAR_ENGINES(Suite)                                                                                \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, testing::Values(vcl::enSQLite, vcl::enPostgreSQL),                        \
                             [](const testing::TestParamInfo<vcl::TEngine>& Info) {                                    \
                                 return std::string(Info.param == vcl::enSQLite ? "SQLite" : "PostgreSQL");            \
                             })

#define QORV_DB_CALENDAR_SUITE(Suite)                                                                                  \
    class Suite : public TDbCalendarTest {};                                                                           \
    QORV_DB_CALENDAR_ENGINES(Suite)
