#pragma once
// Date serials: days since 30 December 1899, the fraction being the time of
// day. Serial 0 is 30 Dec 1899, 1 is 31 Dec 1899, -1 is 29 Dec 1899. The day
// of a serial is always its Floor, also before 1900: -1.25 is 18:00 on
// 28 Dec 1899 (day -2), so every routine here agrees with the whole-day keys
// the date lists store. Dates run from 1 Jan 0001 to 31 Dec 9999 of the
// proleptic Gregorian calendar.
#include <cstdint>

namespace vcl {

using TDateTime = double;

// A date as year, month and day.
struct TDateParts {
    uint16_t Year = 0;
    uint16_t Month = 0;   // 1..12
    uint16_t Day = 0;     // 1..31
};

// A time of day as hour, minute, second and millisecond.
struct TTimeParts {
    uint16_t Hour = 0;
    uint16_t Minute = 0;
    uint16_t Second = 0;
    uint16_t MilliSecond = 0;
};

bool IsLeapYear(int Year);
// Length of the month, 28..31; Month must be 1..12.
int DaysInAMonth(int Year, int Month);

// Serial of midnight of the day; raises EConvertError naming the values when
// the day does not exist or the year is outside 1..9999.
TDateTime EncodeDate(int Year, int Month, int Day);
// The fraction of a day; raises EConvertError outside 0:00:00.000..23:59:59.999.
TDateTime EncodeTime(int Hour, int Minute, int Second, int MilliSecond);
// The day of a serial; raises EConvertError for a serial outside the years
// 1..9999 (or not a number).
TDateParts DecodeDate(TDateTime Value);
void DecodeDate(TDateTime Value, uint16_t& Year, uint16_t& Month, uint16_t& Day);
// The time of day of a serial, to the nearest millisecond (never 24:00);
// raises like DecodeDate.
TTimeParts DecodeTime(TDateTime Value);

// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime Value);

// The current local date and time, and today at midnight, from the
// installed clock (clock.h).
TDateTime Now();
TDateTime Date();

// The largest integer not above X and the least integer not below it;
// raise EConvertError when that integer is outside 32 bits (or X is NaN).
int Floor(double X);
int Ceil(double X);

}   // namespace vcl
