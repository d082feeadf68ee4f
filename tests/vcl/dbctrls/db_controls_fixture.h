#pragma once
// A form with a database of its own for each test (a SQLite file, or a
// schema on the run's PostgreSQL server) and a table of orders on it, for
// the data-aware controls driven as a person drives them.
#include <string>

#include "tests/support/form_test.h"
#include "tests/vcl/data/data_fixture.h"
#include "vcl/data/data_source.h"
#include "vcl/data/table.h"

class TDbControlsTest : public TFormTest, public testing::WithParamInterface<vcl::TEngine> {
protected:
    TDbControlsTest() : TFormTest(420, 300) {}
    void SetUp() override;
    void TearDown() override;

    bool IsSQLite() const { return GetParam() == vcl::enSQLite; }
    void Exec(const std::string& Sql);
    // The first column of the first row, as text, read through a session of
    // its own (a second connection: it sees only what was committed).
    std::string ReadBack(const std::string& Sql);
    // orders(id, shipdate date, note text, amount integer) with Rows rows:
    // row i ships on 2001-12-01 plus i - 1 days, note "n<i>", amount 10 * i.
    void MakeOrders(int Rows);
    // An open table of orders and a source for it, on the form.
    vcl::TTable* OpenOrders();
    vcl::TTable* Orders() const { return FOrders; }
    vcl::TDataSource* Source() const { return FSource; }
    // The current record's note ("<null>" for null).
    std::string CurrentNote() const;

private:
    TTestDatabase FDb;
    vcl::TTable* FOrders = nullptr;
    vcl::TDataSource* FSource = nullptr;
};

#define QORV_DB_CONTROLS_SUITE(Suite)                                                                                  \
    class Suite : public TDbControlsTest {};                                                                           \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, testing::Values(vcl::enSQLite, vcl::enPostgreSQL), EngineName)
