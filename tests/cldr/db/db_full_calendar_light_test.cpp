// The field-bound calendar on real tables, driven as a person would: the
// data set scrolled, days clicked, dates typed, Escape pressed, the focus
// moved away.
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cldr/db/db_full_calendar_light.h"
#include "tests/cldr/db/db_calendar_fixture.h"
#include "vcl/data/data_link_message.h"
#include "vcl/sysutils/date_format.h"
#include "vcl/sysutils/exceptions.h"

using namespace vcl;
using cldr::TDBFullCalendarLight;

namespace {

TDateTime Day(int Year, int Month, int DayOfMonth)
{
    return EncodeDate(Year, Month, DayOfMonth);
}

// An edit beside the calendar, for the focus to go to.
TEdit* OtherEdit(TForm& Form)
{
    auto* other = new TEdit(&Form);   // owned: freed with the form
    other->SetParent(&Form);
    other->SetBounds(260, 8, 100, 24);
    return other;
}

// One way a person does something, for a table of cases.
struct TNamedAction {
    const char* Name;
    std::function<void()> Act;
};

// Whether the grid paints any day of its month as the selected one.
bool ShowsASelectedDay(TForm& Form, cldr::TFullCalendarAncestor& Calendar)
{
    TBitmap shot;
    Form.PaintTo(shot);
    const TCalendar& grid = *Calendar.Calendar();
    const TPoint origin = grid.ClientOrigin(), form = Form.ClientOrigin();
    for (int row = 1; row <= 6; ++row) {
        for (int col = 0; col < 7; ++col) {
            const TRect cell = grid.CellRect(col, row);
            const int x = origin.X - form.X + cell.Left + 2, y = origin.Y - form.Y + cell.Top + 2;
            if (PixelToColor(shot.Surface().At(x, y)) == ColorToRGB(clHighlight))
                return true;
        }
    }
    return false;
}

}   // namespace

QORV_DB_CALENDAR_SUITE(DBCalendarTest);

TEST_P(DBCalendarTest, ScrollingFollowsTheFieldAndWritesNothing)
{
    MakeOrders({"2001-03-15", "2001-12-17"});
    OpenOrders();
    auto* calendar = MakeCalendar<TDBFullCalendarLight>();
    int changes = 0;
    calendar->SetOnChange([&](TObject*) { ++changes; });
    calendar->Invalidate();
    ProcessMessages();   // the first paint with OnChange assigned fires its one initial change
    changes = 0;
    EXPECT_EQ(calendar->Date(), Day(2001, 3, 15));
    Orders()->Next();
    EXPECT_EQ(calendar->Date(), Day(2001, 12, 17));
    EXPECT_EQ(changes, 1);
    Orders()->First();
    EXPECT_EQ(calendar->Date(), Day(2001, 3, 15));
    EXPECT_EQ(calendar->DateEdit()->Text(), "3/15/2001");
    EXPECT_EQ(Orders()->State(), dsBrowse);   // following is no change of the record
    EXPECT_FALSE(Orders()->Modified());
    EXPECT_EQ(reinterpret_cast<TDataLink*>(calendar->Perform(CM_GETDATALINK)), calendar->DataLink());
}

TEST_P(DBCalendarTest, AClickedDayIsWrittenBeforeTheClickEndsAndPostedToDisk)
{
    MakeOrders({"2001-12-17"});
    OpenOrders();
    auto* calendar = MakeCalendar<TDBFullCalendarLight>();
    ClickDay(calendar, 17);   // the day stored: nothing to write
    EXPECT_EQ(Orders()->State(), dsBrowse);
    TDataSetState stateInClick = dsInactive;
    TDateTime fieldInClick = 0;
    calendar->SetOnDateClick([&](TObject*, TDateTime, TMouseButton) {
        stateInClick = Orders()->State();
        fieldInClick = Orders()->FieldByName("shipdate")->AsDateTime();
    });
    ClickDay(calendar, 20);
    EXPECT_EQ(stateInClick, dsEdit);
    EXPECT_EQ(fieldInClick, Day(2001, 12, 20));
    EXPECT_EQ(calendar->Date(), Day(2001, 12, 20));
    Orders()->Post();
    EXPECT_EQ(ReadBack("select shipdate from orders"), "2001-12-20");
}

