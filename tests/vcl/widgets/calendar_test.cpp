#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/graphics/bitmap.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/format_settings.h"
#include "vcl/widgets/calendar.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

// A grid of 30 by 20 pixels per cell and line (29 by 19 cells) at (10, 10).
class CalendarTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        Application()->SetOnException(
            [](TObject*, const std::exception& E) { ADD_FAILURE() << "a handler raised: " << E.what(); });
        FCalendar = new TCalendar(Form());
        FCalendar->SetParent(Form());
        FCalendar->SetBounds(10, 10, 210, 140);
        FCalendar->SetOnChange([this](TObject*) { ++FChanges; });
    }

    TCalendar* Calendar() { return FCalendar; }
    int Changes() const { return FChanges; }

    // A click in the middle of a cell, a second after the last one (so that
    // two clicks never make a double click).
    void ClickCell(int Col, int Row, TMouseButton Button = mbLeft)
    {
        Clock().Advance(1000);
        const TRect r = FCalendar->CellRect(Col, Row);
        ClickAt(FCalendar, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, Button);
    }

    // The pixel near the top-left corner of a cell, away from its text and its edges.
    TPoint CellCorner(int Col, int Row)
    {
        const TRect r = FCalendar->CellRect(Col, Row);
        // The cell rectangle is in the calendar's own coordinates, while the pixel checks look at
        // the form's surface, hence the conversion.
        return FCalendar->ClientToScreen({r.Left + 3, r.Top + 3});
    }

private:
    TCalendar* FCalendar = nullptr;
    int FChanges = 0;
};

TEST_F(CalendarTest, PlacesDayOneUnderItsWeekdayAndLeavesTheOtherCellsEmpty)
{
    struct Case {
        int Year, Month, StartOfWeek;
        int FirstCol;   // of day 1, in row 1
        int Days, LastCol, LastRow;
    };
    const Case cases[] = {
        // weeks from Sunday: months beginning on Sunday .. Saturday
        {2024, 9, 0, 0, 30, 1, 5},
        {2024, 1, 0, 1, 31, 3, 5},
        {2024, 10, 0, 2, 31, 4, 5},
        {2024, 5, 0, 3, 31, 5, 5},
        {2024, 2, 0, 4, 29, 4, 5},
        {2024, 3, 0, 5, 31, 0, 6},
        {2024, 6, 0, 6, 30, 0, 6},
        {2015, 2, 0, 0, 28, 6, 4},   // four full rows
        // weeks from Monday: the same months
        {2024, 9, 1, 6, 30, 0, 6},
        {2024, 1, 1, 0, 31, 2, 5},
        {2024, 10, 1, 1, 31, 3, 5},
        {2024, 5, 1, 2, 31, 4, 5},
        {2024, 2, 1, 3, 29, 3, 5},
        {2024, 3, 1, 4, 31, 6, 5},
        {2024, 6, 1, 5, 30, 6, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Year << '-' << c.Month << " from weekday " << c.StartOfWeek);
        Calendar()->SetStartOfWeek(c.StartOfWeek);
        Calendar()->SetCalendarDate(EncodeDate(c.Year, c.Month, 10));
        EXPECT_EQ(Calendar()->GetCellText(c.FirstCol, 1), "1");
        EXPECT_EQ(Calendar()->GetCellText(c.LastCol, c.LastRow), std::to_string(c.Days));
        for (int index = 0; index < 42; ++index) {   // every day cell, in reading order
            const int day = index - c.FirstCol + 1;
            const std::string expected = day >= 1 && day <= c.Days ? std::to_string(day) : "";
            EXPECT_EQ(Calendar()->GetCellText(index % 7, index / 7 + 1), expected) << "cell " << index;
        }
    }
}

