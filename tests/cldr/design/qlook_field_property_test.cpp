// TQLookFieldProperty on real SQLite tables: the drop-down of an open
// lookup table's date fields in field order, none for a closed or missing
// table, an empty one for a table without date fields, plain text up to 60
// characters otherwise. The editor reads the table through the edited
// component's published LookUpTable: a small component publishing that
// property shows the editor's own rules, the package's query-highlighted
// calendar that the registration gives it the editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cldr/db/dbq_full_calendar_light.h"
#include "cldr/design/qlook_field_property.h"
#include "cldr/design/register.h"
#include "tests/support/form_test.h"
#include "tests/support/temp_folder.h"
#include "vcl/data/data_classes.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"
#include "vcl/designer/designer.h"
#include "vcl/designer/registry.h"
#include "vcl/sysutils/exceptions.h"

using namespace vcl;

namespace {

class TLookUpHolder : public TComponent {
public:
    using TComponent::TComponent;
    TTable* LookUpTable() const { return FLookUpTable; }
    void SetLookUpTable(TTable* Value) { FLookUpTable = Value; }
    const std::string& LookUpField() const { return FLookUpField; }
    void SetLookUpField(const std::string& Value) { FLookUpField = Value; }

private:
    TTable* FLookUpTable = nullptr;
    std::string FLookUpField;
};

void RegisterHolder()
{
    static const bool done = (RegisterDataClasses(),
                              RegisterClass<TLookUpHolder, TComponent>("TLookUpHolder")
                                  .Property("LookUpTable", &TLookUpHolder::LookUpTable, &TLookUpHolder::SetLookUpTable,
                                            static_cast<TTable*>(nullptr))
                                  .Property("LookUpField", &TLookUpHolder::LookUpField, &TLookUpHolder::SetLookUpField,
                                            std::string()),
                              true);
    (void)done;
}

class TCountingDesigner : public TDesigner {
public:
    TComponent* Root() const override { return nullptr; }
    void Modified() override { ++Changes; }
    int Changes = 0;
};

class QLookFieldPropertyTest : public TFormTest {
protected:
    QLookFieldPropertyTest()
    {
        RegisterHolder();
        FFolder = MakeTempFolder("qorv-lookup");
        FDatabase = FFolder + "/lookup.db";
        std::ofstream(FDatabase, std::ios::binary).flush();   // SQLite takes an empty file for an empty database
        Exec("create table orders (ID integer primary key, SHIPDATE date, NOTE varchar(20), CREATED timestamp)");
        Exec("create table notes (id integer primary key, body text, amount real)");
        Exec("create table times (at time, label text)");
        Exec("insert into orders (SHIPDATE, NOTE, CREATED) values ('2001-12-01', 'n', '2001-11-28 10:00:00')");
    }
    ~QLookFieldPropertyTest() override
    {
        Table.Close();
        Session().CloseDatabases();
        std::error_code ignored;
        std::filesystem::remove_all(FFolder, ignored);
    }
    void Exec(const std::string& Sql) { Session().Connection(FDatabase)->Execute(Sql); }
    void OpenTable(const std::string& Name)
    {
        Table.Close();
        Table.SetDatabaseName(FDatabase);
        Table.SetTableName(Name);
        Table.Open();
    }
    cldr::TQLookFieldProperty Editor(TPersistent* Component)
    {
        return cldr::TQLookFieldProperty(&Designer, {Component}, GetPropInfo(Component, "LookUpField"));
    }
    static std::vector<std::string> Offered(TPropertyEditor& Editor)
    {
        std::vector<std::string> values;
        Editor.GetValues([&values](const std::string& Value) { values.push_back(Value); });
        return values;
    }

    std::string FFolder, FDatabase;
    TCountingDesigner Designer;
    TTable Table{nullptr};
    TLookUpHolder Calendar{nullptr};
};

TEST_F(QLookFieldPropertyTest, AnOpenTableOffersItsDateFieldsInFieldOrder)
{
    struct Case {
        const char* Table;
        std::vector<std::string> Offered;
    };
    const Case cases[] = {
        {"orders", {"SHIPDATE", "CREATED"}},   // ID and NOTE left out; as the table names them, not sorted
        {"notes", {}},                         // offered, and empty
        {"times", {"at"}},                     // a time field is a date-and-time field too
    };
    Calendar.SetLookUpTable(&Table);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Table);
        OpenTable(c.Table);
        cldr::TQLookFieldProperty editor = Editor(&Calendar);
        editor.Activate();
        EXPECT_EQ(editor.GetAttributes(), TPropertyAttributes{paValueList});
        EXPECT_EQ(Offered(editor), c.Offered);
    }
}