TEST_P(DBCalendarTest, AFieldWithATimeOfDayMovesTheCalendarToThatMoment)
{
    MakeOrders({"2001-12-17"});
    Exec(std::string("update orders set shipped = ") +
         (IsSQLite() ? "'2001-03-05 12:00:00'" : "timestamp '2001-03-05 12:00:00'"));
    OpenOrders();
    auto* calendar = MakeCalendar<TDBFullCalendarLight>("shipped");
    EXPECT_EQ(calendar->Date(), Day(2001, 3, 5) + 0.5);
    int changes = 0;
    calendar->SetOnChange([&](TObject*) { ++changes; });
    calendar->Invalidate();
    ProcessMessages();
    changes = 0;
    calendar->DataLink()->Reset();   // differs from the day's midnight: shown again, no change
    EXPECT_EQ(calendar->Date(), Day(2001, 3, 5) + 0.5);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Orders()->State(), dsBrowse);
}

// Escape typed into the date edit reaches the calendar's key handling (the
// edit passes its keys on), brings back the field's date and is swallowed.
TEST_P(DBCalendarTest, EscapeInTheDateEditRestoresTheFieldsDate)
{
    MakeOrders({"2001-12-17"});
    OpenOrders();
    auto* calendar = MakeCalendar<TDBFullCalendarLight>();
    std::string keys;
    calendar->SetOnKeyPress([&](TObject*, char& Key) { keys += Key == 0 ? '0' : (Key == 27 ? 'E' : 'k'); });
    ClickAt(calendar->DateEdit(), 5, calendar->DateEdit()->Height() / 2);
    ASSERT_TRUE(calendar->DateEdit()->Focused());
    calendar->DateEdit()->SetText("");
    TypeText("4");
    EXPECT_EQ(Orders()->State(), dsEdit);   // a digit asks for edit mode
    TypeText("/20/2001");
    PressKey(VK_ESCAPE);
    EXPECT_EQ(calendar->DateEdit()->Text(), "12/17/2001");
    EXPECT_EQ(calendar->Date(), Day(2001, 12, 17));
    EXPECT_TRUE(calendar->DateEdit()->Focused());
    EXPECT_EQ(Orders()->FieldByName("shipdate")->AsDateTime(), Day(2001, 12, 17));
    EXPECT_EQ(keys.back(), '0');   // Escape arrived as character 0
    EXPECT_EQ(keys.find('E'), std::string::npos);
}

TEST_P(DBCalendarTest, AnEmptyFieldShowsTodayAndIsWrittenOnlyWhenThePersonMovesTheDate)
{
    MakeOrders({"", "2001-12-17"});
    OpenOrders();
    TEdit* other = OtherEdit(*Form());
    auto* calendar = MakeCalendar<TDBFullCalendarLight>();
    calendar->SetOnChange([](TObject*) {});   // the first paint's change writes nothing either
    ProcessMessages();
    EXPECT_EQ(std::floor(calendar->Date()), Day(2024, 5, 15));   // the fixture's today
    ClickAt(calendar->DateEdit(), 5, 5);
    ClickAt(other, 5, 5);   // in and out again
    EXPECT_EQ(Orders()->State(), dsBrowse);
    EXPECT_TRUE(Orders()->FieldByName("shipdate")->IsNull());
    Orders()->Next();
    Orders()->First();   // browsing there and back
    EXPECT_TRUE(Orders()->FieldByName("shipdate")->IsNull());
    ClickAt(calendar->NextDayBtn(), 4, 4);   // a person moves it
    EXPECT_EQ(Orders()->FieldByName("shipdate")->AsDateTime(), Day(2024, 5, 16));
}

