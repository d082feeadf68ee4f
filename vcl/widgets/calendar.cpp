/*
 * Shows one month as a grid, with day names in row 0 and days below, and lets mouse and keys pick
 * the day. FDate holds the date and its time of day; once constructed, the calendar changes it
 * through SetCalendarDate, which lays out the month with ShowMonth and then fires OnChange. Layout
 * and painting share FMonthOffset, the day number that falls on column 0 of row 1, which may be
 * zero or negative. Cell sizes follow the control's bounds, and the day-name width is worked out
 * when first needed and forgotten when size, font or month layout changes. An OnChange handler may
 * free the calendar, so code after a date change must not touch it unguarded.
 */
#include "vcl/widgets/calendar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "vcl/controls/controls_classes.h"
#include "vcl/graphics/canvas.h"
#include "vcl/graphics/colors.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/graphics/gdi.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/format_settings.h"
#include "vcl/sysutils/strutils.h"

namespace vcl {

namespace {

constexpr int YearElement = 1, MonthElement = 2, DayElement = 3;
constexpr int MinYear = 1, MaxYear = 9999;
// No cell or grid line is taller or wider than this: seven cells and lines
// of it, beside a column as wide as the widest control, still fit in int.
constexpr int MaxCellPitch = 1 << 24;

// The time of day of a serial: what stays when the day moves.
TDateTime TimeOfDay(TDateTime Value)
{
    // Floor, unlike truncation, gives a positive fraction before day 0 too: -1.25 gives 0.75.
    return Value - std::floor(Value);
}

void RegisterAll()
{
    auto calendar = RegisterClass<TCalendar, TCustomControl>("TCalendar");
    PublishStandardProperties(calendar, clWindow, true)
        .Property("GridLineWidth", &TCalendar::GridLineWidth, &TCalendar::SetGridLineWidth, 1)
        .Property("StartOfWeek", &TCalendar::StartOfWeek, &TCalendar::SetStartOfWeek, 0);
    PublishStandardEvents(calendar, TKeyEvents::With)
        .Property("OnChange", &TCalendar::OnChange, &TCalendar::SetOnChange);
}

}   // namespace

void RegisterCalendarClasses()
{
    static const bool registered = (RegisterControlsClasses(), RegisterAll(), true);
    (void)registered;
}

TCalendar::TCalendar(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetParentColor(false);   // a grid keeps the window colour on any parent
    SetTabStop(true);
    // The field is set directly, so construction fires no OnChange. The month is laid out before
    // SetBounds brings in the cell sizes.
    FDate = Date();
    ShowMonth();
    SetBounds(Left(), Top(), 320, 120);
}

void TCalendar::SetCalendarDate(TDateTime Value)
{
    DecodeDate(Value);   // raises before anything changes
    // The comparison includes the time of day, so the same day at another hour is still a change.
    // A date that is equal but not selected goes on, to become selected.
    if (Value == FDate && FDaySelected)
        return;   // the month stays laid out: a caller may set the same date at every paint
    FDate = Value;
    FDaySelected = true;
    ShowMonth();
    // Change comes last: the handler sees the finished layout, and no member is used after it
    // returns.
    Change();
}

void TCalendar::SetDaySelected(bool Value)
{
    if (Value == FDaySelected)
        return;
    // The date stays as it is and OnChange does not fire; only the highlight and the focus frame
    // come or go.
    FDaySelected = Value;
    Invalidate();
}

void TCalendar::ShowMonth()
{
    const TDateParts parts = DecodeDate(FDate);
    FDaysInMonth = DaysInAMonth(parts.Year, parts.Month);
    FMonthStart = EncodeDate(parts.Year, parts.Month, 1);
    const int firstWeekday = DayOfWeek(FMonthStart) - 1;
    // Adding ColCount keeps the remainder from going negative, so the offset lies between -5 and
    // 1. For a month starting on Wednesday (3) with weeks starting on Monday (1), it is 1 - (3 - 1
    // + 7) % 7 = -1, which puts day 1 in column 2.
    FMonthOffset = 1 - (firstWeekday - FStartOfWeek + ColCount) % ColCount;
    FDayNameWidthKnown = false;   // the locale's names may have changed meanwhile
    Invalidate();
}

int TCalendar::GetDateElement(int Index) const
{
    const TDateParts parts = DecodeDate(FDate);
    switch (Index) {
    case YearElement: return parts.Year;
    case MonthElement: return parts.Month;
    case DayElement: return parts.Day;
    default: throw EConvertError("date element " + IntToStr(Index) + " is not 1 (year), 2 (month) or 3 (day)");
    }
}

void TCalendar::SetDateElement(int Index, int Value)
{
    const TDateParts parts = DecodeDate(FDate);
    int year = parts.Year, month = parts.Month, day = parts.Day;
    switch (Index) {
    case YearElement: year = Value; break;
    case MonthElement: month = Value; break;
    case DayElement: day = Value; break;
    default: throw EConvertError("date element " + IntToStr(Index) + " is not 1 (year), 2 (month) or 3 (day)");
    }
    // The day is not shortened to suit a new month or year: choosing month 2 on 31 January asks
    // EncodeDate for 31 February. MoveMonths is the one that shortens it.
    SetCalendarDate(EncodeDate(year, month, day) + TimeOfDay(FDate));
}

void TCalendar::SetStartOfWeek(int Value)
{
    // Any integer folds into 0 to 6: -1 becomes 6 and 8 becomes 1.
    const int start = (Value % ColCount + ColCount) % ColCount;
    if (start == FStartOfWeek)
        return;
    FStartOfWeek = start;
    ShowMonth();
}

std::string TCalendar::GetCellText(int ACol, int ARow) const
{
    // Copies the text, since the view may point into a day-name string this class does not own.
    return std::string(CellText(ACol, ARow));
}

std::string_view TCalendar::CellText(int ACol, int ARow) const
{
    // "1" to "31", each in a slot of its own.
    static constexpr auto DayNumbers = [] {
        // Slot 0 stays unused as text, because a blank cell's day is 0 and gets length 0 below.
        // Two-digit slots have no terminator, so the length must always go with the pointer.
        std::array<std::array<char, 2>, 32> numbers{};
        for (int day = 1; day < 32; ++day)
            numbers[day] = day < 10 ? std::array<char, 2>{static_cast<char>('0' + day), 0}
                                    : std::array<char, 2>{static_cast<char>('0' + day / 10),
                                                          static_cast<char>('0' + day % 10)};
        return numbers;
    }();
    if (ACol < 0 || ACol >= ColCount || ARow < 0 || ARow >= RowCount)
        return {};
    if (ARow == 0)
        return ShortDayNames((FStartOfWeek + ACol) % ColCount + 1);
    const int day = DayAt(ACol, ARow);
    return {DayNumbers[day].data(), day == 0 ? 0u : day < 10 ? 1u : 2u};
}

// --- cell geometry ----------------------------------------------------------

void TCalendar::SetDefaultRowHeight(int Value)
{
    Value = std::clamp(Value, 0, MaxCellPitch);
    if (Value == FDefaultRowHeight)
        return;
    // This height lasts until the next resize or change of line width, when UpdateCellSizes
    // derives it from the control's height again.
    FDefaultRowHeight = Value;
    Invalidate();
}

void TCalendar::SetGridLineWidth(int Value)
{
    Value = std::clamp(Value, 0, MaxCellPitch);
    if (Value == FGridLineWidth)
        return;
    FGridLineWidth = Value;
    // Lines take their room from the cells, so both cell sizes are worked out again and the grid
    // still fits the control.
    UpdateCellSizes();
}

int TCalendar::RowHeightForSize() const
{
    return std::max(Height() / RowCount - FGridLineWidth, 0);
}

void TCalendar::UpdateCellSizes()
{
    // Each column gets an equal whole share of the width, less its line. At 320 pixels with lines
    // of 1, that is 320 / 7 - 1 = 44; the columns cover 315 pixels and EraseBackground fills the
    // remaining 5.
    FDefaultColWidth = std::max(Width() / ColCount - FGridLineWidth, 0);
    FDefaultRowHeight = RowHeightForSize();
    FDayNameWidthKnown = false;
    Invalidate();
}

void TCalendar::CMFontChanged(TMessage& Message)
{
    TCustomControl::CMFontChanged(Message);
    FDayNameWidthKnown = false;
    Invalidate();
}

// A name fits when its ink, centred in the cell as it is drawn, keeps clear
// of the cell's one-pixel bevel. The ink's box is the kept ink's where the
// engine has one (a quick probe while a resize asks at every step), else
// measured: the same box either way.
bool TCalendar::DayNameFits(const std::string& Name) const
{
    const int width = FontEngine().TextWidth(*Font(), Name);
    // clBtnFace is the background CellLook gives to title cells, so the kept ink asked for is that
    // of the painted names.
    const TTextInk* kept = FontEngine().TextInk(*Font(), Name, ColorToPixel(clBtnFace));
    const TRect ink = kept ? TRect{kept->Left, 0, kept->Left + kept->Width, 0} : FontEngine().InkBox(*Font(), Name);
    // With a text 20 wide whose ink runs from 1 to 19, a cell of 20 just fits: left is 1 and the
    // ink ends at 19. In a cell of 19 left is still 1, but the limit is 18, so the name is
    // refused.
    const int left = (FDefaultColWidth - width) / 2 + ink.Left;
    return left >= 1 && left + ink.Width() <= FDefaultColWidth - 1;
}

const std::string& TCalendar::DayNameShown(int ACol) const
{
    using TNames = const std::string& (*)(int);
    // FDayNameWidth indexes this array, so its order must match the values dnShort, dnMin and
    // dnNarrow.
    static constexpr TNames names[] = {ShortDayNames, MinDayNames, NarrowDayNames};
    const int day = (FStartOfWeek + ACol) % ColCount + 1;
    if (FDayNameWidthKnown)
        return names[FDayNameWidth](day);
    // One width is chosen for the whole week: a single name that does not fit moves all seven to
    // the next shorter form. The narrow names are the last resort and are not measured.
    auto fits = [this](TNames Names) {
        for (int d = 1; d <= ColCount; ++d)
            if (!DayNameFits(Names(d)))
                return false;
        return true;
    };
    FDayNameWidth = fits(ShortDayNames) ? dnShort : fits(MinDayNames) ? dnMin : dnNarrow;
    FDayNameWidthKnown = true;
    return names[FDayNameWidth](day);
}

void TCalendar::BoundsChanged(const TRect& OldBounds, bool Resized)
{
    if (Resized)
        UpdateCellSizes();
    TCustomControl::BoundsChanged(OldBounds, Resized);
}

TRect TCalendar::CellRect(int ACol, int ARow) const
{
    // A cell of a grid of ordinary size: nothing to overflow.
    constexpr int OrdinaryPitch = 1 << 26;
    // The sums are made in 64 bits, so the test of the pitch cannot itself overflow. Below the
    // limit, the largest product is 6 times the pitch and fits in int.
    const long long colPitch = static_cast<long long>(FDefaultColWidth) + FGridLineWidth;
    const long long rowPitch = static_cast<long long>(FDefaultRowHeight) + FGridLineWidth;
    if (ACol >= 0 && ACol < ColCount && ARow >= 0 && ARow < RowCount && colPitch < OrdinaryPitch &&
        rowPitch < OrdinaryPitch) {
        const int left = ACol * static_cast<int>(colPitch), top = ARow * static_cast<int>(rowPitch);
        // The rectangle leaves out the line after the cell: with a pitch of 45 and a width of 44,
        // column 2 covers 90 up to 134, and the line starts there.
        return {left, top, left + FDefaultColWidth, top + FDefaultRowHeight};
    }
    // Wide: a column or row index far outside the grid may be asked for.
    auto clamp = [](long long Value) {
        return static_cast<int>(
            std::clamp<long long>(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    const long long left = ACol * colPitch, top = ARow * rowPitch;
    return {clamp(left), clamp(top), clamp(left + FDefaultColWidth), clamp(top + FDefaultRowHeight)};
}

bool TCalendar::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    ACol = ARow = -1;
    const int colPitch = FDefaultColWidth + FGridLineWidth;
    const int rowPitch = FDefaultRowHeight + FGridLineWidth;
    // Negative positions are refused here because division rounds toward zero and would place -1
    // in column 0. The pitch test prevents a division by zero when cells and lines have no size.
    if (X < 0 || Y < 0 || colPitch <= 0 || rowPitch <= 0)
        return false;
    // A grid line belongs to the cell before it: with a pitch of 45, X = 44 is column 0 and X = 45
    // is column 1. Row 0 counts as a hit, so callers wanting a day must test the row.
    const int col = X / colPitch, row = Y / rowPitch;
    if (col >= ColCount || row >= RowCount)
        return false;
    ACol = col;
    ARow = row;
    return true;
}

// --- input ------------------------------------------------------------------

void TCalendar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!ComponentState().Contains(csDesigning) && !Focused() && CanFocus())
        SetFocus();
    int col = 0, row = 0;
    const TAliveGuard alive(this);   // OnChange may free the calendar
    if (Button == mbLeft && MouseToCell(X, Y, col, row) && row > 0) {
        // Blank cells give 0 and leave the date alone.
        if (const int day = DayAt(col, row))
            SetDateElement(DayElement, day);
    }
    if (alive)
        TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCalendar::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    const bool ctrl = Shift.Contains(ssCtrl);
    // Decoded after the base call, since a key handler may have changed the date.
    const TDateParts shown = DecodeDate(FDate);
    switch (Key) {
    case VK_LEFT: MoveDays(-1); break;
    case VK_RIGHT: MoveDays(1); break;
    case VK_UP: MoveDays(-ColCount); break;
    case VK_DOWN: MoveDays(ColCount); break;
    case VK_PRIOR: MoveMonths(ctrl ? -12 : -1); break;
    case VK_NEXT: MoveMonths(ctrl ? 12 : 1); break;
    // Home and End are moves within the month: from day 17 of a 30-day month, they are -16 and
    // +13.
    case VK_HOME: MoveDays(1 - shown.Day); break;
    case VK_END: MoveDays(DaysInAMonth(shown.Year, shown.Month) - shown.Day); break;
    default: break;
    }
}

void TCalendar::MoveDays(int Days)
{
    const TDateTime target = FDate + Days;
    // The upper bound is the start of the day after the last one, so any time of day on 31
    // December 9999 is still allowed. A move past either end is ignored.
    if (target >= EncodeDate(MinYear, 1, 1) && target < EncodeDate(MaxYear, 12, 31) + 1)
        SetCalendarDate(target);
}

void TCalendar::MoveMonths(int Months)
{
    const TDateParts parts = DecodeDate(FDate);
    // Counting months from year 0 makes the year carry by itself: one back from January 2024 is
    // 24287, which gives year 2023 and month 11 + 1 = 12.
    const int months = parts.Year * 12 + (parts.Month - 1) + Months;
    const int year = months / 12, month = months % 12 + 1;
    if (year < MinYear || year > MaxYear)
        return;
    // Moving on from 31 January lands on the last day of February; the 31 is not remembered, so
    // the next move starts from the shortened day.
    const int day = std::min<int>(parts.Day, DaysInAMonth(year, month));
    SetCalendarDate(EncodeDate(year, month, day) + TimeOfDay(FDate));
}

void TCalendar::Change()
{
    CallEvent(FOnChange, this);
}

void TCalendar::WMSetFocus(TMessage& Message)
{
    TCustomControl::WMSetFocus(Message);
    // Focus changes both the selected cell's state and the frame round it, so gaining it repaints,
    // as losing it does below.
    Invalidate();
}

void TCalendar::WMKillFocus(TMessage& Message)
{
    TCustomControl::WMKillFocus(Message);
    Invalidate();
}

// --- painting ---------------------------------------------------------------

TGridDrawState TCalendar::CellState(int ACol, int ARow, int SelectedDay) const
{
    if (ARow == 0)
        return {gdFixed};
    // SelectedDay is -1 when nothing is selected; 0 would match the blank cells.
    if (DayAt(ACol, ARow) != SelectedDay)
        return {};
    return Focused() ? TGridDrawState{gdSelected, gdFocused} : TGridDrawState{gdSelected};
}

void TCalendar::Paint()
{
    const int selectedDay = FDaySelected ? GetDateElement(DayElement) : -1;   // -1: no cell's day
    for (int row = 0; row < RowCount; ++row)
        PaintRow(row, selectedDay);
    // Drawn after the rows so that neither the cells nor a descendant's DrawCell covers the frame.
    if (Focused() && FDaySelected)
        DrawSelectionFocus(selectedDay);
}

// The row's cells as the base paints them, with clGray lines under and
// between the day names and clBtnFace lines between the days; then each
// cell for a descendant to draw over.
void TCalendar::PaintRow(int Row, int SelectedDay)
{
    std::array<TGridCell, ColCount> cells;
    std::array<TGridDrawState, ColCount> states;
    // The looks of the whole row are gathered first so that the canvas paints it in one call;
    // DrawCell runs afterwards, on top of the finished cells.
    for (int col = 0; col < ColCount; ++col) {
        states[col] = CellState(col, Row, SelectedDay);
        cells[col] = CellLook(col, Row, CellRect(col, Row), states[col]);
    }
    Canvas()->DrawGridRow(cells, {FGridLineWidth, Row == 0 ? clGray : clBtnFace});
    for (int col = 0; col < ColCount; ++col)
        DrawCell(col, Row, cells[col].Rect, states[col]);
}

TGridCell TCalendar::CellLook(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) const
{
    TGridCell cell{ARect, Color(), Enabled() ? Font()->Color() : clGrayText, {}, false};
    if (AState.Contains(gdFixed)) {
        cell.Color = clBtnFace;
        cell.Raised = true;
    } else if (AState.Contains(gdSelected)) {
        cell.Color = clHighlight;
        // A disabled calendar still highlights the selected day but keeps its text grey.
        if (Enabled())
            cell.TextColor = clHighlightText;
    }
    if (const int day = ARow > 0 ? DayAt(ACol, ARow) : 0)
        cell.Color = CellBrush(FMonthStart + day - 1, AState, cell.Color);
    cell.Text = ARow == 0 ? std::string_view(DayNameShown(ACol)) : CellText(ACol, ARow);
    return cell;
}

void TCalendar::DrawCell(int, int, const TRect&, TGridDrawState) {}

TColor TCalendar::CellBrush(TDateTime, TGridDrawState, TColor Default) const
{
    return Default;
}

// The cells and the lines after them cover the grid's rectangle from the
// top-left corner; only the strips right of and below it are erased.
void TCalendar::EraseBackground(HDC DC)
{
    const TRect last = CellRect(ColCount - 1, RowCount - 1);
    const int right = last.Right + FGridLineWidth, bottom = last.Bottom + FGridLineWidth;
    // The maximum leaves an empty strip, not an inverted one, when the grid is larger than the
    // control. The right strip runs the full height and the lower one stops at its edge, so they
    // do not overlap.
    FillRect(DC, {right, 0, std::max(right, Width()), Height()}, Color());
    FillRect(DC, {0, bottom, right, std::max(bottom, Height())}, Color());
}

void TCalendar::DrawSelectionFocus(int SelectedDay)
{
    // Undoes the month offset: with an offset of -1, day 17 has index 18, which is column 18 % 7 =
    // 4 and row 18 / 7 + 1 = 3. The offset is at most 1, so the index is not negative.
    const int index = SelectedDay - FMonthOffset;   // counted from column 0 of row 1
    Canvas()->DrawFocusRect(CellRect(index % ColCount, index / ColCount + 1).Inflate(-1, -1));
}

}   // namespace vcl
