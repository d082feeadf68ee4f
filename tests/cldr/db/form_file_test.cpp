// The data-bound calendars in form files: their published properties and
// their references to a source and a table of the same form, and what the
// calendars show once the form has been read.
#include <memory>

#include "cldr/db/dbq_full_calendar_light.h"
#include "cldr/db/package_classes.h"
#include "tests/vcl/data/data_fixture.h"
#include "tests/support/form_test.h"
#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/data/session.h"

using namespace vcl;
using cldr::TDBQFullCalendarLight;

namespace {

// Each test gets its own database file in a temporary folder, reached through the global session
// by its path, which also serves as the tables' database name.
class DBCalendarFormFileTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        cldr::RegisterPackageClasses();
        FFolder = MakeTempFolder();
        FPath = MakeEmptyDatabase(FFolder);
        Session().Connection(FPath)->Execute("create table orders (id integer primary key, shipdate date)");
        // The 17th goes in before the 3rd, so the first record is not the earliest date and the
        // two can be told apart below.
        Session().Connection(FPath)->Execute(
            "insert into orders (shipdate) values ('2001-12-17'), ('2001-12-03'), ('2002-01-09')");
    }
    void TearDown() override
    {
        // The databases are closed before the folder goes, since an open connection would still
        // hold the file in it.
        TFormTest::TearDown();
        Session().CloseDatabases();
        RemoveFolder(FFolder);
    }
    std::string FFolder;
    std::string FPath;
};

}   // namespace

TEST_F(DBCalendarFormFileTest, PropertiesAndReferencesRoundTripAndTheReadCalendarShowsItsField)
{
    // The form owns every component made below, so all are freed when the test body ends, before
    // TearDown closes the databases.
    TForm form(nullptr);
    form.SetName("OrdersForm");
    auto* table = new TTable(&form);
    table->SetName("Orders");
    table->SetDatabaseName(FPath);
    table->SetTableName("orders");
    // Nothing opens the table again after the read, so the dates expected below rely on its open
    // state travelling in the text.
    table->Open();
    auto* source = new TDataSource(&form);
    source->SetName("OrdersSource");
    source->SetDataSet(table);
    auto* calendar = new TDBQFullCalendarLight(&form);
    calendar->SetName("Busy");
    calendar->SetParent(&form);
    calendar->SetDataSource(source);
    calendar->SetDataField("shipdate");
    calendar->SetReadOnly(true);
    calendar->SetLookUpTable(table);
    calendar->SetLookUpField("shipdate");
    calendar->SetQuoted(true);
    calendar->SetAutoRefresh(500);

    const std::string text = WriteComponentToText(&form);
    for (const char* line : {"DataSource = OrdersSource", "DataField = 'shipdate'", "ReadOnly = True",
                             "LookUpTable = Orders", "LookUpField = 'shipdate'", "Quoted = True", "AutoRefresh = 500"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    std::unique_ptr<TComponent> read = ReadComponentFromText(text);
    auto* readCalendar = dynamic_cast<TDBQFullCalendarLight*>(read->FindComponent("Busy"));
    ASSERT_NE(readCalendar, nullptr);
    // The original form is still alive with the same names, so comparing pointers proves that the
    // references lead to the read form's own components.
    EXPECT_EQ(readCalendar->DataSource(), read->FindComponent("OrdersSource"));
    EXPECT_EQ(readCalendar->LookUpTable(), read->FindComponent("Orders"));
    EXPECT_TRUE(readCalendar->ReadOnly());
    EXPECT_TRUE(readCalendar->Quoted());
    EXPECT_TRUE(readCalendar->RefreshTimer()->Enabled());   // the read calendar looks at its table
    EXPECT_EQ(readCalendar->RefreshTimer()->Interval(), 500u);
    EXPECT_EQ(readCalendar->Date(), EncodeDate(2001, 12, 17));   // the first record's date, not today
    // No date is set and no messages are processed after the read. The 17th could come from the
    // bound field alone, but the 3rd is lit only if December was looked up in the table.
    EXPECT_TRUE(readCalendar->DateIsInList(EncodeDate(2001, 12, 3)));
    EXPECT_TRUE(readCalendar->DateIsInList(EncodeDate(2001, 12, 17)));
    // Writing the copy shows that its resolved reference turns back into a name.
    const std::string again = WriteComponentToText(read.get());
    EXPECT_NE(again.find("LookUpTable = Orders"), std::string::npos) << again;
}