// A null field is no date: the edit shows none and the grid today's month
// with no day chosen. Entering and leaving writes nothing; an emptied edit
// confirmed by Enter or by leaving it sets the field to null.
TEST_P(DBCalendarTest, ANullFieldIsAnEmptyDateAndAnEmptiedEditWritesNull)
{
    MakeOrders({"", "2001-12-17", "2001-12-24"});
    OpenOrders();
    TEdit* other = OtherEdit(*Form());
    auto* calendar = MakeCalendar<TDBFullCalendarLight>();
    EXPECT_EQ(calendar->DateEdit()->Text(), "");
    EXPECT_EQ(calendar->MonthCombo()->Text(), "May");   // the fixture's today
    EXPECT_EQ(calendar->YearSpin()->Text(), "2024");
    EXPECT_FALSE(ShowsASelectedDay(*Form(), *calendar));
    ClickAt(calendar->DateEdit(), 5, 5);
    PressKey(VK_RETURN);
    ClickAt(other, 5, 5);
    EXPECT_EQ(Orders()->State(), dsBrowse);
    Orders()->Next();
    EXPECT_EQ(calendar->DateEdit()->Text(), "12/17/2001");
    EXPECT_TRUE(ShowsASelectedDay(*Form(), *calendar));
    Orders()->First();
    EXPECT_EQ(calendar->DateEdit()->Text(), "");
    EXPECT_FALSE(ShowsASelectedDay(*Form(), *calendar));

    // On each dated row: the edit emptied by keys, then confirmed.
    const TNamedAction confirms[] = {
        {"Enter", [&] { PressKey(VK_RETURN); }},
        {"leaving", [&] { ClickAt(other, 5, 5); }},
    };
    for (const TNamedAction& confirm : confirms) {
        SCOPED_TRACE(confirm.Name);
        Orders()->Next();
        ASSERT_FALSE(Orders()->FieldByName("shipdate")->IsNull());
        ClickAt(calendar->DateEdit(), 5, 5);
        PressKey(VK_HOME);
        PressKey(VK_END, {ssShift});
        PressKey(VK_DELETE);
        EXPECT_FALSE(Orders()->FieldByName("shipdate")->IsNull());   // typing the text away is no write yet
        confirm.Act();
        EXPECT_TRUE(Orders()->FieldByName("shipdate")->IsNull());
        EXPECT_EQ(calendar->DateEdit()->Text(), "");
        EXPECT_FALSE(ShowsASelectedDay(*Form(), *calendar));
        Orders()->Post();
    }
    EXPECT_EQ(ReadBack("select count(*) from orders where shipdate is null"), "3");

    ClickDay(calendar, 15);   // today's day, not chosen until clicked
    EXPECT_EQ(Orders()->FieldByName("shipdate")->AsDateTime(), Day(2024, 5, 15));
    Orders()->Post();
    EXPECT_EQ(ReadBack("select count(*) from orders where shipdate = '2024-05-15'"), "1");
}

// Values a date column holds that are no date (a text that does not parse,
// PostgreSQL's infinity, a year beyond 9999) show an empty date: binding
// and browsing raise nothing, entering and leaving leaves the value alone,
// and a moved date is written over it. A julian day and unix seconds are dates.
TEST_P(DBCalendarTest, AValueThatIsNoDateShowsEmptyAndAMovedDateIsWrittenOverIt)
{
    const std::vector<std::pair<std::string, std::string>> values =
        IsSQLite() ? std::vector<std::pair<std::string, std::string>>{{"'soon'", ""},
                                                                      {"'2001-02-30'", ""},
                                                                      {"julianday('2001-12-24')", "12/24/2001"},
                                                                      {"unixepoch('2001-12-24')", "12/24/2001"}}
                   : std::vector<std::pair<std::string, std::string>>{{"'infinity'", ""}, {"'10000-01-01'", ""}};
    MakeOrders(std::vector<std::string>(values.size(), "2001-12-17"));
    for (size_t i = 0; i < values.size(); ++i)
        Exec("update orders set shipdate = " + values[i].first + " where note = 'n" + std::to_string(i + 1) + "'");
    std::string caught;
    Application()->SetOnException([&](TObject*, const std::exception& E) { caught += E.what(); });
    OpenOrders();
    TEdit* other = OtherEdit(*Form());
    auto* calendar = MakeCalendar<TDBFullCalendarLight>();
    for (const auto& [value, shown] : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(calendar->DateEdit()->Text(), shown);
        EXPECT_EQ(ShowsASelectedDay(*Form(), *calendar), !shown.empty());
        ClickAt(calendar->DateEdit(), 5, 5);
        ClickAt(other, 5, 5);
        EXPECT_EQ(Orders()->State(), dsBrowse);
        Orders()->Next();
    }
    EXPECT_EQ(caught, "");
    EXPECT_EQ(ReadBack("select count(*) from orders where shipdate is null or shipdate between '2024-01-01' and "
                       "'2024-12-31'"),
              "0");   // neither null nor today written

    Orders()->First();
    ClickDay(calendar, 20);
    EXPECT_EQ(caught, "");
    EXPECT_EQ(Orders()->FieldByName("shipdate")->AsDateTime(), Day(2024, 5, 20));
    Orders()->Next();   // posts
    EXPECT_EQ(ReadBack("select shipdate from orders where note = 'n1'"), "2024-05-20");
}

