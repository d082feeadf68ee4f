#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "cldr/controls/calendar_lighted.h"
#include "vcl/controls/winapi.h"
#include "vcl/sysutils/exceptions.h"
#include "tests/support/form_test.h"

using namespace vcl;
using cldr::TCalendarLighted;
using cldr::TLightDay;

namespace {

// Counts the Change calls that reach an override, as a descendant would see them.
class TCountingCalendar : public TCalendarLighted {
public:
    using TCalendarLighted::TCalendarLighted;
    int Changes = 0;

protected:
    void Change() override
    {
        ++Changes;
        TCalendarLighted::Change();
    }
};

// A new grid (122 x 115) at (10, 10) showing May 2024 (Wednesday the 1st
// in column 2 of weeks from Monday; cells 17 by 16 pixels with their lines).
class CalendarLightedTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        Application()->SetOnException(
            [](TObject*, const std::exception& E) { ADD_FAILURE() << "a handler raised: " << E.what(); });
        FGrid = new TCountingCalendar(Form());
        FGrid->SetParent(Form());
        FGrid->SetLeft(10);
        FGrid->SetTop(10);
        FGrid->SetCalendarDate(EncodeDate(2024, 5, 15));
        FGrid->SetOnChange([this](TObject*) { ++FOnChanges; });
    }

    TCountingCalendar* Grid() { return FGrid; }
    int OnChanges() const { return FOnChanges; }

    // A press and release a second after the last one, so none makes a double click.
    void Press(int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {})
    {
        Clock().Advance(1000);
        Application()->MouseDown(FGrid, X, Y, Button, Shift);
        Application()->MouseUp(FGrid, X, Y, Button, Shift);
    }

    bool WaitsForPaint() { return !Application()->WindowTable().Find(FGrid->Handle())->Invalid.IsEmpty(); }

    // A pixel of a cell's background: near its top-left corner, away from the text.
    TColor Background(int Col, int Row)
    {
        TBitmap frame;
        Form()->PaintTo(frame);
        const TRect r = FGrid->CellRect(Col, Row);
        const TPoint p = FGrid->ClientToScreen({r.Left + 2, r.Top + 2});
        return PixelToColor(frame.Surface().At(p.X, p.Y));
    }

private:
    TCountingCalendar* FGrid = nullptr;
    int FOnChanges = 0;
};

TEST_F(CalendarLightedTest, NewGridHasTheDocumentedDefaults)
{
    auto grid = std::make_unique<TCalendarLighted>(nullptr);
    EXPECT_EQ(grid->Width(), 122);
    EXPECT_EQ(grid->Height(), 115);
    EXPECT_EQ(grid->StartOfWeek(), 1);
    EXPECT_EQ(grid->GetWeekEnd().Bits(), 0x41);
    EXPECT_EQ(grid->ColorLight(), 65535);
    EXPECT_EQ(grid->ColorLightSelect(), 65280);
    EXPECT_EQ(grid->ColorLightSunday(), 255);
    EXPECT_EQ(grid->ColorSunday(), 13535740);
    EXPECT_EQ(grid->GridLineWidth(), 1);
    EXPECT_EQ(grid->DefaultRowHeight() + grid->GridLineWidth(), 16);   // 115 div 7
    EXPECT_EQ(grid->CountDate(), 0);
    EXPECT_EQ(grid->Color(), clWindow);
}

