#pragma once
// TCalendarLighted: the package's month grid. It paints a list of lighted
// days and the weekend days in colours of its own, reports a press on a day
// as OnDateClick (that day at midnight, the button) and a double click on a
// day as OnDateDblClick (the grid's current date).
//
// Background of a day cell, by weekend day / grid enabled / selected / lighted:
//   no  | either | no  | no  -> Color            no  | either | no  | yes -> ColorLight
//   no  | either | yes | no  -> the grid's own   no  | either | yes | yes -> ColorLightSelect
//   yes | false  | any | any -> the grid's own
//   yes | true   | no  | no  -> ColorSunday      yes | true   | no  | yes -> ColorLightSunday
//   yes | true   | yes | no  -> the grid's own   yes | true   | yes | yes -> ColorLightSelect
// The colour and weekend setters only store: the next paint shows them.
#include "cldr/controls/calendar_types.h"
#include "cldr/dates/list_dates.h"
#include "vcl/graphics/colors.h"
#include "vcl/widgets/calendar.h"

namespace cldr {

class TCalendarLighted : public vcl::TCalendar {
public:
    // 122 by 115, weeks from Monday, weekend {SunDay, SaturDay}.
    explicit TCalendarLighted(vcl::TComponent* AOwner);

    // The lighted days. AddDate keeps the list sorted; AddDate and
    // RemoveDate call Change every time, also when the list stays as it
    // was; Clear calls nothing and repaints nothing.
    void AddDate(vcl::TDateTime Date);
    void RemoveDate(vcl::TDateTime Date);
    void Clear()
    {
        FDates.Clear();
        FShownLights.MonthStart = NoMonth;
    }
    int CountDate() const { return FDates.Count(); }
    // False for a date before serial 1.0, which is never lighted, and for
    // one no list can hold (beyond 32-bit days, infinite, not a number).
    bool DateIsInList(vcl::TDateTime Date) const;
    // Raises EListError outside 0..CountDate()-1.
    vcl::TDateTime GetDateFromList(int Index) const { return FDates.GetDate(Index); }

    // The button, shift state and client point of the last press, wherever it was.
    void GetLastClick(vcl::TMouseButton& Button, vcl::TShiftState& Shift, int& X, int& Y) const;

    vcl::TColor ColorLight() const { return FColorLight; }
    void SetColorLight(vcl::TColor Value) { FColorLight = Value; }
    vcl::TColor ColorLightSelect() const { return FColorLightSelect; }
    void SetColorLightSelect(vcl::TColor Value) { FColorLightSelect = Value; }
    vcl::TColor ColorLightSunday() const { return FColorLightSunday; }
    void SetColorLightSunday(vcl::TColor Value) { FColorLightSunday = Value; }
    vcl::TColor ColorSunday() const { return FColorSunday; }
    void SetSundayColor(vcl::TColor Value) { FColorSunday = Value; }
    TLightDay GetWeekEnd() const { return FWeekEnd; }
    void SetWeekEnd(TLightDay Value) { FWeekEnd = Value; }

    const TDateMouseNotifyEvent& OnDateClick() const { return FOnDateClick; }
    void SetOnDateClick(TDateMouseNotifyEvent Value) { FOnDateClick = std::move(Value); }
    const TDateNotifyEvent& OnDateDblClick() const { return FOnDateDblClick; }
    void SetOnDateDblClick(TDateNotifyEvent Value) { FOnDateDblClick = std::move(Value); }

    // The double-click handler the grid binds to its own OnDblClick: a
    // double click on a day fires OnDateDblClick with CalendarDate.
    void DbClick(vcl::TObject* Sender);

    // True with the date when StrToDate reads the text; false with 0 otherwise.
    static bool StringIsDataVal(const std::string& Text, vcl::TDateTime& Value);

protected:
    vcl::TColor CellBrush(vcl::TDateTime Day, vcl::TGridDrawState AState, vcl::TColor Default) const override;
    // Remembers the press, lets the base select the day, then fires
    // OnDateClick for a press on a day cell.
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

private:
    // The day of the shown month under a client point, by the cells the
    // base selects from; 0 for none (the day names, a cell outside the
    // month, a point outside the grid).
    int DayAtPoint(int X, int Y) const;
    // The shown month's lighted days and weekend days (bit i: the month's day
    // i + 1), found once for the month, the list and the weekend rather than
    // by a search of the list and a weekday for each cell at every paint.
    static constexpr vcl::TDateTime NoMonth = -1;
    struct TMonthLights {
        vcl::TDateTime MonthStart = NoMonth;
        TLightDay WeekEnd;   // the weekend the days were found for
        uint32_t Lit = 0, WeekEnds = 0;
    };
    const TMonthLights& ShownLights() const;
    // Whether Day is lighted and a weekend day, from the shown month's
    // lights when Day lies in that month.
    void LookUpDay(vcl::TDateTime Day, bool& Lighted, bool& WeekEnd) const;

    TDateMouseNotifyEvent FOnDateClick;
    TDateNotifyEvent FOnDateDblClick;
    int FLastX = 0;
    int FLastY = 0;
    vcl::TShiftState FLastShift;
    vcl::TMouseButton FLastButton = vcl::mbLeft;
    TLightDay FWeekEnd{SunDay, SaturDay};
    TListDates FDates;
    mutable TMonthLights FShownLights;
    vcl::TColor FColorLight = vcl::clYellow;
    vcl::TColor FColorLightSelect = vcl::clLime;
    vcl::TColor FColorLightSunday = vcl::clRed;
    vcl::TColor FColorSunday = vcl::RGB(252, 137, 206);
};

// Registers TCalendarLighted with its published properties (after the
// layers below) once; later calls do nothing.
void RegisterCalendarLightedClasses();

}   // namespace cldr
