#pragma once
// TCalendar: one month as a grid of 7 columns by 7 rows. Row 0 names the
// days of the week, beginning at StartOfWeek; rows 1..6 hold the days of
// the shown month, day 1 in the first of them under its weekday, the cells
// before and after the month empty. The current date is selected (unless
// DaySelected is cleared).
//
//   click on a day        -> selects it (left button)
//   Left / Right          -> a day back / on     Up / Down -> a week
//   Page Up / Page Down   -> a month (the day clipped to the month's length)
//   Ctrl+Page Up / Down   -> a year
//   Home / End            -> the first / last day of the shown month
// Every change of the current date, and only a change, fires OnChange.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "vcl/classes/events.h"
#include "vcl/controls/custom_control.h"
#include "vcl/sysutils/datetime.h"
#include "vcl/classes/set.h"

namespace vcl {

enum TGridDrawStateFlag : uint8_t { gdSelected, gdFocused, gdFixed };

// How a cell is to be drawn: selected (the current date), focused (selected
// while the grid has the focus), fixed (the day-name row).
using TGridDrawState = TSet<TGridDrawStateFlag, 3>;

class TCalendar : public TCustomControl {
public:
    static constexpr int ColCount = 7;
    static constexpr int RowCount = 7;

    // Shows today's month with today selected, weeks from Sunday, 320 by 120.
    explicit TCalendar(TComponent* AOwner);

    // The current date as it was set, time of day included; the grid shows
    // its month and selects its day. Raises EConvertError for a serial
    // outside the years 1..9999 and then keeps the date it had.
    TDateTime CalendarDate() const { return FDate; }
    void SetCalendarDate(TDateTime Value);

    // Whether the current date's cell is shown selected. A grid that stands
    // for no date clears it and shows its month with no day chosen; choosing
    // a day (a click, a key, SetCalendarDate) selects again, and counts as a
    // change even when it is the day already current.
    bool DaySelected() const { return FDaySelected; }
    void SetDaySelected(bool Value);

    // Element 1 is the year, 2 the month, 3 the day of the current date.
    // Setting one moves the current date there and keeps its time of day;
    // a day the month does not have (31 April, or April set while the day
    // is 31) raises EConvertError as EncodeDate does, and changes nothing.
    // Another index raises EConvertError too.
    int GetDateElement(int Index) const;
    void SetDateElement(int Index, int Value);

    // The first weekday of each row, 0 = Sunday .. 6 = Saturday; other
    // values are taken modulo 7.
    int StartOfWeek() const { return FStartOfWeek; }
    void SetStartOfWeek(int Value);

    // The day name in row 0, the day number in a day cell, "" for a cell
    // outside the month and for a column or row outside the grid. Row 0
    // shows the shorter names of the settings when these do not fit its
    // cells (MinDayNames, then NarrowDayNames); its text here stays the
    // short name.
    std::string GetCellText(int ACol, int ARow) const;

    // The cells: each DefaultColWidth by DefaultRowHeight, a grid line of
    // GridLineWidth after each, from the top-left corner. A size change
    // makes a column and its line Width div 7 wide and a row and its line
    // Height div 7 high, so the cells fill the control and the cell under
    // (X, Y) is (X div (Width div 7), Y div (Height div 7)).
    int DefaultColWidth() const { return FDefaultColWidth; }
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int Value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    TRect CellRect(int ACol, int ARow) const;
    // The cell under a client point, the grid line right and below a cell
    // counting as the cell's; false (and -1, -1) outside the grid.
    bool MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    // The day of the shown month in a cell, 0 for the day-name row, a cell
    // outside the month and one outside the grid.
    int CellDay(int ACol, int ARow) const
    {
        return ACol >= 0 && ACol < ColCount && ARow > 0 && ARow < RowCount ? DayAt(ACol, ARow) : 0;
    }
    // What DefaultRowHeight is after a size change to the present height.
    int RowHeightForSize() const;
    // The first day of the shown month, and how many days it has.
    TDateTime MonthStart() const { return FMonthStart; }
    int DaysInMonth() const { return FDaysInMonth; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    // Draws over a cell once its row is painted the base's way: filled with
    // CellBrush's colour (a fixed cell with a raised edge too), its text
    // centred in the font colour (selected: clHighlightText, disabled:
    // clGrayText), the grid lines beside and below it. The base adds nothing.
    virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState);
    // The colour a day cell is filled with, asked before it is painted with
    // the cell's date, so that a descendant colours days of its own without
    // painting them twice. The base returns Default: clHighlight when
    // selected, else Color.
    virtual TColor CellBrush(TDateTime Day, TGridDrawState AState, TColor Default) const;
    // Erases only what the cells and grid lines leave uncovered.
    void EraseBackground(HDC DC) override;
    // Fires OnChange; called after every change of the current date.
    virtual void Change();
    // Selects the day pressed with the left button, then fires OnMouseDown.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void Paint() override;
    void BoundsChanged(const TRect& OldBounds, bool Resized) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;

private:
    // The widths of day names, widest first to shortest.
    enum TDayNameWidth : uint8_t { dnShort, dnMin, dnNarrow };
    // The day name drawn in row 0 of a column: the widest form whose seven
    // names fit the cells, chosen once per cell width, font and month shown.
    const std::string& DayNameShown(int ACol) const;
    bool DayNameFits(const std::string& Name) const;
    // Lays out the month of the current date from StartOfWeek on.
    void ShowMonth();
    void UpdateCellSizes();
    // The day shown in a cell of rows 1..6, or 0 for an empty cell.
    int DayAt(int ACol, int ARow) const
    {
        const int day = FMonthOffset + ACol + (ARow - 1) * ColCount;
        return day >= 1 && day <= FDaysInMonth ? day : 0;
    }
    // GetCellText's text, held by the calendar or the format settings.
    std::string_view CellText(int ACol, int ARow) const;
    TGridDrawState CellState(int ACol, int ARow, int SelectedDay) const;
    void PaintRow(int Row, int SelectedDay);
    TGridCell CellLook(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) const;
    void DrawSelectionFocus(int SelectedDay);
    // Moves the current date by days, or by months with the day clipped;
    // a move beyond the years 1..9999 does nothing.
    void MoveDays(int Days);
    void MoveMonths(int Months);

    TDateTime FDate = 0;
    int FStartOfWeek = 0;
    bool FDaySelected = true;
    TDateTime FMonthStart = 0;   // the first day of the shown month
    int FMonthOffset = 0;        // the day number shown in column 0 of row 1 (1 or less)
    int FDaysInMonth = 31;
    int FDefaultColWidth = 0;
    int FDefaultRowHeight = 0;
    int FGridLineWidth = 1;
    mutable TDayNameWidth FDayNameWidth = dnShort;
    mutable bool FDayNameWidthKnown = false;   // false after a change of cell width, font or month
    TNotifyEvent FOnChange;
};

// Registers TCalendar with its published properties (after the layers
// below) once; later calls do nothing.
void RegisterCalendarClasses();

}   // namespace vcl
