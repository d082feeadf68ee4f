// What data sources and field links hear, in order, while a table is
// browsed and changed; links left working when their data set or source
// goes; and the message by which a control hands out its link.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/vcl/data/data_fixture.h"
#include "tests/support/form_test.h"
#include "vcl/controls/custom_control.h"
#include "vcl/data/data_link_message.h"
#include "vcl/data/data_source.h"
#include "vcl/data/field_data_link.h"
#include "vcl/data/table.h"
#include "vcl/sysutils/exceptions.h"

using namespace vcl;

QORV_DB_SUITE(DataEventsTest);

namespace {

// States other than the three named read as "insert", so a log entry with that word doesn't tell
// them apart.
const char* StateName(TDataSetState State)
{
    switch (State) {
    case dsInactive: return "inactive";
    case dsBrowse: return "browse";
    case dsEdit: return "edit";
    default: return "insert";
    }
}

// A data source and a link on the note field, writing down every notice.
struct TListener {
    // Handlers are set before the data set is attached, so the log also gets what attaching
    // causes. They capture this, so a listener must stay where it was built.
    TListener(TDataSet* DataSet, const std::string& FieldName)
    {
        Source = std::make_unique<TDataSource>(nullptr);
        Source->SetOnStateChange(
            [this](TObject*) { Log.push_back(std::string("source state ") + StateName(Source->State())); });
        // A null Field means the whole record may have changed, logged as "*"; otherwise the one
        // changed field is named.
        Source->SetOnDataChange([this](TObject*, TField* Field) {
            Log.push_back("source data " + (Field ? Field->FieldName() : std::string("*")));
        });
        Source->SetOnUpdateData([this](TObject*) { Log.push_back("source update"); });
        Link.SetOnActiveChange(
            [this](TObject*) { Log.push_back(std::string("link active ") + (Link.Active() ? "on" : "off")); });
        Link.SetOnEditingChange(
            [this](TObject*) { Log.push_back(std::string("link editing ") + (Link.Editing() ? "on" : "off")); });
        // Logs the text a control would show: "-" when no field is bound, nothing after the blank
        // when the field is empty.
        Link.SetOnDataChange([this](TObject* Sender) {
            EXPECT_EQ(Sender, &Link);
            Log.push_back("link data " + (Link.Field() ? Link.Field()->AsString() : std::string("-")));
        });
        Link.SetOnUpdateData([this](TObject*) { Log.push_back("link update"); });
        Link.SetFieldName(FieldName);
        Link.SetDataSource(Source.get());
        Source->SetDataSet(DataSet);
    }
    // Hands out the log and leaves it empty, so an expectation covers just the notices since the
    // last Take.
    std::vector<std::string> Take() { return std::exchange(Log, {}); }

    // Held by pointer so that a test can destroy the source while the link and the log live on.
    std::unique_ptr<TDataSource> Source;
    TFieldDataLink Link;
    std::vector<std::string> Log;
};

using TLog = std::vector<std::string>;

}   // namespace

