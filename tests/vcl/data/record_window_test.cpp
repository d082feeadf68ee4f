// The window of records a data set keeps for links that show many at once
// (a grid): what such a link sees after each kind of move and write, on
// both engines, with the table's own fetch window (256 rows) crossed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/vcl/data/data_fixture.h"
#include "vcl/data/data_link.h"
#include "vcl/data/data_source.h"
#include "vcl/data/table.h"

using namespace vcl;

QORV_DB_SUITE(RecordWindowTest);

namespace {

// A link that shows Rows records, as a grid of that many rows would.
struct TWindowView {
    TWindowView(TDataSet& DataSet, int Rows)
    {
        Source.SetDataSet(&DataSet);
        Link.SetBufferCount(Rows);
        Link.SetDataSource(&Source);
    }
    // The notes of the rows the link sees, the current one in brackets.
    std::string Rows()
    {
        std::string text;
        TField* note = Source.DataSet()->FieldByName("note");
        const int active = Link.ActiveRecord();
        for (int row = 0; row < Link.RecordCount(); ++row) {
            Link.SetActiveRecord(row);
            const std::string value = note->IsNull() ? "-" : note->AsString();
            text += (row ? " " : "") + (row == active ? "[" + value + "]" : value);
        }
        Link.SetActiveRecord(active);
        return text;
    }

    TDataSource Source{nullptr};
    TDataLink Link;
};

std::unique_ptr<TTable> OpenOrders(const std::string& Database)
{
    auto table = std::make_unique<TTable>(nullptr);
    table->SetDatabaseName(Database);
    table->SetTableName("orders");
    table->Open();
    return table;
}

}   // namespace

TEST_P(RecordWindowTest, MovesShowTheCurrentRecordInAWindowThatScrollsOnlyAtItsEdges)
{
    MakeOrders(600);
    auto table = OpenOrders(Database());
    TWindowView view(*table, 4);
    EXPECT_EQ(view.Rows(), "[n1] n2 n3 n4");
    struct Step {
        const char* What;
        int Distance;   // MoveBy; 1000 for Last, -1000 for First
        const char* Rows;
    };
    const Step steps[] = {
        {"within the window", 2, "n1 n2 [n3] n4"},
        {"one past the bottom", 2, "n2 n3 n4 [n5]"},
        {"a page on", 4, "n6 n7 n8 [n9]"},
        {"back to the top row", -3, "[n6] n7 n8 n9"},
        {"past the top", -2, "[n4] n5 n6 n7"},
        {"over the table's fetch window", 300, "n301 n302 n303 [n304]"},
        {"to the end", 1000, "n597 n598 n599 [n600]"},
        {"back over the fetch window", -400, "[n200] n201 n202 n203"},
        {"to the start", -1000, "[n1] n2 n3 n4"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        if (step.Distance == 1000)
            table->Last();
        else if (step.Distance == -1000)
            table->First();
        else
            table->MoveBy(step.Distance);
        EXPECT_EQ(view.Rows(), step.Rows);
    }
    // The fields read the current record again once the rows are painted.
    EXPECT_EQ(table->FieldByName("note")->AsString(), "n1");
}

TEST_P(RecordWindowTest, AWindowLargerThanTheTableShowsEveryRecordAndGrowsWithAnInsert)
{
    MakeOrders(3);
    auto table = OpenOrders(Database());
    TWindowView view(*table, 5);
    table->Last();
    EXPECT_EQ(view.Rows(), "n1 n2 [n3]");
    table->Prior();
    table->Insert();
    EXPECT_EQ(view.Rows(), "n1 [-] n2 n3");
    table->FieldByName("note")->SetAsString("new");
    table->Post();   // the key puts it last
    EXPECT_EQ(view.Rows(), "n1 n2 n3 [new]");
    table->Delete();
    EXPECT_EQ(view.Rows(), "n1 n2 [n3]");
}

TEST_P(RecordWindowTest, WritesKeepTheCurrentRecordsPlaceAndShowWhatIsOnDisk)
{
    MakeOrders(10);
    auto table = OpenOrders(Database());
    TWindowView view(*table, 4);
    table->MoveBy(5);
    ASSERT_EQ(view.Rows(), "n3 n4 n5 [n6]");
    table->Prior();
    table->Insert();   // the last row leaves the window
    EXPECT_EQ(view.Rows(), "n3 n4 [-] n5");
    table->Cancel();
    EXPECT_EQ(view.Rows(), "n3 n4 [n5] n6");
    table->Edit();
    table->FieldByName("note")->SetAsString("edited");
    EXPECT_EQ(view.Rows(), "n3 n4 [edited] n6");   // the edit shows in its row before the post
    table->Post();
    EXPECT_EQ(view.Rows(), "n3 n4 [edited] n6");
    table->Delete();
    EXPECT_EQ(view.Rows(), "n3 n4 [n6] n7");
    Exec("update orders set note = 'other' where id = 7");
    table->Refresh();
    EXPECT_EQ(view.Rows(), "n3 n4 [n6] other");
    table->Close();
    EXPECT_EQ(view.Link.RecordCount(), 0);
}

TEST_P(RecordWindowTest, ALinkThatAsksForMoreRowsSeesThemAtOnceAndAPlainLinkStaysOnTheCurrentRecord)
{
    MakeOrders(10);
    auto table = OpenOrders(Database());
    TWindowView grid(*table, 2);
    TWindowView field(*table, 1);
    table->MoveBy(3);
    EXPECT_EQ(grid.Rows(), "n3 [n4]");
    EXPECT_EQ(field.Rows(), "[n4]");
    grid.Link.SetBufferCount(5);   // a grid made taller keeps the current record's row
    EXPECT_EQ(grid.Rows(), "n3 [n4] n5 n6 n7");
    EXPECT_EQ(field.Rows(), "[n4]");
    grid.Link.SetBufferCount(3);
    EXPECT_EQ(grid.Rows(), "n3 [n4] n5");
}
