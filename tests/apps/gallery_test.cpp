// The demo's gallery driven as a person uses it: clicks on days, a held
// arrow, a typed date, keys in the grid, a log that grows. It checks that
// the layers work together.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "apps/demo/gallery.h"
#include "cldr/cldr.h"
#include "vcl/controls/application.h"
#include "vcl/controls/messages.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"
#include "vcl/widgets/button.h"
#include "vcl/widgets/combo_box.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/memo.h"
#include "vcl/widgets/spin_edit.h"
#include "tests/support/form_test.h"

using namespace vcl;
using cldr::TCalendarLighted;
using cldr::TFullCalendarLight;

namespace {

// Each test gets a gallery of its own on a database in a fresh temporary folder, so lighted days,
// log lines and moved orders don't carry over from one test to the next. The helpers look up parts
// by path at the time of the call, so the tests work on the live controls of the form.
class GalleryTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();   // today is 15 May 2024, dates read as M/d/yyyy
        cldr::RegisterPackageClasses();
        // mkdtemp writes the final name over the six X's in place, which is why it gets the
        // string's own writable buffer. FFolder is set after the check, so TearDown never sees the
        // unfilled pattern.
        std::string folder = (std::filesystem::temp_directory_path() / "qorv-gallery-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        FFolder = folder;
        FGallery = demo::CreateGalleryForm(Date(), FFolder + "/orders.db");
        FGallery->Show();
        ProcessMessages();
    }
    void TearDown() override
    {
        // The order matters: the form goes while the session it may use is still open, then the
        // databases close, and then their files are removed.
        FGallery.reset();
        Session().CloseDatabases();
        // With an error code remove_all reports a failure instead of throwing, so a leftover
        // folder doesn't fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(FFolder, ignored);
        TFormTest::TearDown();
    }

    template <class T>
    T* Child(const std::string& Path)
    {
        // A dot in Path steps into a composite control, as in "Calendar.MonthGrid". A control of
        // another type gives null just as a null lookup does. The check can't be an ASSERT,
        // because that returns without a value; the test runs on with the null pointer.
        auto* child = dynamic_cast<T*>(demo::GalleryChild(*FGallery, Path));
        EXPECT_NE(child, nullptr) << Path;
        return child;
    }
    TFullCalendarLight* Calendar() { return Child<TFullCalendarLight>("Calendar"); }
    TMemo* Log() { return Child<TMemo>("Log"); }

    // The centre of the cell that shows Day in a month grid.
    static TPoint DayCell(TCalendarLighted* Grid, int Day)
    {
        // Row 0 holds the day names, so the search covers the six week rows below it. Whole texts
        // are compared, so day 1 doesn't match 15.
        for (int row = 1; row < 7; ++row)
            for (int col = 0; col < 7; ++col)
                if (Grid->GetCellText(col, row) == std::to_string(Day)) {
                    const TRect cell = Grid->CellRect(col, row);
                    return {cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2};
                }
        ADD_FAILURE() << "no cell shows day " << Day;
        return {};
    }

    std::string LastLogLine()
    {
        const TStrings* lines = Log()->Lines();
        // An empty log gives an empty string instead of asking for line -1.
        return lines->Count() ? lines->Strings(lines->Count() - 1) : std::string();
    }

    std::unique_ptr<TForm> FGallery;
    std::string FFolder;
};

TEST_F(GalleryTest, ShowsOneCalendarAtThreeSizesWithTheSameLightedDays)
{
    const int heights[] = {Calendar()->Height(), Child<TFullCalendarLight>("MediumCalendar")->Height(),
                           Child<TFullCalendarLight>("SmallCalendar")->Height()};
    const int fonts[] = {Calendar()->Font()->Size(), Child<TFullCalendarLight>("MediumCalendar")->Font()->Size(),
                         Child<TFullCalendarLight>("SmallCalendar")->Font()->Size()};
    EXPECT_GT(heights[0], heights[1]);
    EXPECT_GT(heights[1], heights[2]);
    EXPECT_GT(fonts[0], fonts[1]);
    EXPECT_GT(fonts[1], fonts[2]);
    for (const char* name : {"Calendar", "MediumCalendar", "SmallCalendar"}) {
        auto* calendar = Child<TFullCalendarLight>(name);
        EXPECT_EQ(calendar->CountDate(), 5) << name;
        EXPECT_TRUE(calendar->DateIsInList(EncodeDate(2024, 5, 17))) << name;
        EXPECT_EQ(calendar->Date(), Date()) << name;
        // Every part inside the calendar's own area.
        const TControl* parts[] = {calendar->DateEdit(), calendar->YearSpin(), calendar->NextYearBtn()};
        for (const TControl* part : parts)
            EXPECT_LE(part->Top() + part->Height(), calendar->Height()) << name;
    }
    EXPECT_EQ(Child<TCalendarLighted>("Grid")->CountDate(), 5);
}

