// Word of posted and deleted rows, and the data version that tells a
// database changed, on both engines.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "tests/vcl/data/data_fixture.h"
#include "vcl/data/field.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"
#include "vcl/data/table_writes.h"
#include "vcl/sysutils/exceptions.h"

using namespace vcl;

QORV_DB_SUITE(TableWritesTest);

namespace {

std::unique_ptr<TTable> OpenTable(const std::string& Database, const std::string& Name, const std::string& Session = "")
{
    auto table = std::make_unique<TTable>(nullptr);
    table->SetSessionName(Session);
    table->SetDatabaseName(Database);
    table->SetTableName(Name);
    table->Open();
    return table;
}

std::string Text(const TDbValue& Value)
{
    return IsNullValue(Value) ? "null" : std::get<std::string>(Value);
}

}   // namespace

// Each write that reached the engine is told once, with the row's value
// before and after it; one that failed or changed nothing is not told.
TEST_P(TableWritesTest, EveryWrittenRowIsToldWithItsValuesBeforeAndAfter)
{
    MakeOrders(3);   // ship on 2001-11-29, -30, 12-01
    auto orders = OpenTable(Database(), "orders");
    std::vector<std::string> heard;
    const TTableWriteListener listener([&](const TTableWrite& Write) {
        heard.push_back(Text(Write.ValueBefore("SHIPDATE")) + " -> " + Text(Write.ValueAfter("shipdate")) +
                        (Write.Reaches(*orders) ? "" : " elsewhere"));
    });
    orders->Edit();
    orders->FieldByName("shipdate")->SetAsDateTime(EncodeDate(2001, 12, 24));
    orders->Post();
    orders->Edit();
    orders->Post();   // nothing written
    orders->Edit();
    orders->FieldByName("note")->SetAsString("x");
    orders->Cancel();   // given up
    orders->Append();
    orders->FieldByName("shipdate")->SetAsDateTime(EncodeDate(2002, 1, 9));
    orders->Post();
    orders->Last();
    orders->Delete();
    EXPECT_EQ(heard,
              (std::vector<std::string>{"2001-11-29 -> 2001-12-24", "null -> 2002-01-09", "2002-01-09 -> null"}));

    orders->First();
    orders->Edit();
    orders->FieldByName("note")->SetAsString("lost");
    Exec("delete from orders where note = 'n1'");   // another user deleted the row meanwhile
    EXPECT_THROW(orders->Post(), EDatabaseError);
    EXPECT_EQ(heard.size(), 3u);
}

// The same table, however its database and name are spelt and whichever
// session reaches it; another table or database is not it.
TEST_P(TableWritesTest, AWriteReachesTheSameTableHoweverItIsNamed)
{
    MakeOrders(1);
    Exec(std::string("create table lines (") + IdColumn() + ", note text)");
    std::string database = Database();
    if (IsSQLite()) {   // the file by an alias and by a path relative to here
        database = std::filesystem::relative(Database()).string();
        Session().AddAlias("OrdersAlias", Database());
    }
    TSession other(nullptr);
    other.SetSessionName("Other");
    auto writer = OpenTable(Database(), "orders");
    auto sameByAlias = OpenTable(IsSQLite() ? "OrdersAlias" : Database(), "ORDERS");
    auto sameElsewhere = OpenTable(database, "Orders", "Other");
    auto lines = OpenTable(Database(), "lines");
    const std::string otherFolder = MakeTempFolder();
    const std::string otherDatabase = MakeEmptyDatabase(otherFolder);
    Session().Connection(otherDatabase)->Execute("create table orders (id integer primary key, note text)");
    auto otherOrders = OpenTable(otherDatabase, "orders");
    std::vector<bool> reaches;
    const TTableWriteListener listener([&](const TTableWrite& Write) {
        for (const TTable* table :
             {writer.get(), sameByAlias.get(), sameElsewhere.get(), lines.get(), otherOrders.get()})
            reaches.push_back(Write.Reaches(*table));
    });
    writer->Edit();
    writer->FieldByName("note")->SetAsString("x");
    writer->Post();
    EXPECT_EQ(reaches, (std::vector<bool>{true, true, true, false, false}));
    if (IsSQLite())
        Session().DeleteAlias("OrdersAlias");
    otherOrders.reset();
    RemoveFolder(otherFolder);
}

// The version stays while the database is only read, and moves with a commit
// of this connection or of another one.
TEST_P(TableWritesTest, TheDataVersionMovesWithEveryCommit)
{
    MakeOrders(2);
    TSession other(nullptr);
    other.SetSessionName("Other");
    const auto own = Session().Connection(Database());
    const auto another = other.Connection(Database());
    const std::string start = own->DataVersion();
    Scalar("select count(*) from orders", other);
    Scalar("select count(*) from orders", Session());
    if (IsSQLite()) {   // a PostgreSQL snapshot also moves with the other tests' writes on the server
        EXPECT_EQ(own->DataVersion(), start);
    }
    another->Execute("update orders set note = 'b' where id = 1");
    const std::string afterOther = own->DataVersion();
    EXPECT_NE(afterOther, start);
    own->Execute("update orders set note = 'c' where id = 1");
    EXPECT_NE(own->DataVersion(), afterOther);
}