TEST_F(QLookFieldPropertyTest, NoTableAClosedOneOrAMissingOneOffersNothing)
{
    TTable missing(nullptr);
    missing.SetDatabaseName(FDatabase);
    missing.SetTableName("no_such_table");
    EXPECT_THROW(missing.Open(), EDatabaseError);
    Table.SetDatabaseName(FDatabase);
    Table.SetTableName("orders");   // assigned, never opened
    for (TTable* table : {static_cast<TTable*>(nullptr), &Table, &missing}) {
        SCOPED_TRACE(table ? table->TableName() : "none");
        Calendar.SetLookUpTable(table);
        cldr::TQLookFieldProperty editor = Editor(&Calendar);
        editor.Activate();
        EXPECT_TRUE(editor.GetAttributes().Empty());
        EXPECT_TRUE(Offered(editor).empty());
        EXPECT_EQ(editor.GetEditLimit(), 60);
        const std::string sixty(60, 'F');
        editor.SetValue(sixty);   // typed as plain text
        EXPECT_EQ(Calendar.LookUpField(), sixty);
        EXPECT_EQ(editor.GetValue(), sixty);
    }
}

// Activate fixes the attributes; GetValues looks at the table at each call.
TEST_F(QLookFieldPropertyTest, OpeningOrClosingAfterActivationShowsInTheListOnly)
{
    Calendar.SetLookUpTable(&Table);
    OpenTable("orders");
    cldr::TQLookFieldProperty editor = Editor(&Calendar);
    editor.Activate();
    Table.Close();
    EXPECT_EQ(editor.GetAttributes(), TPropertyAttributes{paValueList});
    EXPECT_TRUE(Offered(editor).empty());
    Table.Open();
    EXPECT_EQ(Offered(editor).size(), 2u);
    editor.Activate();
    EXPECT_EQ(editor.GetAttributes(), TPropertyAttributes{paValueList});
    Table.Close();
    editor.Activate();
    EXPECT_TRUE(editor.GetAttributes().Empty());
}

TEST_F(QLookFieldPropertyTest, AnyTextIsStoredUnchangedIntoEverySelectedCalendar)
{
    OpenTable("orders");
    TLookUpHolder second(nullptr);
    Calendar.SetLookUpTable(&Table);
    second.SetLookUpTable(&Table);
    cldr::TQLookFieldProperty editor(&Designer, {&Calendar, &second}, GetPropInfo(&Calendar, "LookUpField"));
    editor.Activate();
    editor.SetValue("NOTE");   // not a date field: stored all the same
    EXPECT_EQ(Calendar.LookUpField(), "NOTE");
    EXPECT_EQ(second.LookUpField(), "NOTE");
    editor.SetValue("no field of the table");
    EXPECT_EQ(second.LookUpField(), "no field of the table");
    EXPECT_EQ(Designer.Changes, 2);
}

// The designer finds the editor for the calendar's LookUpField through the
// registration, and it reads that calendar's table.
TEST_F(QLookFieldPropertyTest, TheQueryHighlightedCalendarGetsTheEditorThroughRegister)
{
    cldr::Register();
    cldr::TDBQFullCalendarLight calendar(nullptr);
    calendar.SetLookUpTable(&Table);
    const TPropInfo* property = GetPropInfo(&calendar, "LookUpField");
    ASSERT_NE(property, nullptr);
    const TPropertyEditorClass editorClass = GetEditorClass(property, calendar.ClassInfo());
    EXPECT_EQ(editorClass.Name, "TQLookFieldProperty");
    const std::unique_ptr<TPropertyEditor> editor = editorClass.Create(&Designer, {&calendar}, property);
    editor->Activate();
    EXPECT_TRUE(editor->GetAttributes().Empty());   // assigned, not open
    OpenTable("orders");
    editor->Activate();
    EXPECT_EQ(editor->GetAttributes(), TPropertyAttributes{paValueList});
    EXPECT_EQ(Offered(*editor), (std::vector<std::string>{"SHIPDATE", "CREATED"}));
    editor->SetValue("SHIPDATE");
    EXPECT_EQ(calendar.LookUpField(), "SHIPDATE");
}

TEST_F(QLookFieldPropertyTest, AComponentWithoutALookUpTableIsAWrongCast)
{
    TComponent plain(nullptr);
    cldr::TQLookFieldProperty editor(&Designer, {&plain}, FindClassInfo(typeid(TComponent))->FindProperty("Name"));
    EXPECT_THROW(editor.Activate(), EInvalidCast);
    EXPECT_THROW(Offered(editor), EInvalidCast);
}

}   // namespace