TEST_F(CalendarLightedTest, PressOnADayFiresDateClickWithThatDayAndButton)
{
    struct Fired {
        TDateTime Date;
        TMouseButton Button;
    };
    std::vector<Fired> fired;
    Grid()->SetOnDateClick([&](TObject* Sender, TDateTime Date, TMouseButton Button) {
        EXPECT_EQ(Sender, Grid());
        fired.push_back({Date, Button});
    });
    Grid()->SetCalendarDate(EncodeDate(2024, 5, 15) + EncodeTime(18, 30, 0, 0));
    Grid()->SetFocus();   // so that only the press can ask for a paint
    ProcessMessages();

    struct Case {
        const char* What;
        int X, Y;
        TMouseButton Button;
        TShiftState Shift;
        int Day;   // 0: nothing fires
    };
    const Case cases[] = {
        {"(40, 30): column 2, row 1, the 1st", 40, 30, mbLeft, {}, 1},
        {"right button on the 17th", 76, 56, mbRight, {}, 17},
        {"middle button with Shift on the 31st", 76, 88, mbMiddle, {ssShift}, 31},
        {"day name", 10, 5, mbLeft, {}, 0},
        {"empty cell before the 1st", 5, 20, mbRight, {}, 0},
        {"empty cell after the 31st", 100, 88, mbLeft, {ssCtrl}, 0},
        {"strip right of the seventh column", 120, 40, mbLeft, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        fired.clear();
        Press(c.X, c.Y, c.Button, c.Shift);
        if (c.Day == 0) {
            EXPECT_TRUE(fired.empty());
            EXPECT_FALSE(WaitsForPaint());
        } else {
            ASSERT_EQ(fired.size(), 1u);
            EXPECT_EQ(fired[0].Date, EncodeDate(2024, 5, c.Day));   // midnight
            EXPECT_EQ(fired[0].Button, c.Button);
            EXPECT_TRUE(WaitsForPaint());
        }
        TMouseButton button = mbLeft;
        TShiftState shift;
        int x = -1, y = -1;
        Grid()->GetLastClick(button, shift, x, y);
        EXPECT_EQ(button, c.Button);
        EXPECT_EQ(x, c.X);
        EXPECT_EQ(y, c.Y);
        EXPECT_TRUE(shift.Contains(c.Button == mbLeft ? ssLeft : c.Button == mbRight ? ssRight : ssMiddle));
        EXPECT_EQ(shift.Contains(ssShift), c.Shift.Contains(ssShift));
        EXPECT_EQ(shift.Contains(ssCtrl), c.Shift.Contains(ssCtrl));
        ProcessMessages();
    }
}

// The grid lines right and below a cell belong to it, in the base's selection
// as in the hit test: the day reported is the day selected.
TEST_F(CalendarLightedTest, PressOnAGridLineSelectsTheDayItReports)
{
    TDateTime reported = 0;
    Grid()->SetOnDateClick([&](TObject*, TDateTime Date, TMouseButton) { reported = Date; });
    const TRect cell = Grid()->CellRect(4, 3);   // the 17th
    Press(cell.Right, cell.Bottom);              // the lines' crossing below and right of it
    EXPECT_EQ(reported, EncodeDate(2024, 5, 17));
    EXPECT_EQ(Grid()->CalendarDate(), EncodeDate(2024, 5, 17));
}

// The day reported is the day the base selects under the point, also when
// the grid lines are wider than a seventh of the width (the cells then
// widen to the lines).
TEST_F(CalendarLightedTest, PressReportsTheDaySelectedWhateverTheLineWidth)
{
    TDateTime reported = 0;
    Grid()->SetOnDateClick([&](TObject*, TDateTime Date, TMouseButton) { reported = Date; });
    for (const int lines : {0, 1, 20}) {
        Grid()->SetGridLineWidth(lines);
        for (const TPoint p : {TPoint{70, 30}, TPoint{100, 50}, TPoint{45, 95}}) {
            SCOPED_TRACE(testing::Message() << "lines " << lines << " at " << p.X << ", " << p.Y);
            reported = 0;
            Press(p.X, p.Y);
            ASSERT_NE(reported, 0);
            EXPECT_EQ(reported, Grid()->CalendarDate());
        }
    }
}

// While the grid holds the capture a press can arrive left of or above it;
// the integer division would put it in column or row 0, but it is no cell.
TEST_F(CalendarLightedTest, PressLeftOfOrAboveTheGridFiresNothing)
{
    int fired = 0;
    Grid()->SetOnDateClick([&](TObject*, TDateTime, TMouseButton) { ++fired; });
    const TDateTime shown = Grid()->CalendarDate();
    struct Case {
        int X, Y;
    };
    for (const Case c : {Case{-3, 40}, Case{40, -2}, Case{-16, -1}}) {
        SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y);
        Clock().Advance(1000);
        Application()->MouseDown(Grid(), 40, 70, mbLeft);   // held: the grid has the capture
        fired = 0;
        Application()->MouseDown(Grid(), c.X, c.Y, mbRight);   // arrives at the grid
        Application()->MouseUp(Grid(), c.X, c.Y, mbRight);
        Application()->MouseUp(Grid(), 40, 70, mbLeft);
        EXPECT_EQ(fired, 0);
        TMouseButton button = mbLeft;
        TShiftState shift;
        int x = 0, y = 0;
        Grid()->GetLastClick(button, shift, x, y);
        EXPECT_EQ(x, c.X);   // the press reached the grid
        EXPECT_EQ(button, mbRight);
    }
    EXPECT_NE(Grid()->CalendarDate(), shown);                // the left press picked a day
    EXPECT_EQ(DecodeDate(Grid()->CalendarDate()).Day, 22);   // (40, 70): column 2, row 4
}