TEST_F(CalendarTest, NamesTheDaysFromStartOfWeekAndWrapsOtherValues)
{
    struct Case {
        int StartOfWeek, Stored;
        std::vector<std::string> Names;
    };
    // Values wrap modulo 7 into 0 to 6: 8 becomes 1 and -1 becomes 6. C++'s % alone would leave -1
    // negative.
    const Case cases[] = {
        {0, 0, {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}},
        {1, 1, {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
        {6, 6, {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"}},
        {8, 1, {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
        {-1, 6, {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.StartOfWeek);
        Calendar()->SetStartOfWeek(c.StartOfWeek);
        EXPECT_EQ(Calendar()->StartOfWeek(), c.Stored);
        for (int col = 0; col < 7; ++col)
            EXPECT_EQ(Calendar()->GetCellText(col, 0), c.Names[static_cast<size_t>(col)]);
    }
    // Cells outside the seven columns and rows give an empty text and do not raise.
    EXPECT_EQ(Calendar()->GetCellText(7, 1), "");
    EXPECT_EQ(Calendar()->GetCellText(0, 7), "");
    EXPECT_EQ(Calendar()->GetCellText(-1, 0), "");
}

TEST_F(CalendarTest, ClickSelectsTheDayKeepsTheTimeAndTakesTheFocus)
{
    const TDateTime nineOClock = EncodeTime(9, 0, 0, 0);
    Calendar()->SetCalendarDate(EncodeDate(2024, 5, 15) + nineOClock);   // Wednesday 1 May in column 3
    const int before = Changes();
    ClickCell(1, 4);   // 20 May
    EXPECT_EQ(Calendar()->CalendarDate(), EncodeDate(2024, 5, 20) + nineOClock);
    EXPECT_TRUE(Calendar()->Focused());
    EXPECT_EQ(Changes(), before + 1);

    ClickCell(2, 1);            // before the 1st: empty
    ClickCell(4, 0);            // a day name
    ClickCell(3, 2, mbRight);   // 8 May, with the right button
    ClickCell(1, 4);            // 20 May again
    EXPECT_EQ(Calendar()->CalendarDate(), EncodeDate(2024, 5, 20) + nineOClock);
    EXPECT_EQ(Changes(), before + 1);
}

TEST_F(CalendarTest, KeysMoveByDayWeekMonthAndYear)
{
    struct Step {
        WORD Key;
        TShiftState Shift;
        int Year, Month, Day;
    };
    const Step steps[] = {
        {VK_RIGHT, {}, 2024, 2, 1},  {VK_LEFT, {}, 2024, 1, 31},       {VK_DOWN, {}, 2024, 2, 7},
        {VK_UP, {}, 2024, 1, 31},    {VK_NEXT, {}, 2024, 2, 29},       {VK_NEXT, {}, 2024, 3, 29},
        {VK_PRIOR, {}, 2024, 2, 29}, {VK_NEXT, {ssCtrl}, 2025, 2, 28}, {VK_PRIOR, {ssCtrl}, 2024, 2, 28},
        {VK_PRIOR, {}, 2024, 1, 28}, {VK_PRIOR, {}, 2023, 12, 28},
    };
    Calendar()->SetCalendarDate(EncodeDate(2024, 1, 31));
    Calendar()->SetFocus();
    const int before = Changes();
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << s.Key << " to " << s.Year << '-' << s.Month << '-' << s.Day);
        PressKey(s.Key, s.Shift);
        EXPECT_EQ(Calendar()->CalendarDate(), EncodeDate(s.Year, s.Month, s.Day));
    }
    EXPECT_EQ(Changes(), before + static_cast<int>(std::size(steps)));
}

TEST_F(CalendarTest, KeysSwallowedByOnKeyDownOrPastTheLastYearMoveNothing)
{
    Calendar()->SetFocus();
    // The last date the serial range allows; a day or a month further has no valid date, so the
    // keys must leave it alone without raising.
    Calendar()->SetCalendarDate(EncodeDate(9999, 12, 31));
    const int before = Changes();
    PressKey(VK_RIGHT);
    PressKey(VK_NEXT);
    EXPECT_EQ(Calendar()->CalendarDate(), EncodeDate(9999, 12, 31));

    Calendar()->SetCalendarDate(EncodeDate(1, 1, 1));
    PressKey(VK_UP);
    // A handler that sets Key to 0 has used the key up. Without it, Down would move to 8 January.
    Calendar()->SetOnKeyDown([](TObject*, WORD& Key, TShiftState) { Key = 0; });
    PressKey(VK_DOWN);
    EXPECT_EQ(Calendar()->CalendarDate(), EncodeDate(1, 1, 1));
    EXPECT_EQ(Changes(), before + 1);   // the one SetCalendarDate
}

TEST_F(CalendarTest, ChangeFiresOnlyWhenTheCurrentDateChanges)
{
    Calendar()->SetCalendarDate(EncodeDate(2024, 5, 15));
    const int before = Changes();
    Calendar()->SetCalendarDate(EncodeDate(2024, 5, 15));
    Calendar()->SetDateElement(3, 15);
    Calendar()->SetDateElement(2, 5);
    Calendar()->SetStartOfWeek(4);   // the layout moves, the date does not
    EXPECT_EQ(Changes(), before);
    Calendar()->SetDateElement(1, 2025);
    Calendar()->SetDateElement(2, 6);
    Calendar()->SetDateElement(3, 1);
    EXPECT_EQ(Calendar()->CalendarDate(), EncodeDate(2025, 6, 1));
    EXPECT_EQ(Changes(), before + 3);
}

TEST_F(CalendarTest, ImpossibleDatesRaiseAndChangeNothing)
{
    Calendar()->SetCalendarDate(EncodeDate(2024, 3, 31));
    const int before = Changes();
    // Setting an element keeps the other two and raises if they make no date together. This
    // differs from Page Down, which shortens the day.
    EXPECT_THROW(Calendar()->SetDateElement(2, 4), EConvertError);   // 31 April
    // Going to the 30th first makes April possible. These two calls and the jump to 29 February
    // are the three changes counted at the end.
    Calendar()->SetDateElement(3, 30);
    Calendar()->SetDateElement(2, 4);
    EXPECT_THROW(Calendar()->SetDateElement(3, 31), EConvertError);
    Calendar()->SetCalendarDate(EncodeDate(2024, 2, 29));
    EXPECT_THROW(Calendar()->SetDateElement(1, 2023), EConvertError);
    EXPECT_THROW(Calendar()->SetDateElement(2, 13), EConvertError);
    EXPECT_THROW(Calendar()->SetDateElement(4, 1), EConvertError);
    EXPECT_THROW(Calendar()->GetDateElement(0), EConvertError);
    EXPECT_THROW(Calendar()->SetCalendarDate(EncodeDate(9999, 12, 31) + 1), EConvertError);
    EXPECT_EQ(Calendar()->CalendarDate(), EncodeDate(2024, 2, 29));
    // February 2024 begins on a Thursday, column 4 when weeks start on Sunday. Cell (4, 5) is
    // number 32, so its day is 32 - 4 + 1 = 29.
    EXPECT_EQ(Calendar()->GetCellText(4, 5), "29");   // the layout of February stays
    EXPECT_EQ(Changes(), before + 3);
}

TEST_F(CalendarTest, CellsFollowTheSize)
{
    struct Case {
        int Width, Height, LineWidth;
        int ColWidth, RowHeight;
    };
    const Case cases[] = {
        {210, 140, 1, 29, 19},
        {122, 115, 1, 16, 15},
        {209, 209, 1, 28, 28},
        {209, 209, 0, 29, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << 'x' << c.Height << " lines " << c.LineWidth);
        Calendar()->SetGridLineWidth(c.LineWidth);
        Calendar()->SetBounds(10, 10, c.Width, c.Height);
        EXPECT_EQ(Calendar()->DefaultColWidth(), c.ColWidth);
        EXPECT_EQ(Calendar()->DefaultRowHeight(), c.RowHeight);
        const TRect last = Calendar()->CellRect(6, 6);
        EXPECT_LE(last.Right + c.LineWidth, c.Width);
        EXPECT_LE(last.Bottom + c.LineWidth, c.Height);
    }
    Calendar()->SetBounds(10, 10, 5, 3);   // too small for a cell: none gets a negative size
    EXPECT_EQ(Calendar()->DefaultColWidth(), 0);
    EXPECT_EQ(Calendar()->DefaultRowHeight(), 0);
}

// Draws the cell at (2, 3) as a yellow rectangle outlined in red, the others as the base does.
class TMarkingCalendar : public TCalendar {
public:
    using TCalendar::TCalendar;

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override
    {
        if (ACol != 2 || ARow != 3) {
            TCalendar::DrawCell(ACol, ARow, ARect, AState);
            return;
        }
        // The colours are left set on the shared canvas, so the lines come out right only if the
        // grid picks its own colours when it draws them.
        Canvas()->Brush()->SetColor(clYellow);
        Canvas()->Pen()->SetColor(clRed);
        Canvas()->Rectangle(ARect);
    }
};

// The line right of a cell is there however the cell was drawn, and for
// lines wider than a pixel too.
TEST_F(CalendarTest, EveryCellKeepsTheLineBesideIt)
{
    auto* marking = new TMarkingCalendar(Form());
    marking->SetParent(Form());
    // The top of 160 lies below the fixture's calendar, which ends at 150, so neither covers the
    // other's pixels.
    marking->SetBounds(10, 160, 210, 140);
    // Without lines first, so that the cells' colour lies where the lines come.
    for (int lineWidth : {0, 1, 0, 2}) {
        SCOPED_TRACE(lineWidth);
        marking->SetGridLineWidth(lineWidth);
        ProcessMessages();
        if (lineWidth == 0)
            continue;
        // Column 1 is drawn by the base and column 2 by the override, which checks the line on
        // both sides of the marked cell.
        for (int col : {1, 2}) {
            const TRect cell = marking->CellRect(col, 3);
            // The right edge is exclusive: cell.Right is already the first pixel of the line, and
            // a line of width 2 covers cell.Right and the pixel after it.
            for (int x = cell.Right; x < cell.Right + lineWidth; ++x) {
                const TPoint line = marking->ClientToScreen({x, cell.Top + 5});
                EXPECT_PIXEL(*Form(), line.X, line.Y, clBtnFace);
            }
        }
        const TRect marked = marking->CellRect(2, 3);
        // Four pixels in from the corner lies inside the red outline, where the yellow fill shows.
        const TPoint inside = marking->ClientToScreen({marked.Left + 4, marked.Top + 4});
        EXPECT_PIXEL(*Form(), inside.X, inside.Y, clYellow);
    }
}

TEST_F(CalendarTest, PaintsNamesSelectionDaysAndLines)
{
    Calendar()->SetCalendarDate(EncodeDate(2024, 5, 15));   // 15 May: column 3, row 3
    ProcessMessages();
    const TPoint name = CellCorner(0, 0), selected = CellCorner(3, 3), day = CellCorner(4, 3);
    // 1 May is in column 3, so the cell in column 0 of the first week has no day, yet it is filled
    // with the same window colour as a day.
    const TPoint empty = CellCorner(0, 1);
    EXPECT_PIXEL(*Form(), name.X, name.Y, clBtnFace);
    EXPECT_PIXEL(*Form(), selected.X, selected.Y, clHighlight);
    EXPECT_PIXEL(*Form(), day.X, day.Y, clWindow);
    EXPECT_PIXEL(*Form(), empty.X, empty.Y, clWindow);
    // The bottom edge is exclusive too, so this is the line under the day names, which is gray,
    // unlike the lines between days.
    const TPoint below = Calendar()->ClientToScreen({5, Calendar()->CellRect(0, 0).Bottom});
    // Rows are 20 pixels apart with their line, so row 3 starts at 60 and a height of 65 lies
    // inside it, clear of any horizontal line.
    const TPoint between = Calendar()->ClientToScreen({Calendar()->CellRect(0, 3).Right, 65});
    EXPECT_PIXEL(*Form(), below.X, below.Y, clGray);
    EXPECT_PIXEL(*Form(), between.X, between.Y, clBtnFace);

    Calendar()->SetEnabled(false);   // the selection stays visible
    ProcessMessages();
    EXPECT_PIXEL(*Form(), selected.X, selected.Y, clHighlight);
}

// The name a day-name cell shows whole: drawn alone, centred as the grid
// centres it but with room to spare, it has no ink beyond the cell's bevel,
// and inside the bevel the grid shows the same pixels.
testing::AssertionResult ShowsName(TForm& Form, const TCalendar& Grid, int Col, const std::string& Name)
{
    constexpr int room = 20;   // on each side
    const TRect cell = Grid.CellRect(Col, 0);
    TBitmap alone;
    alone.SetSize(cell.Width() + 2 * room, cell.Height());
    alone.Canvas()->Font()->Assign(Grid.Font());
    alone.Canvas()->Brush()->SetColor(clBtnFace);
    alone.Canvas()->TextRect({0, 0, alone.Width(), alone.Height()}, Name, {tfCenter, tfVerticalCenter});
    TBitmap shown;
    Form.PaintTo(shown);
    const uint32_t face = ColorToPixel(clBtnFace) & 0xFFFFFF;
    const TPoint origin = Grid.ClientToScreen({cell.Left, cell.Top});
    for (int y = 0; y < cell.Height(); ++y)
        for (int x = 0; x < alone.Width(); ++x) {
            const uint32_t drawn = alone.Surface().At(x, y) & 0xFFFFFF;
            const int cellX = x - room;
            if (cellX < 1 || cellX >= cell.Width() - 1) {   // outside the bevel, or on it
                if (drawn != face)
                    return testing::AssertionFailure() << "\"" << Name << "\" does not fit column " << Col;
            } else if (y > 0 && y < cell.Height() - 1 &&
                       (shown.Surface().At(origin.X + cellX, origin.Y + y) & 0xFFFFFF) != drawn) {
                return testing::AssertionFailure() << "column " << Col << " does not show \"" << Name << "\"";
            }
        }
    return testing::AssertionSuccess();
}

// A name that does not fit its cell gives way to the locale's shorter forms:
// the short ones ("Wed") where they fit, else the two-letter ones, else the
// narrow ones. The widths: 210 fits "Wed"; 146 is the demo's lighted grid,
// where "Wed" ran into the lines; 122 is a new lighted grid's width
// (16-pixel cells), where "Wed" was cut to "We" mid-letter.
TEST_F(CalendarTest, DayNamesThatDoNotFitTakeTheShorterForms)
{
    struct Case {
        int Width;
        const char* Monday;
        const char* Wednesday;
    };
    const Case cases[] = {{210, "Mon", "Wed"}, {146, "Mo", "We"}, {122, "M", "W"}};
    Calendar()->SetStartOfWeek(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Width);
        Calendar()->SetWidth(c.Width);
        ProcessMessages();
        EXPECT_TRUE(ShowsName(*Form(), *Calendar(), 0, c.Monday));
        EXPECT_TRUE(ShowsName(*Form(), *Calendar(), 2, c.Wednesday));
        EXPECT_EQ(Calendar()->GetCellText(2, 0), "Wed");   // the cell's text stays the short name
    }
}

// The form is chosen by the names' ink alone, not by what the font engine
// happens to keep: a name it has never drawn takes the same form as one it
// has. Each width has a font size of its own, so that its names are new.
TEST_F(CalendarTest, DayNamesTakeTheSameFormOnTheirFirstShowingAsLater)
{
    for (int width = 120, height = 9; width <= 260; width += 4, ++height) {
        SCOPED_TRACE(width);
        Calendar()->Font()->SetHeight(-height);
        Calendar()->SetWidth(width);
        ProcessMessages();
        TBitmap first;
        Form()->PaintTo(first);
        Calendar()->SetWidth(width + 1);   // the form chosen again, the names drawn by now
        ProcessMessages();
        Calendar()->SetWidth(width);
        ProcessMessages();
        TBitmap again;
        Form()->PaintTo(again);
        EXPECT_TRUE(first.Surface().Pixels() == again.Surface().Pixels());
    }
}

// The shorter forms are the locale's own, read through ICU.
TEST(DayNameForms, ComeFromTheLocale)
{
    const TFormatSettings french = LoadLocaleSettings("fr_FR");
    EXPECT_EQ(french.ShortDayNames[4], "Mer.");
    EXPECT_EQ(french.MinDayNames[4], "Me");
    EXPECT_EQ(french.NarrowDayNames[4], "M");
}

}   // namespace