TEST_P(DataEventsTest, BrowsingAndEditingNotifySourcesAndLinksInOrder)
{
    MakeOrders(3);
    TTable table(nullptr);
    table.SetDatabaseName(Database());
    table.SetTableName("orders");
    TListener listener(&table, "note");
    EXPECT_TRUE(listener.Take().empty());

    table.Open();
    // The link hears its data twice: first when the state change binds its field, before it
    // reports itself active, then again with the source's notice for the whole record.
    EXPECT_EQ(listener.Take(),
              (TLog{"source state browse", "link data n1", "link active on", "source data *", "link data n1"}));
    table.Next();
    // A move changes no state, so it brings data notices alone.
    EXPECT_EQ(listener.Take(), (TLog{"source data *", "link data n2"}));

    table.Edit();
    EXPECT_EQ(listener.Take(), (TLog{"source state edit", "link editing on", "source data *", "link data n2"}));
    table.FieldByName("amount")->SetAsFloat(9);   // another field: the link stays quiet
    EXPECT_EQ(listener.Take(), (TLog{"source data amount"}));
    table.FieldByName("note")->SetAsString("x");
    // A change to one field is reported under its name instead of "*", and the link passes it on
    // because the field is its own.
    EXPECT_EQ(listener.Take(), (TLog{"source data note", "link data x"}));

    // A control marks its own change; Post asks for it before writing.
    listener.Link.Modified();
    // Replaces the listener's handler with one that acts like a control: it writes its text into
    // the field when asked.
    listener.Link.SetOnUpdateData([&](TObject*) {
        listener.Log.push_back("link update");
        listener.Link.Field()->SetAsString("from control");
    });
    table.Post();
    // Post first collects the control's text, which sets off the field's own data notices, and
    // then returns to browse and announces the whole record. Were the text collected later, "from
    // control" would miss the row checked below.
    EXPECT_EQ(listener.Take(),
              (TLog{"source update", "link update", "source data note", "link data from control", "source state browse",
                    "link editing off", "source data *", "link data from control"}));
    EXPECT_EQ(Scalar("select note from orders where id = 2", Session()), "from control");

    table.Edit();
    // Drops the notices of Edit, so the next expectation holds those of Cancel alone.
    listener.Take();
    table.Cancel();
    // The same ending as Post but without "source update": Cancel doesn't ask the control for its
    // text.
    EXPECT_EQ(listener.Take(),
              (TLog{"source state browse", "link editing off", "source data *", "link data from control"}));

    table.Insert();
    // The new record's note is empty, so nothing follows "link data ".
    EXPECT_EQ(listener.Take(), (TLog{"source state insert", "link editing on", "source data *", "link data "}));
    // Cancelling the insert returns to record 2, which the Delete below depends on: it removes
    // that row and n3 moves up.
    table.Cancel();
    listener.Take();

    table.Delete();
    // Delete works from browse mode and stays there, so no state or editing notice appears.
    EXPECT_EQ(listener.Take(), (TLog{"source data *", "link data n3"}));

    table.Close();
    // The field is let go before the link reports itself inactive, so a handler for "active off"
    // already finds Field() null.
    EXPECT_EQ(listener.Take(), (TLog{"source state inactive", "link data -", "link active off"}));
    EXPECT_EQ(listener.Link.Field(), nullptr);
}

TEST_P(DataEventsTest, FieldLinkEditsResetsAndRespectsReadOnly)
{
    MakeOrders(2);
    TTable table(nullptr);
    table.SetDatabaseName(Database());
    table.SetTableName("orders");
    TListener listener(&table, "note");
    table.Open();
    listener.Take();

    // Editing through the link puts the table itself into edit mode.
    EXPECT_TRUE(listener.Link.Edit());
    EXPECT_EQ(table.State(), dsEdit);
    table.FieldByName("note")->SetAsString("typed");
    listener.Take();
    listener.Link.Reset();   // the control shows the field again
    // Reset shows the field's present value, "typed"; it doesn't undo the change to the field.
    EXPECT_EQ(listener.Take(), (TLog{"link data typed"}));
    // Marked and then reset: UpdateRecord has nothing to hand over.
    listener.Link.Modified();
    listener.Link.Reset();
    listener.Take();
    listener.Link.UpdateRecord();
    EXPECT_TRUE(listener.Take().empty());
    // Marked and not reset this time, so UpdateRecord does call the handler.
    listener.Link.Modified();
    listener.Link.UpdateRecord();
    EXPECT_EQ(listener.Take(), (TLog{"link update"}));
    // Back to browse, so the dsBrowse checks below show that a refused Edit changed nothing.
    table.Cancel();

    // The link's own flag and the table's are tried one at a time. With either set, Edit answers
    // false instead of raising, and the table stays in browse mode.
    listener.Link.SetReadOnly(true);
    EXPECT_FALSE(listener.Link.Edit());
    EXPECT_EQ(table.State(), dsBrowse);
    listener.Link.SetReadOnly(false);
    table.SetReadOnly(true);
    EXPECT_FALSE(listener.Link.CanModify());
    EXPECT_FALSE(listener.Link.Edit());
    EXPECT_EQ(table.State(), dsBrowse);

    // A disabled source cuts the link off although the table stays open; enabling it binds the
    // same field object again.
    listener.Source->SetEnabled(false);
    EXPECT_FALSE(listener.Link.Active());
    EXPECT_EQ(listener.Link.Field(), nullptr);
    listener.Source->SetEnabled(true);
    EXPECT_EQ(listener.Link.Field(), table.FieldByName("note"));

    listener.Link.SetDataSourceFixed(true);
    // A fixed source cannot even be replaced by null.
    EXPECT_THROW(listener.Link.SetDataSource(nullptr), EDatabaseError);
    listener.Link.SetDataSourceFixed(false);
}