TEST_F(CalendarLightedTest, PressOnADayRepaintsAlsoWithoutAHandler)
{
    Grid()->SetFocus();
    ProcessMessages();
    Press(76, 56, mbRight);   // a right press moves no date
    EXPECT_TRUE(WaitsForPaint());
    EXPECT_EQ(Grid()->CalendarDate(), EncodeDate(2024, 5, 15));
}

TEST_F(CalendarLightedTest, DoubleClickOnADayFiresWithTheCurrentDate)
{
    std::vector<std::string> events;
    Grid()->SetOnDateClick([&](TObject*, TDateTime Date, TMouseButton) {
        events.push_back("click " + std::to_string(DecodeDate(Date).Day));
    });
    Grid()->SetOnDateDblClick([&](TObject* Sender, TDateTime Date) {
        EXPECT_EQ(Sender, Grid());
        EXPECT_EQ(Date, Grid()->CalendarDate());
        events.push_back("double " + std::to_string(DecodeDate(Date).Day));
    });
    Grid()->SetCalendarDate(EncodeDate(2024, 5, 15) + EncodeTime(18, 30, 0, 0));
    Application()->DoubleClick(Grid(), 76, 56);   // the 17th
    EXPECT_EQ(events, (std::vector<std::string>{"click 17", "double 17", "click 17"}));
    EXPECT_EQ(Grid()->CalendarDate(), EncodeDate(2024, 5, 17) + EncodeTime(18, 30, 0, 0));

    for (const TPoint p : {TPoint{40, 5}, TPoint{5, 20}}) {   // day name, empty cell
        events.clear();
        Clock().Advance(1000);
        Application()->DoubleClick(Grid(), p.X, p.Y);
        EXPECT_TRUE(events.empty()) << p.X << ", " << p.Y;
    }
}

TEST_F(CalendarLightedTest, PressWithAZeroDivisorFiresNothing)
{
    int fired = 0;
    Grid()->SetOnDateClick([&](TObject*, TDateTime, TMouseButton) { ++fired; });
    Grid()->SetOnDateDblClick([&](TObject*, TDateTime) { ++fired; });
    Grid()->SetWidth(6);   // Width div 7 = 0
    SendMessage(Grid()->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(3, 30));
    SendMessage(Grid()->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(3, 30));
    Grid()->SetWidth(122);
    Grid()->SetGridLineWidth(0);
    Grid()->SetDefaultRowHeight(0);   // row pitch 0
    SendMessage(Grid()->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(40, 30));
    SendMessage(Grid()->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(40, 30));
    EXPECT_EQ(fired, 0);
    TMouseButton button = mbRight;
    TShiftState shift;
    int x = 0, y = 0;
    Grid()->GetLastClick(button, shift, x, y);   // still remembered
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
}

TEST_F(CalendarLightedTest, AddAndRemoveAlwaysChangeAndClearNever)
{
    const TDateTime may3 = EncodeDate(2024, 5, 3), may9 = EncodeDate(2024, 5, 9);
    Grid()->AddDate(may9 + 0.75);   // kept as the whole day
    Grid()->AddDate(may3);
    Grid()->AddDate(may3 + 0.5);                   // already listed
    Grid()->RemoveDate(EncodeDate(2024, 5, 20));   // never listed
    EXPECT_EQ(Grid()->Changes, 4);
    EXPECT_EQ(OnChanges(), 4);
    ASSERT_EQ(Grid()->CountDate(), 2);
    EXPECT_EQ(Grid()->GetDateFromList(0), may3);
    EXPECT_EQ(Grid()->GetDateFromList(1), may9);
    EXPECT_THROW(Grid()->GetDateFromList(2), EListError);
    EXPECT_TRUE(Grid()->DateIsInList(may9 + 0.1));

    Grid()->RemoveDate(may3 + 0.2);
    EXPECT_EQ(Grid()->CountDate(), 1);
    ProcessMessages();
    Grid()->Clear();
    EXPECT_EQ(Grid()->CountDate(), 0);
    EXPECT_EQ(Grid()->Changes, 5);
    EXPECT_EQ(OnChanges(), 5);
    EXPECT_FALSE(WaitsForPaint());
}

TEST_F(CalendarLightedTest, DatesBeforeSerialOneAreNeverLighted)
{
    for (TDateTime d : {-1.0, 0.0, 0.5, 1.0})
        Grid()->AddDate(d);
    EXPECT_EQ(Grid()->CountDate(), 3);   // 0.5 is day 0 again
    EXPECT_FALSE(Grid()->DateIsInList(-1.0));
    EXPECT_FALSE(Grid()->DateIsInList(0.0));
    EXPECT_FALSE(Grid()->DateIsInList(0.5));
    EXPECT_TRUE(Grid()->DateIsInList(1.0));
}

