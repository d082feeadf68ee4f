#include "cldr/controls/calendar_lighted.h"

#include "cldr/dates/date_rules.h"
#include "vcl/graphics/canvas.h"
#include "vcl/graphics/graphics_classes.h"

namespace cldr {

using namespace vcl;

namespace {

constexpr int YearElement = 1, MonthElement = 2;

// DefaultRowHeight follows the height: a form stores it only when it was set apart from that.
bool RowHeightIsStored(TCalendarLighted& Grid)
{
    return Grid.DefaultRowHeight() != Grid.RowHeightForSize();
}

void RegisterAll()
{
    using C = TCalendarLighted;
    RegisterClass<C, TCalendar>("TCalendarLighted")
        .Property("ColorLight", TypeInfoColor(), &C::ColorLight, &C::SetColorLight, clYellow)
        .Property("ColorLightSelect", TypeInfoColor(), &C::ColorLightSelect, &C::SetColorLightSelect, clLime)
        .Property("ColorLightSunday", TypeInfoColor(), &C::ColorLightSunday, &C::SetColorLightSunday, clRed)
        .Property("ColorSunday", TypeInfoColor(), &C::ColorSunday, &C::SetSundayColor, RGB(252, 137, 206))
        .Republish("StartOfWeek", 1)
        .Property("DefaultRowHeight", &C::DefaultRowHeight, &C::SetDefaultRowHeight, 24)
        .Stored(&RowHeightIsStored)
        .Property("WeekEnd", &C::GetWeekEnd, &C::SetWeekEnd)
        .Property("OnDateClick", &C::OnDateClick, &C::SetOnDateClick)
        .Property("OnDateDblClick", &C::OnDateDblClick, &C::SetOnDateDblClick);
}

}   // namespace

void RegisterCalendarLightedClasses()
{
    static const bool registered = (RegisterCalendarClasses(), RegisterAll(), true);
    (void)registered;
}

TCalendarLighted::TCalendarLighted(TComponent* AOwner) : TCalendar(AOwner)
{
    SetStartOfWeek(1);   // weeks begin on Monday
    SetBounds(Left(), Top(), 122, 115);
    SetOnDblClick([this](TObject* Sender) { DbClick(Sender); });
}

void TCalendarLighted::AddDate(TDateTime Date)
{
    FDates.AddDate(Date);   // keeps the list ascending
    FShownLights.MonthStart = NoMonth;
    Change();
}

void TCalendarLighted::RemoveDate(TDateTime Date)
{
    FDates.RemoveDate(Date);
    FShownLights.MonthStart = NoMonth;
    Change();
}

bool TCalendarLighted::DateIsInList(TDateTime Date) const
{
    // A date beyond 32-bit day numbers (or infinite) is in no list.
    return Date >= 1.0 && Date < 2147483648.0 && FDates.DateIsInList(Date);
}

void TCalendarLighted::GetLastClick(TMouseButton& Button, TShiftState& Shift, int& X, int& Y) const
{
    Button = FLastButton;
    Shift = FLastShift;
    X = FLastX;
    Y = FLastY;
}

bool TCalendarLighted::StringIsDataVal(const std::string& Text, TDateTime& Value)
{
    return cldr::StringIsDataVal(Text, Value);
}

// A grid narrower than its seven columns shows no day to press, though its
// grid lines still make cells for the base.
int TCalendarLighted::DayAtPoint(int X, int Y) const
{
    int col = 0, row = 0;
    return Width() >= ColCount && MouseToCell(X, Y, col, row) ? CellDay(col, row) : 0;
}

// The last press is kept wherever it lands; only a press on a day fires.
void TCalendarLighted::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FLastX = X;
    FLastY = Y;
    FLastShift = Shift;
    FLastButton = Button;
    const TAliveGuard alive(this);   // a handler may free the grid
    TCalendar::MouseDown(Button, Shift, X, Y);
    if (!alive)
        return;
    const int day = DayAtPoint(X, Y);
    if (day == 0)
        return;
    if (FOnDateClick) {
        CallEvent(FOnDateClick, this, EncodeDate(GetDateElement(YearElement), GetDateElement(MonthElement), day),
                  Button);
        if (!alive)
            return;
    }
    Invalidate();
}

// The base has already moved the current date to the pressed day.
void TCalendarLighted::DbClick(TObject*)
{
    TMouseButton button = mbLeft;
    TShiftState shift;
    int x = 0, y = 0;
    GetLastClick(button, shift, x, y);
    if (DayAtPoint(x, y) != 0 && FOnDateDblClick)
        CallEvent(FOnDateDblClick, this, CalendarDate());
}

const TCalendarLighted::TMonthLights& TCalendarLighted::ShownLights() const
{
    if (FShownLights.MonthStart != MonthStart() || FShownLights.WeekEnd != FWeekEnd) {
        TMonthLights lights{MonthStart(), FWeekEnd, 0, 0};
        const int firstWeekday = DayOfWeek(MonthStart()) - 1;   // 0 Sunday .. 6 Saturday
        for (int day = 0; day < DaysInMonth(); ++day) {
            if (DateIsInList(MonthStart() + day))
                lights.Lit |= 1u << day;
            if (FWeekEnd.Contains(static_cast<TDayOfWeek>((firstWeekday + day) % 7)))
                lights.WeekEnds |= 1u << day;
        }
        FShownLights = lights;
    }
    return FShownLights;
}

inline void TCalendarLighted::LookUpDay(TDateTime Day, bool& Lighted, bool& WeekEnd) const
{
    const TDateTime offset = Day - MonthStart();
    const int day = static_cast<int>(offset);
    if (offset >= 0 && day < DaysInMonth() && day == offset) {   // a whole day of the shown month
        const TMonthLights& lights = ShownLights();
        Lighted = (lights.Lit >> day & 1) != 0;
        WeekEnd = (lights.WeekEnds >> day & 1) != 0;
        return;
    }
    Lighted = DateIsInList(Day);
    WeekEnd = FWeekEnd.Contains(static_cast<TDayOfWeek>(DayOfWeek(Day) - 1));
}

// A day cell takes the colour the table above gives, or the base's; the
// base paints it with that brush once, the font as the base sets it.
TColor TCalendarLighted::CellBrush(TDateTime Day, TGridDrawState AState, TColor Default) const
{
    bool lighted = false, weekEnd = false;
    LookUpDay(Day, lighted, weekEnd);
    if (weekEnd && !Enabled())
        return Default;
    if (AState.Contains(gdSelected))
        return lighted ? FColorLightSelect : Default;
    if (weekEnd)
        return lighted ? FColorLightSunday : FColorSunday;
    return lighted ? FColorLight : Color();
}

}   // namespace cldr
