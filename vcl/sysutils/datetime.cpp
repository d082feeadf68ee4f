/*
 * Converts between date serials and calendar parts by going through a day count from 1 January
 * 1970. Encoding validates the parts, then DaysFromCivil counts the days and EpochDays shifts the
 * count to the serial's origin. Decoding runs the other way: CheckedDay rejects a serial out of
 * range and floors it, and CivilFromDays splits the result. The date, time and weekday routines
 * all take their day from CheckedDay, so they agree on where a day begins.
 */
#include "vcl/sysutils/datetime.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>

#include "vcl/sysutils/clock.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/strutils.h"

namespace vcl {

namespace {

constexpr double MsPerDay = 86400000.0;

std::string FloatText(double X)
{
    char text[32];
    // Fifteen significant digits hide binary rounding noise, so 0.1 prints as 0.1.
    std::snprintf(text, sizeof text, "%.15g", X);
    return text;
}

// Days from 1 Jan 1970 in the proleptic Gregorian calendar (H. Hinnant's
// civil-days algorithm, eras of 400 years).
constexpr int64_t DaysFromCivil(int64_t Year, int Month, int Day)
{
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last.
    Year -= Month <= 2;
    // Division truncates toward zero, so a negative year is moved down by 399 first to get the
    // floor.
    const int64_t era = (Year >= 0 ? Year : Year - 399) / 400;
    const int64_t yearOfEra = Year - era * 400;
    // The 153/5 term gives the days before a month counted from March: December is 9, (153 * 9 +
    // 2) / 5 = 275, and day 30 makes 304.
    const int64_t dayOfYear = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The inverse of DaysFromCivil. The year is narrowed to 16 bits, so callers pass only days already
// checked against the supported range.
TDateParts CivilFromDays(int64_t Days)
{
    Days += 719468;
    const int64_t era = (Days >= 0 ? Days : Days - 146096) / 146097;
    const int64_t dayOfEra = Days - era * 146097;
    // Takes out the leap days before dividing: the last day of an era, 146096, gives 145999 / 365
    // = 399, where a plain division would give 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;   // March = 0
    TDateParts parts;
    parts.Day = static_cast<uint16_t>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    parts.Month = static_cast<uint16_t>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February close the March-based year, so they belong to the next calendar year.
    parts.Year = static_cast<uint16_t>(yearOfEra + era * 400 + (parts.Month <= 2));
    return parts;
}

// Equals -25569; subtracting it turns a count from 1970 into a serial, adding it does the reverse.
constexpr int64_t EpochDays = DaysFromCivil(1899, 12, 30);
constexpr double FirstDay = static_cast<double>(DaysFromCivil(1, 1, 1) - EpochDays);
constexpr double LastDay = static_cast<double>(DaysFromCivil(9999, 12, 31) - EpochDays);

// floor(X) for an X whose truncation fits in 64 bits, without the C
// library's call (the baseline x86-64 has no rounding instruction); a grid
// asks for each of its days.
int64_t FloorOf(double X)
{
    // The cast drops the fraction toward zero, which is one too high for a negative fraction:
    // -0.25 gives 0, and 0 > -0.25 brings it to -1.
    const auto whole = static_cast<int64_t>(X);
    return whole - (static_cast<double>(whole) > X ? 1 : 0);
}

// The day number of a serial, checked against the years 1..9999.
int64_t CheckedDay(TDateTime Value)
{
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too. The
    // bound LastDay + 1 is exclusive and admits every time on the last day. The test must precede
    // FloorOf, whose cast is undefined for huge values.
    if (!(Value >= FirstDay && Value < LastDay + 1))
        throw EConvertError("the serial " + FloatText(Value) + " is outside the years 1..9999");
    return FloorOf(Value);
}

// Tests the already rounded value, because X itself may lie just outside the range while its
// rounding fits: Ceil(-2147483648.5) is a valid int.
int CheckedInteger(double Whole, double X)
{
    if (!(Whole >= std::numeric_limits<int>::min() && Whole <= std::numeric_limits<int>::max()))
        throw EConvertError(FloatText(X) + " is outside the integer range");
    return static_cast<int>(Whole);
}

}   // namespace

bool IsLeapYear(int Year)
{
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

int DaysInAMonth(int Year, int Month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    assert(Month >= 1 && Month <= 12);
    return Month == 2 && IsLeapYear(Year) ? 29 : days[Month - 1];
}

TDateTime EncodeDate(int Year, int Month, int Day)
{
    // Month is tested before DaysInAMonth is called, since that function indexes its table by
    // month.
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInAMonth(Year, Month))
        throw EConvertError("year " + IntToStr(Year) + ", month " + IntToStr(Month) + ", day " + IntToStr(Day) +
                            " is not a date");
    return static_cast<double>(DaysFromCivil(Year, Month, Day) - EpochDays);
}

TDateTime EncodeTime(int Hour, int Minute, int Second, int MilliSecond)
{
    if (Hour < 0 || Hour > 23 || Minute < 0 || Minute > 59 || Second < 0 || Second > 59 || MilliSecond < 0 ||
        MilliSecond > 999)
        throw EConvertError("hour " + IntToStr(Hour) + ", minute " + IntToStr(Minute) + ", second " + IntToStr(Second) +
                            ", millisecond " + IntToStr(MilliSecond) + " is not a time");
    // The sum is at most 86399999 and fits an int; dividing by a double keeps the fraction, so
    // 18:00 gives 64800000 / 86400000 = 0.75.
    return (((Hour * 60 + Minute) * 60 + Second) * 1000 + MilliSecond) / MsPerDay;
}

TDateParts DecodeDate(TDateTime Value)
{
    return CivilFromDays(CheckedDay(Value) + EpochDays);
}

void DecodeDate(TDateTime Value, uint16_t& Year, uint16_t& Month, uint16_t& Day)
{
    // Decoded in full before the outputs are assigned, so they keep their values when the serial
    // is rejected.
    const TDateParts parts = DecodeDate(Value);
    Year = parts.Year;
    Month = parts.Month;
    Day = parts.Day;
}

TTimeParts DecodeTime(TDateTime Value)
{
    // Subtracting the floored day leaves a fraction from 0 up to 1 for negative serials too.
    const double fraction = Value - static_cast<double>(CheckedDay(Value));
    // A time within half a millisecond of midnight would round up to 86400000; the cap holds it at
    // 23:59:59.999 of the same day that DecodeDate reports.
    const auto ms = static_cast<int64_t>(std::min(std::round(fraction * MsPerDay), MsPerDay - 1));
    TTimeParts parts;
    parts.Hour = static_cast<uint16_t>(ms / 3600000);
    parts.Minute = static_cast<uint16_t>(ms / 60000 % 60);
    parts.Second = static_cast<uint16_t>(ms / 1000 % 60);
    parts.MilliSecond = static_cast<uint16_t>(ms % 1000);
    return parts;
}

int DayOfWeek(TDateTime Value)
{
    // Day 1 (31 Dec 1899) was a Sunday; whole weeks added make every day of
    // the years 1..9999 positive, for one unsigned remainder.
    constexpr int64_t Weeks = int64_t{7} * 100000;
    static_assert(FirstDay - 1 + Weeks >= 0);
    // Serial 0 gives (0 - 1 + 700000) % 7 + 1 = 7, a Saturday.
    return static_cast<int>(static_cast<uint64_t>(CheckedDay(Value) - 1 + Weeks) % 7) + 1;
}

TDateTime Now()
{
    return Clock().Now();
}

TDateTime Date()
{
    return std::floor(Now());
}

int Floor(double X)
{
    // Inside int's range X is floored without the library's call; outside
    // it (or NaN) CheckedInteger raises, as before.
    constexpr double Low = std::numeric_limits<int>::min(), High = std::numeric_limits<int>::max() + 1.0;
    // High is exclusive and one above the largest int, so 2147483647.5 still takes the quick path
    // and gives 2147483647.
    return CheckedInteger(X >= Low && X < High ? static_cast<double>(FloorOf(X)) : std::floor(X), X);
}

int Ceil(double X)
{
    return CheckedInteger(std::ceil(X), X);
}

}   // namespace vcl