TEST_F(CalendarLightedTest, StringIsDataValReadsDatesAndRejectsTheRest)
{
    TDateTime date = 42;
    EXPECT_TRUE(TCalendarLighted::StringIsDataVal("5/17/2024", date));
    EXPECT_EQ(date, EncodeDate(2024, 5, 17));
    EXPECT_FALSE(TCalendarLighted::StringIsDataVal("2/30/2024", date));
    EXPECT_EQ(date, 0);
}

// Bigger cells (29 by 19) leave room to sample a background away from the text.
TEST_F(CalendarLightedTest, PaintsEachDayInTheColourOfItsKind)
{
    Grid()->SetBounds(10, 10, 210, 140);
    Grid()->SetColorLight(clYellow);
    struct Case {
        const char* What;
        int Year, Month, Selected;   // the current date
        bool Enabled;
        TLightDay WeekEnd;
        std::vector<TDateTime> Lighted;
        int Col, Row;
        TColor Expected;
    };
    const TLightDay weekEnd{cldr::SunDay, cldr::SaturDay};
    const TDateTime may4 = EncodeDate(2024, 5, 4), may8 = EncodeDate(2024, 5, 8);
    const Case cases[] = {
        // May 2024 from Monday: the 4th is a Saturday (column 5, row 1), the 5th a Sunday (6, 1), the 8th a Wednesday
        // (2, 2)
        {"plain day", 2024, 5, 15, true, weekEnd, {}, 2, 2, clWindow},
        {"lighted day", 2024, 5, 15, true, weekEnd, {may8}, 2, 2, clYellow},
        {"selected day", 2024, 5, 8, true, weekEnd, {}, 2, 2, clHighlight},
        {"selected lighted day", 2024, 5, 8, true, weekEnd, {may8}, 2, 2, clLime},
        {"Saturday", 2024, 5, 15, true, weekEnd, {}, 5, 1, static_cast<TColor>(13535740)},
        {"Sunday in the last column", 2024, 5, 15, true, weekEnd, {}, 6, 1, static_cast<TColor>(13535740)},
        {"lighted Saturday", 2024, 5, 15, true, weekEnd, {may4}, 5, 1, clRed},
        {"selected lighted Saturday", 2024, 5, 4, true, weekEnd, {may4}, 5, 1, clLime},
        {"selected Saturday", 2024, 5, 4, true, weekEnd, {}, 5, 1, clHighlight},
        {"Saturday outside the weekend set", 2024, 5, 15, true, TLightDay{}, {}, 5, 1, clWindow},
        {"disabled: lighted Wednesday", 2024, 5, 15, false, weekEnd, {may8}, 2, 2, clYellow},
        {"disabled: Sunday", 2024, 5, 15, false, weekEnd, {}, 6, 1, clWindow},
        {"disabled: lighted Saturday", 2024, 5, 15, false, weekEnd, {may4}, 5, 1, clWindow},
        {"disabled: selected lighted Wednesday", 2024, 5, 8, false, weekEnd, {may8}, 2, 2, clLime},
        // December 1899 from Monday: the 1st is a Friday (4, 1); 29, 30, 31 in row 5
        {"29 Dec 1899, serial -1", 1899, 12, 1, true, TLightDay{}, {-1.0, 0.0, 1.0}, 4, 5, clWindow},
        {"30 Dec 1899, serial 0", 1899, 12, 1, true, TLightDay{}, {-1.0, 0.0, 1.0}, 5, 5, clWindow},
        {"31 Dec 1899, serial 1", 1899, 12, 1, true, TLightDay{}, {-1.0, 0.0, 1.0}, 6, 5, clYellow},
        {"day-name row keeps its face", 2024, 5, 15, true, weekEnd, {}, 5, 0, clBtnFace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Grid()->Clear();
        for (TDateTime d : c.Lighted)
            Grid()->AddDate(d);
        Grid()->SetCalendarDate(EncodeDate(c.Year, c.Month, c.Selected));
        Grid()->SetEnabled(c.Enabled);
        Grid()->SetWeekEnd(c.WeekEnd);
        Grid()->Invalidate();
        EXPECT_EQ(Background(c.Col, c.Row), ColorToRGB(c.Expected));
    }
}

// Every change of the list, the shown month or the weekend between two
// paints shows at the second, whichever way the list changed.
TEST_F(CalendarLightedTest, ListMonthAndWeekendChangesShowAtTheNextPaint)
{
    Grid()->SetBounds(10, 10, 210, 140);
    Grid()->SetWeekEnd({});
    const TDateTime may8 = EncodeDate(2024, 5, 8);   // column 2 of row 2
    auto wednesdayOfRow2 = [&] {
        Grid()->Invalidate();
        return Background(2, 2);
    };
    const TColor lighted = ColorToRGB(Grid()->ColorLight()), plain = ColorToRGB(clWindow);
    EXPECT_EQ(wednesdayOfRow2(), plain);
    Grid()->AddDate(may8);
    EXPECT_EQ(wednesdayOfRow2(), lighted);
    Grid()->RemoveDate(may8);
    EXPECT_EQ(wednesdayOfRow2(), plain);
    Grid()->AddDate(may8 + 0.5);
    EXPECT_EQ(wednesdayOfRow2(), lighted);
    Grid()->Clear();
    EXPECT_EQ(wednesdayOfRow2(), plain);
    // June 2024 from Monday starts on a Saturday: the 5th is in column 2 of row 2.
    Grid()->AddDate(EncodeDate(2024, 6, 5));
    Grid()->SetCalendarDate(EncodeDate(2024, 6, 1));
    EXPECT_EQ(wednesdayOfRow2(), lighted);
    Grid()->SetCalendarDate(EncodeDate(2024, 5, 1));
    EXPECT_EQ(wednesdayOfRow2(), plain);
    Grid()->SetWeekEnd({cldr::WednesDay});
    EXPECT_EQ(wednesdayOfRow2(), ColorToRGB(Grid()->ColorSunday()));
}

TEST_F(CalendarLightedTest, ColourAndWeekEndChangesWaitForTheNextPaint)
{
    ProcessMessages();
    Grid()->SetColorLight(clBlue);
    Grid()->SetColorLightSelect(clBlue);
    Grid()->SetColorLightSunday(clBlue);
    Grid()->SetSundayColor(clBlue);
    Grid()->SetWeekEnd({cldr::WednesDay});
    EXPECT_FALSE(WaitsForPaint());
}

}   // namespace