TEST_F(GalleryTest, ClickingADayLightsItAndClickingAgainPutsItOut)
{
    auto* grid = Child<TCalendarLighted>("Calendar.MonthGrid");
    const TDateTime day = EncodeDate(2024, 5, 20);
    const TPoint cell = DayCell(grid, 20);
    ClickAt(grid, cell.X, cell.Y);
    ProcessMessages();
    EXPECT_TRUE(Calendar()->DateIsInList(day));
    EXPECT_EQ(LastLogLine(), "5/20/2024 lighted");

    Clock().Advance(1000);   // not a double click
    ClickAt(grid, cell.X, cell.Y);
    ProcessMessages();
    EXPECT_FALSE(Calendar()->DateIsInList(day));
    EXPECT_EQ(LastLogLine(), "5/20/2024 put out");

    auto* alone = Child<TCalendarLighted>("Grid");
    const TPoint other = DayCell(alone, 9);
    ClickAt(alone, other.X, other.Y);
    ProcessMessages();
    EXPECT_TRUE(alone->DateIsInList(EncodeDate(2024, 5, 9)));
    EXPECT_EQ(LastLogLine(), "5/9/2024 lighted");

    // A right click opens the calendar's menu and leaves the day's light.
    Clock().Advance(1000);
    ClickAt(grid, cell.X, cell.Y, mbRight);
    ProcessMessages();
    EXPECT_FALSE(Calendar()->DateIsInList(day));
    EXPECT_FALSE(Application()->Popups().empty());
    PressKey(VK_ESCAPE);
}

TEST_F(GalleryTest, HeldArrowStepsOneMonthAtOnceThenOnePerPeriod)
{
    auto* next = Child<cldr::TButPanel>("Calendar.NextMonth");
    PressMouse(next);               // May -> June at once
    for (int i = 0; i < 2; ++i) {   // July, August: one per 300 ms
        Clock().Advance(300);
        ProcessMessages();
    }
    ReleaseMouse(next);
    Clock().Advance(1000);
    ProcessMessages();
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2024, 8, 15));
    EXPECT_EQ(Child<TComboBox>("Calendar.MonthCombo")->ItemIndex(), 7);
    EXPECT_EQ(Child<TEdit>("Calendar.DateEdit")->Text(), "8/15/2024");
    EXPECT_EQ(LastLogLine(), "Calendar shows 15 August 2024");
}

TEST_F(GalleryTest, EnterReadsTheTypedDateAndIgnoresOtherText)
{
    auto* edit = Child<TEdit>("Calendar.DateEdit");
    ClickAt(edit, 5, 5);
    // Ctrl+A selects the old date, so the typed text replaces it instead of being added to it.
    PressKey('A', {ssCtrl});
    TypeText("1/31/25");
    PressKey(VK_RETURN);
    ProcessMessages();
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2025, 1, 31));
    EXPECT_EQ(Child<TSpinEdit>("Calendar.YearSpin")->Value(), 2025);
    EXPECT_EQ(LastLogLine(), "Calendar shows 31 January 2025");

    PressKey('A', {ssCtrl});
    // February has no 30th, so Enter must leave the calendar and the last log line as they were.
    TypeText("2/30/25");
    PressKey(VK_RETURN);
    ProcessMessages();
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2025, 1, 31));
    EXPECT_EQ(LastLogLine(), "Calendar shows 31 January 2025");
}

