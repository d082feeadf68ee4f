/*
 * Gives each test a form and a database of its own and fills that database with orders. SetUp has
 * to run first, because Exec, ReadBack and OpenOrders reach the database through FDb.Name. A test
 * then calls MakeOrders and OpenOrders, in that order, and binds its controls to the source;
 * CurrentNote reads the table that OpenOrders left in FOrders.
 */
#include "tests/vcl/dbctrls/db_controls_fixture.h"

#include "vcl/data/session.h"
#include "vcl/dbctrls/dbctrls_classes.h"

using namespace vcl;

void TDbControlsTest::SetUp()
{
    TFormTest::SetUp();
    RegisterDBControlsClasses();
    FDb.Create(GetParam(), "g");
}

void TDbControlsTest::TearDown()
{
    TFormTest::TearDown();   // the form and its tables go first
    FDb.Drop();
}

void TDbControlsTest::Exec(const std::string& Sql)
{
    Session().Connection(FDb.Name)->Execute(Sql);
}

std::string TDbControlsTest::ReadBack(const std::string& Sql)
{
    TSession other(nullptr);
    other.SetSessionName("ReadBack");
    return ScalarText(*other.Connection(FDb.Name), Sql);
}

void TDbControlsTest::MakeOrders(int Rows)
{
    // The inserts below leave id out, so both engines number the rows themselves and row 1 can be
    // found by id = 1.
    const std::string id = IsSQLite() ? "id integer primary key" : "id serial primary key";
    Exec("create table orders (" + id + ", shipdate date, note text, amount integer)");
    // Rows must be at least 1: the recursive query yields i = 1 before it tests the bound, while
    // generate_series(1, 0) yields nothing.
    if (IsSQLite())
        Exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < " + std::to_string(Rows) +
             ") insert into orders (shipdate, note, amount) select date('2001-12-01', '+' || (i - 1) || ' days'), "
             "'n' || i, 10 * i from n");
    else
        Exec("insert into orders (shipdate, note, amount) select date '2001-12-01' + (i - 1), 'n' || i, 10 * i "
             "from generate_series(1, " +
             std::to_string(Rows) + ") as i");
}

TTable* TDbControlsTest::OpenOrders()
{
    // The form owns the table and the source, so both pointers are dead once TearDown has run.
    FOrders = new TTable(Form());
    FOrders->SetName("Orders");
    FOrders->SetDatabaseName(FDb.Name);
    FOrders->SetTableName("orders");
    FOrders->Open();
    FSource = new TDataSource(Form());
    FSource->SetName("OrdersSource");
    FSource->SetDataSet(FOrders);
    return FOrders;
}

std::string TDbControlsTest::CurrentNote() const
{
    TField* note = FOrders->FieldByName("note");
    return note->IsNull() ? "<null>" : note->AsString();
}