namespace {

// The picture a person would see: May 2024 with lighted days on weekdays
// and at a weekend, the 15th selected and focused.
TEST_F(CalendarLightedTest, PictureOfLightedWeekendAndSelectedDays)
{
    Grid()->SetBounds(10, 10, 209, 160);
    for (int day : {3, 8, 11, 15, 24, 26})
        Grid()->AddDate(EncodeDate(2024, 5, day));
    Grid()->SetFocus();
    TBitmap frame;
    Form()->PaintTo(frame);
    frame.SaveToFile(TestOutputPath("calendar_lighted.png"));
    EXPECT_EQ(Background(2, 3), ColorToRGB(clLime));     // the 15th: selected and lighted
    EXPECT_EQ(Background(5, 2), ColorToRGB(clRed));      // the 11th: a lighted Saturday
    EXPECT_EQ(Background(6, 3), ColorToRGB(13535740));   // the 19th: a Sunday
    EXPECT_EQ(Background(4, 1), ColorToRGB(clYellow));   // the 3rd: a lighted Friday
}

}   // namespace

namespace {

// Dates no list can hold are in none: the answer is false, never an error.
TEST_F(CalendarLightedTest, DatesBeyondAnyListAreNeverLighted)
{
    const TDateTime lastDay = 2147483647.0;   // the last 32-bit day number
    Grid()->AddDate(lastDay);
    EXPECT_TRUE(Grid()->DateIsInList(lastDay + 0.5));
    const TDateTime beyond[] = {std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::infinity(),
                                1e300,
                                -1e300,
                                2147483648.0,
                                4294967296.0 + 5};
    for (TDateTime d : beyond) {
        SCOPED_TRACE(d);
        EXPECT_FALSE(Grid()->DateIsInList(d));
    }
}

// Cells at their bounds: a press anywhere is hit-tested without overflow.
TEST_F(CalendarLightedTest, PressesOnAGridOfHugeCellsHitTestSafely)
{
    Grid()->SetGridLineWidth(INT_MAX);
    Grid()->SetDefaultRowHeight(INT_MAX);
    int clicks = 0;
    Grid()->SetOnDateClick([&](TObject*, TDateTime, TMouseButton) { ++clicks; });
    ClickAt(Grid(), 3, 3);
    Clock().Advance(1000);
    ClickAt(Grid(), Grid()->Width() - 1, Grid()->Height() - 1);
    Clock().Advance(1000);
    ProcessMessages();
    EXPECT_EQ(clicks, 0);   // every press lands in the day-name row
}

}   // namespace