TEST_F(GalleryTest, HomeAndEndInTheGridGoToTheFirstAndLastDayOfTheMonth)
{
    auto* grid = Child<TCalendarLighted>("Calendar.MonthGrid");
    const TPoint cell = DayCell(grid, 15);
    ClickAt(grid, cell.X, cell.Y);   // the focus
    PressKey(VK_END);
    ProcessMessages();
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2024, 5, 31));
    PressKey(VK_HOME);
    ProcessMessages();
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2024, 5, 1));
    // Page Down goes from 1 May to 1 June, and End then has to use the new month's length, not
    // May's 31.
    PressKey(VK_NEXT);   // June has 30 days
    PressKey(VK_END);
    ProcessMessages();
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2024, 6, 30));
    EXPECT_EQ(LastLogLine(), "Calendar shows 30 June 2024");
}

// A person reads the log without pressing Ctrl+End: a click on the last
// row the box shows lands in the newest line.
TEST_F(GalleryTest, LogKeepsItsNewestLineInView)
{
    auto* next = Child<cldr::TButPanel>("Calendar.NextDay");
    for (int i = 0; i < 14; ++i) {
        ClickAt(next, 3, 3);
        // The pause keeps two clicks from joining into a double click. Fourteen single steps lead
        // from 15 May to 29 May.
        Clock().Advance(1000);
        ProcessMessages();
    }
    EXPECT_EQ(LastLogLine(), "Calendar shows 29 May 2024");
    const TStrings* lines = Log()->Lines();
    ASSERT_GT(lines->Count(), 13);
    ClickAt(Log(), 40, Log()->Height() - 8);
    ProcessMessages();
    const int newest = lines->Count() - 1;
    // Adds up the characters before the newest line, with one for each line break: "Calendar shows
    // 16 May 2024" counts 26 + 1 = 27. Had the box stayed scrolled to older lines, the click would
    // put the caret before this offset.
    int lineStart = 0;
    for (int i = 0; i < newest; ++i)
        lineStart += static_cast<int>(lines->Strings(i).size()) + 1;
    EXPECT_GE(Log()->SelStart(), lineStart);
}

// A gallery left running keeps its newest 200 lines of log, the newest last.
TEST_F(GalleryTest, LogKeepsABoundedNumberOfLines)
{
    auto* next = Child<cldr::TButPanel>("Calendar.NextDay");
    for (int i = 0; i < 205; ++i) {   // two lines were there before
        ClickAt(next, 3, 3);
        Clock().Advance(1000);
        ProcessMessages();
    }
    const TStrings* lines = Log()->Lines();
    EXPECT_EQ(lines->Count(), 200);
    EXPECT_EQ(lines->Strings(0), "Calendar shows 21 May 2024");   // the 8th of 207 lines
    EXPECT_EQ(LastLogLine(), "Calendar shows 6 December 2024");
}

// An order edited in the button's window is asked about when that window
// closes, and when the gallery closes while it is open: Cancel keeps both
// windows, No lets both go; the disk keeps the name.
TEST_F(GalleryTest, AnOrderEditedInTheOrdersWindowIsAskedAboutBeforeEitherWindowCloses)
{
    auto* open = Child<TButton>("OpenOrders");
    ClickAt(open, 10, open->Height() / 2);
    ProcessMessages();
    TForm* orders = Application()->ActiveForm();
    auto* table = dynamic_cast<TTable*>(orders->FindComponent("Orders"));
    ASSERT_NE(table, nullptr);
    const std::string before = table->FieldByName("customer")->AsString();
    table->Edit();
    table->FieldByName("customer")->SetAsString("Novak");
    const auto answer = [](const char* Button) {
        return [Button] {
            Application()->Click(dynamic_cast<TControl*>(Application()->ModalForm()->FindComponent(Button)), 10, 10);
        };
    };
    RunModal(
        [&] {
            orders->Close();
            return mrNone;
        },
        {answer("Cancel")});
    EXPECT_TRUE(orders->Visible());
    RunModal(
        [&] {
            FGallery->Close();
            return mrNone;
        },
        {answer("Cancel")});
    EXPECT_TRUE(orders->Visible());
    EXPECT_TRUE(FGallery->Visible());
    EXPECT_EQ(table->State(), dsEdit);
    RunModal(
        [&] {
            FGallery->Close();
            return mrNone;
        },
        {answer("No")});
    EXPECT_FALSE(orders->Visible());
    EXPECT_FALSE(FGallery->Visible());
    EXPECT_EQ(table->State(), dsBrowse);
    TSession other(nullptr);   // what is on disk
    const auto onDisk = other.Connection(FFolder + "/orders.db")
                            ->Open("select customer from orders where id = " + table->FieldByName("id")->AsString(),
                                   {});
    ASSERT_TRUE(onDisk->Next());
    EXPECT_EQ(std::get<std::string>(onDisk->Value(0)), before);
}

}   // namespace