TEST_P(DBCalendarTest, AReadOnlyCalendarOrDataSetFollowsAndNeverWrites)
{
    MakeOrders({"2001-12-17", "2001-12-24"});
    for (const bool calendarReadOnly : {true, false}) {
        SCOPED_TRACE(calendarReadOnly ? "calendar read-only" : "data set read-only");
        if (!Orders())
            OpenOrders();
        Orders()->First();
        Orders()->SetReadOnly(!calendarReadOnly);
        auto* calendar = MakeCalendar<TDBFullCalendarLight>();
        calendar->SetReadOnly(calendarReadOnly);
        ClickDay(calendar, 20);
        EXPECT_EQ(calendar->Date(), Day(2001, 12, 20));
        ClickAt(calendar->DateEdit(), 5, 5);
        TypeText("1");
        calendar->Perform(CM_EXIT);
        EXPECT_EQ(Orders()->State(), dsBrowse);
        Orders()->Next();
        EXPECT_EQ(calendar->Date(), Day(2001, 12, 24));   // still follows
        Orders()->SetReadOnly(false);
        delete calendar;
    }
    EXPECT_EQ(ReadBack("select count(*) from orders where shipdate in ('2001-12-17', '2001-12-24')"), "2");
}

// A data source that will not enter edit mode makes every write fail: the
// calendar goes back to the field, the next record moves it, nothing stale
// is written anywhere, and the exception reaches whoever moved the date.
TEST_P(DBCalendarTest, AFailedWriteLeavesNoStaleState)
{
    MakeOrders({"2001-12-17", "2001-12-24"});
    OpenOrders();
    Source()->SetAutoEdit(false);
    auto* calendar = MakeCalendar<TDBFullCalendarLight>();
    std::string caught;
    Application()->SetOnException([&](TObject*, const std::exception& E) { caught = E.what(); });
    ClickDay(calendar, 20);   // the input loop is the caller of a click
    EXPECT_NE(caught.find("not in edit or insert mode"), std::string::npos) << caught;
    EXPECT_EQ(calendar->Date(), Day(2001, 12, 17));
    Orders()->Next();
    EXPECT_EQ(calendar->Date(), Day(2001, 12, 24));
    EXPECT_THROW(calendar->SetDate(Day(2001, 12, 28)), EDatabaseError);
    EXPECT_EQ(calendar->Date(), Day(2001, 12, 24));
    Source()->SetAutoEdit(true);
    calendar->Perform(CM_EXIT);   // nothing pending
    Orders()->First();
    EXPECT_EQ(Orders()->State(), dsBrowse);
    EXPECT_EQ(ReadBack("select count(*) from orders where shipdate in ('2001-12-17', '2001-12-24')"), "2");
}

// Leaving the date edit reads the typed date and writes it as the focus
// goes; when that write fails the focus comes back to the date edit.
TEST_P(DBCalendarTest, LeavingWritesATypedDateAndAFailureBringsTheFocusBack)
{
    MakeOrders({"2001-12-17"});
    OpenOrders();
    TEdit* other = OtherEdit(*Form());
    auto* calendar = MakeCalendar<TDBFullCalendarLight>();
    ClickAt(calendar->DateEdit(), 5, 5);
    calendar->DateEdit()->SetText("");
    TypeText("12/21/2001");
    ClickAt(other, 5, 5);
    EXPECT_EQ(Orders()->FieldByName("shipdate")->AsDateTime(), Day(2001, 12, 21));
    Orders()->Post();
    EXPECT_EQ(ReadBack("select shipdate from orders"), "2001-12-21");

    Source()->SetAutoEdit(false);
    std::string caught;
    Application()->SetOnException([&](TObject*, const std::exception& E) { caught = E.what(); });
    const TNamedAction leaves[] = {
        {"Tab", [&] { PressKey(VK_TAB); }},
        {"a click on another control", [&] { ClickAt(other, 5, 5); }},
    };
    for (const TNamedAction& leave : leaves) {
        SCOPED_TRACE(leave.Name);
        caught.clear();
        ClickAt(calendar->DateEdit(), 5, 5);
        calendar->DateEdit()->SetText("");
        TypeText("12/25/2001");
        leave.Act();
        EXPECT_FALSE(caught.empty());
        EXPECT_TRUE(calendar->DateEdit()->Focused());
        EXPECT_EQ(calendar->Date(), Day(2001, 12, 21));
        EXPECT_EQ(ReadBack("select shipdate from orders"), "2001-12-21");
        Clock().Advance(1000);   // the next click is no double click
    }
}

