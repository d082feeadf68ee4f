// Tables, queries and data sources in form files: their published
// properties, the source's DataSet reference, and a table stored open.
#include <gtest/gtest.h>

#include <memory>

#include "tests/vcl/data/data_fixture.h"
#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/data/data_classes.h"
#include "vcl/data/query.h"
#include "vcl/data/table.h"

using namespace vcl;

namespace {

// An empty root component that owns the sources, tables and queries. It adds nothing of its own,
// but needs a registered class name for the reader to create it from text.
class TTestDataModule : public TComponent {
public:
    explicit TTestDataModule(TComponent* AOwner) : TComponent(AOwner) {}
};

void RegisterTestClasses()
{
    // A static's initialiser runs once in a process, so the classes are registered a single time
    // however many tests call this. The comma operator drops the results of both calls and leaves
    // true.
    static const bool done = (RegisterDataClasses(), RegisterClass<TTestDataModule, TComponent>("TTestDataModule"),
                              true);
    (void)done;
}

class DataFormFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestClasses();
        FFolder = MakeTempFolder();
        FPath = MakeEmptyDatabase(FFolder);
        Session().Connection(FPath)->Execute("create table orders (id integer primary key, shipdate date)");
        Session().Connection(FPath)->Execute("insert into orders (shipdate) values ('2001-12-17')");
    }
    // Connections are closed before the folder holding their file is removed.
    void TearDown() override
    {
        Session().CloseDatabases();
        RemoveFolder(FFolder);
    }
    std::string FFolder;
    std::string FPath;
};

}   // namespace

TEST_F(DataFormFileTest, ComponentsRoundTripAndTheSourceFindsItsDataSet)
{
    TTestDataModule module(nullptr);
    module.SetName("Module1");
    // The source comes first in the text, so its DataSet names a table read later.
    auto* source = new TDataSource(&module);
    source->SetName("OrdersSource");
    source->SetAutoEdit(false);
    auto* table = new TTable(&module);
    table->SetName("Orders");
    table->SetDatabaseName(FPath);
    table->SetTableName("orders");
    table->SetReadOnly(true);
    table->SetUpdateMode(upWhereChanged);
    // Opened before writing, so that the text stores the table as active.
    table->Open();
    source->SetDataSet(table);
    auto* query = new TQuery(&module);
    query->SetName("Months");
    query->SetDatabaseName(FPath);
    query->SQL()->Add("select shipdate from orders");
    query->SQL()->Add(R"(where shipdate >= "12/1/2001")");

    const std::string text = WriteComponentToText(&module);
    // The reference is stored as the component's name, which the reader must resolve to an object.
    EXPECT_NE(text.find("DataSet = Orders"), std::string::npos) << text;
    EXPECT_NE(text.find("Active = True"), std::string::npos) << text;

    std::unique_ptr<TComponent> read = ReadComponentFromText(text);
    // A dynamic_cast gives null both for a missing component and for one of the wrong class, so
    // the one ASSERT below covers either.
    auto* readSource = dynamic_cast<TDataSource*>(read->FindComponent("OrdersSource"));
    auto* readTable = dynamic_cast<TTable*>(read->FindComponent("Orders"));
    auto* readQuery = dynamic_cast<TQuery*>(read->FindComponent("Months"));
    ASSERT_TRUE(readSource && readTable && readQuery);
    // Must be the newly read table, not the one of the same name still living in module.
    EXPECT_EQ(readSource->DataSet(), readTable);
    EXPECT_FALSE(readSource->AutoEdit());
    EXPECT_TRUE(readTable->Active());   // opened once the whole text was read
    EXPECT_TRUE(readTable->ReadOnly());
    EXPECT_EQ(readTable->UpdateMode(), upWhereChanged);
    EXPECT_EQ(readSource->State(), dsBrowse);
    EXPECT_EQ(readTable->FieldByName("shipdate")->AsString().empty(), false);
    EXPECT_EQ(readQuery->SQL()->Text(), query->SQL()->Text());
    // Compared before readQuery is opened, because an open query could be written differently from
    // the closed one in text.
    EXPECT_EQ(WriteComponentToText(read.get()), text);
    readQuery->Open();
    // The single row, 17 December 2001, lies after the query's 12/1/2001 (month first).
    EXPECT_EQ(readQuery->RecordCount(), 1);
}