TEST_P(DataEventsTest, ADataSetOrSourceDestroyedLeavesTheOthersWorkingAndUnbound)
{
    MakeOrders(2);
    auto table = std::make_unique<TTable>(nullptr);
    table->SetDatabaseName(Database());
    table->SetTableName("orders");
    table->Open();
    // The table is already open here, so attaching it binds the field at once, without waiting for
    // an Open.
    TListener listener(table.get(), "note");
    ASSERT_NE(listener.Link.Field(), nullptr);
    listener.Take();

    table.reset();
    EXPECT_EQ(listener.Source->DataSet(), nullptr);
    EXPECT_FALSE(listener.Link.Active());
    EXPECT_EQ(listener.Link.Field(), nullptr);
    // Destroying an open table sounds the same three notices as closing it.
    EXPECT_EQ(listener.Take(), (TLog{"source state inactive", "link data -", "link active off"}));
    EXPECT_FALSE(listener.Link.Edit());   // still answers, bound to nothing

    TTable another(nullptr);
    another.SetDatabaseName(Database());
    another.SetTableName("orders");
    // The link still has its field name, so opening the new table is enough to bind "note" there.
    listener.Source->SetDataSet(&another);
    another.Open();
    EXPECT_EQ(listener.Link.Field()->AsString(), "n1");

    // Now the source goes first: the link must forget its pointer to it and turn inactive.
    listener.Source.reset();
    EXPECT_EQ(listener.Link.DataSource(), nullptr);
    EXPECT_FALSE(listener.Link.Active());
    another.Next();   // the data set goes on without its source
    EXPECT_EQ(another.FieldByName("note")->AsString(), "n2");
}

namespace {

// A control that owns a field link and answers CM_GETDATALINK with it. Other messages go on to the
// base class, so it otherwise behaves like a plain control.
class TDataAwareProbe : public TCustomControl {
public:
    // Tells the link which control it serves, so the way back from link to control works too.
    explicit TDataAwareProbe(TComponent* AOwner) : TCustomControl(AOwner) { FLink.SetControl(this); }
    TFieldDataLink* Link() { return &FLink; }

protected:
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == CM_GETDATALINK) {
            SetDataLinkResult(Message, &FLink);
            return;
        }
        TCustomControl::Dispatch(Message);
    }

private:
    TFieldDataLink FLink;
};

class DataLinkMessageTest : public TFormTest {};

}   // namespace

TEST_F(DataLinkMessageTest, ADataAwareControlHandsOutItsLinkAndOthersNone)
{
    auto* aware = new TDataAwareProbe(Form());
    aware->SetParent(Form());
    auto* plain = new TCustomControl(Form());
    plain->SetParent(Form());
    EXPECT_EQ(GetDataLink(aware), aware->Link());
    // The downcast holds because the probe is known to hand out a TFieldDataLink; GetDataLink's
    // own result type is less specific.
    EXPECT_EQ(static_cast<TFieldDataLink*>(GetDataLink(aware))->Control(), aware);
    // A control that leaves the message unanswered gives null, so callers have to test the result.
    EXPECT_EQ(GetDataLink(plain), nullptr);
}