// A date moved while the calendar could not write is pending: the exit
// writes it and updates the record; a failing exit write raises to the
// sender of the message and hands the focus back to the date edit.
TEST_P(DBCalendarTest, TheExitWritesAPendingDateOrRaisesWithTheFocusBack)
{
    MakeOrders({"2001-12-17"});
    OpenOrders();
    auto* calendar = MakeCalendar<TDBFullCalendarLight>();
    calendar->SetReadOnly(true);
    ClickDay(calendar, 22);
    calendar->SetReadOnly(false);
    Source()->SetAutoEdit(false);
    EXPECT_THROW(calendar->Perform(CM_EXIT), EDatabaseError);
    EXPECT_TRUE(calendar->DateEdit()->Focused());
    EXPECT_EQ(calendar->Date(), Day(2001, 12, 17));   // back at the field's date

    calendar->SetReadOnly(true);
    ClickDay(calendar, 22);
    EXPECT_EQ(calendar->Date(), Day(2001, 12, 22));
    EXPECT_EQ(Orders()->State(), dsBrowse);
    calendar->SetReadOnly(false);
    Source()->SetAutoEdit(true);
    calendar->Perform(CM_EXIT);
    EXPECT_EQ(Orders()->State(), dsEdit);
    EXPECT_EQ(Orders()->FieldByName("shipdate")->AsDateTime(), Day(2001, 12, 22));
    Orders()->Post();
    EXPECT_EQ(ReadBack("select shipdate from orders"), "2001-12-22");
}

TEST_P(DBCalendarTest, ADestroyedDataSourceLeavesAWorkingUnboundCalendar)
{
    MakeOrders({"2001-12-17"});
    OpenOrders();
    auto* calendar = MakeCalendar<TDBFullCalendarLight>();
    delete Source();
    EXPECT_EQ(calendar->DataSource(), nullptr);
    EXPECT_EQ(calendar->Field(), nullptr);
    int changes = 0;
    calendar->SetOnChange([&](TObject*) { ++changes; });
    ClickAt(calendar->NextDayBtn(), 4, 4);
    EXPECT_EQ(calendar->Date(), Day(2001, 12, 18));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Orders()->FieldByName("shipdate")->AsDateTime(), Day(2001, 12, 17));
}

// A database that refuses writes (SQLite's query_only: what a read-only file
// gives) refuses at the post, which the calendar leaves to the application:
// the clicked date stays in the record for another try, and cancelling
// brings the calendar back to the date on disk.
TEST_P(DBCalendarTest, ADatabaseThatRefusesWritesFailsThePostAndKeepsTheRecord)
{
    if (!IsSQLite())
        GTEST_SKIP() << "query_only is SQLite's";
    MakeOrders({"2001-12-17"});
    OpenOrders();
    auto* calendar = MakeCalendar<TDBFullCalendarLight>();
    Exec("pragma query_only = on");
    ClickDay(calendar, 20);
    EXPECT_EQ(Orders()->State(), dsEdit);
    EXPECT_THROW(Orders()->Post(), EDatabaseError);
    EXPECT_EQ(Orders()->State(), dsEdit);
    EXPECT_EQ(calendar->Date(), Day(2001, 12, 20));
    Orders()->Cancel();
    EXPECT_EQ(calendar->Date(), Day(2001, 12, 17));
    EXPECT_EQ(Orders()->State(), dsBrowse);
    Exec("pragma query_only = off");
    EXPECT_EQ(ReadBack("select shipdate from orders"), "2001-12-17");
}