// The sample orders are made on the first run: the query-highlighted
// calendar lights exactly the days of the month on which an order ships.
TEST_F(GalleryTest, TheOrdersCalendarLightsTheBusyDaysOfTheSampleTable)
{
    auto* busy = Child<cldr::TDBQFullCalendarLight>("OrdersCalendar");
    // The expected days are read straight from the file through a second session, independently of
    // the calendar. The range stops before 1 June, so it takes in 31 May.
    TSession other(nullptr);
    other.SetSessionName("Gallery");
    auto cursor = other.Connection(FFolder + "/orders.db")
                      ->Open("select distinct shipdate from orders where shipdate >= '2024-05-01' and "
                             "shipdate < '2024-06-01'",
                             {});
    std::set<TDateTime> busyDays;
    while (cursor->Next())
        busyDays.insert(IsoToDateTime(std::get<std::string>(cursor->Value(0))));
    // At least four days are required, so two empty sets can't pass as equal.
    ASSERT_GT(busyDays.size(), 3u);
    std::set<TDateTime> lit;
    for (int i = 0; i < busy->CountDate(); ++i)
        lit.insert(busy->GetDateFromList(i));
    // Comparing whole sets catches a missing day as well as one too many, whatever the order of
    // the list.
    EXPECT_EQ(lit, busyDays);
}

// The field-bound calendar shows the ship date of the order chosen in the
// list; Down steps to the next order, and a click on a day moves its date.
TEST_F(GalleryTest, TheShipCalendarFollowsTheOrdersSteppedWithTheArrowKeys)
{
    auto* ship = Child<cldr::TDBFullCalendarLight>("ShipCalendar");
    auto* list = Child<TComboBox>("OrderList");
    auto* orders = Child<TTable>("Orders");
    const TDateTime first = orders->FieldByName("shipdate")->AsDateTime();
    EXPECT_GE(first, Date());   // the first order on or after today
    EXPECT_EQ(ship->Date(), first);
    ClickAt(list, 10, list->Height() / 2);   // opens the list
    PressKey(VK_ESCAPE);                     // and closes it, the focus kept
    for (int step = 1; step <= 3; ++step) {
        PressKey(VK_DOWN);
        // Records count from 1 and list items from 0, hence the + 1.
        EXPECT_EQ(orders->RecNo(), list->ItemIndex() + 1);
        EXPECT_EQ(ship->Date(), orders->FieldByName("shipdate")->AsDateTime());
        EXPECT_NE(list->Text().find(DateToStr(ship->Date())), std::string::npos) << list->Text();
    }
    // One step back checks that the table and the calendar follow the list upwards too.
    PressKey(VK_UP);
    EXPECT_EQ(orders->RecNo(), list->ItemIndex() + 1);
    EXPECT_EQ(ship->Date(), orders->FieldByName("shipdate")->AsDateTime());
}

// The gallery's button opens the orders application's form, in a window of
// its own, on the gallery's own orders; closed, it opens again on the next click.
TEST_F(GalleryTest, TheOrdersButtonOpensTheOrdersApplicationOnTheSameOrders)
{
    auto* open = Child<TButton>("OpenOrders");
    ClickAt(open, 10, open->Height() / 2);
    ProcessMessages();
    TForm* orders = Application()->ActiveForm();
    ASSERT_NE(orders, nullptr);
    ASSERT_NE(orders, FGallery.get());
    EXPECT_EQ(orders->Caption(), "Qorv Calendar orders");
    auto* table = dynamic_cast<TTable*>(orders->FindComponent("Orders"));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->Active());
    EXPECT_EQ(Session().ResolveDatabaseName(table->DatabaseName()), FFolder + "/orders.db");

    orders->Close();
    ProcessMessages();
    EXPECT_FALSE(orders->Visible());
    Clock().Advance(1000);   // a second click, not a double one
    ClickAt(open, 10, open->Height() / 2);
    ProcessMessages();
    EXPECT_EQ(Application()->ActiveForm(), orders);
    EXPECT_TRUE(orders->Visible());
}
