/*
 * Checks date serials, doubles whose floor counts days from 30 December 1899 and whose remainder
 * is the time of day. Known days anchor the scale, a walk through the calendar checks encoding
 * against decoding, and the rest probe negative serials, range limits and the rounding helpers.
 */
#include "vcl/sysutils/datetime.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "vcl/sysutils/exceptions.h"

namespace {

using namespace vcl;

TEST(DateSerial, KnownDaysAndWeekdays)
{
    struct Case {
        int Year, Month, Day;
        double Serial;
        int WeekDay;
    };
    // Weekdays run from 1 for Sunday to 7 for Saturday. Serials 60 and 61 are 28 February and 1
    // March 1900, as 1900 is no leap year. Negative serials need a floor: -1 + 0.75 is -0.25,
    // which truncation would move to day 0.
    const Case cases[] = {
        {1899, 12, 30, 0, 7},    {1899, 12, 31, 1, 1},  {1899, 12, 29, -1, 6},      {1900, 1, 1, 2, 2},
        {1900, 2, 28, 60, 4},    {1900, 3, 1, 61, 5},   {2000, 1, 1, 36526, 7},     {2000, 2, 29, 36585, 3},
        {2024, 2, 29, 45351, 5}, {1, 1, 1, -693593, 2}, {9999, 12, 31, 2958465, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Year << '-' << c.Month << '-' << c.Day);
        EXPECT_EQ(EncodeDate(c.Year, c.Month, c.Day), c.Serial);
        const TDateParts parts = DecodeDate(c.Serial + 0.75);   // the time of day plays no part
        EXPECT_EQ(parts.Year, c.Year);
        EXPECT_EQ(parts.Month, c.Month);
        EXPECT_EQ(parts.Day, c.Day);
        EXPECT_EQ(DayOfWeek(c.Serial + 0.75), c.WeekDay);
    }
}

TEST(DateSerial, EveryDayDecodesToTheNextCalendarDay)
{
    TDateParts previous = DecodeDate(EncodeDate(1, 1, 1));
    for (double serial = EncodeDate(1, 1, 2); serial <= EncodeDate(9999, 12, 31); ++serial) {
        const TDateParts parts = DecodeDate(serial);
        // A day follows its predecessor either within the month or as the 1st after the month's
        // last day, with December leading into January of the next year.
        const bool nextDay = parts.Year == previous.Year && parts.Month == previous.Month &&
                             parts.Day == previous.Day + 1;
        const bool nextMonth = parts.Day == 1 && previous.Day == DaysInAMonth(previous.Year, previous.Month) &&
                               ((parts.Year == previous.Year && parts.Month == previous.Month + 1) ||
                                (parts.Year == previous.Year + 1 && parts.Month == 1 && previous.Month == 12));
        ASSERT_TRUE(nextDay || nextMonth) << "serial " << serial;
        ASSERT_EQ(EncodeDate(parts.Year, parts.Month, parts.Day), serial);
        previous = parts;
    }
}

TEST(DateSerial, NegativeSerialsBelongToTheirFloorDay)
{
    // The floor of -1.25 is -2, two days before 30 December, and the remaining 0.75 of a day is
    // 18:00.
    const TDateParts day = DecodeDate(-1.25);   // 28 Dec 1899, 18:00
    EXPECT_EQ(day.Day, 28);
    const TTimeParts time = DecodeTime(-1.25);
    EXPECT_EQ(time.Hour, 18);
    EXPECT_EQ(time.Minute, 0);
    // 1e-10 of a day is about 0.009 milliseconds, so rounding to the nearest millisecond would
    // reach midnight.
    const TTimeParts lastMs = DecodeTime(5 - 1e-10);   // never rounds up to 24:00
    EXPECT_EQ(lastMs.Hour, 23);
    EXPECT_EQ(lastMs.MilliSecond, 999);
    EXPECT_EQ(DecodeDate(5 - 1e-10).Day, DecodeDate(4).Day);
}

TEST(DateSerial, ImpossibleDaysRaiseNamingTheValues)
{
    struct Case {
        int Year, Month, Day;
    };
    // 1900 and 2100 divide by 100 but not by 400, so they have no 29 February.
    const Case cases[] = {
        {2023, 2, 29}, {1900, 2, 29}, {2100, 2, 29}, {2024, 4, 31}, {2024, 13, 1}, {2024, 0, 1},
        {2024, 1, 0},  {2024, 1, 32}, {0, 1, 1},     {10000, 1, 1}, {-5, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Year << '-' << c.Month << '-' << c.Day);
        EXPECT_THROW(EncodeDate(c.Year, c.Month, c.Day), EConvertError);
    }
    try {
        EncodeDate(2023, 2, 29);
        ADD_FAILURE() << "no EConvertError";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "year 2023, month 2, day 29 is not a date");
    }
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_EQ(EncodeTime(18, 0, 0, 0), 0.75);
}

TEST(DateSerial, SerialsOutsideTheYearsRaise)
{
    // The first two lie one day beyond 1 January of year 1 (-693593) and 31 December 9999
    // (2958465).
    for (double serial : {-693594.0, 2958466.0, 1e300, -1e300, std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(serial);
        EXPECT_THROW(DecodeDate(serial), EConvertError);
        EXPECT_THROW(DayOfWeek(serial), EConvertError);
    }
}

TEST(FloorAndCeil, RoundTowardsTheirSideAndRejectWhatDoesNotFit)
{
    struct Case {
        double X;
        int Floor, Ceil;
    };
    const Case cases[] = {
        {2.5, 2, 3}, {-1.25, -2, -1}, {-2, -2, -2}, {0, 0, 0}, {-0.0, 0, 0}, {2147483647.0, 2147483647, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.X);
        EXPECT_EQ(Floor(c.X), c.Floor);
        EXPECT_EQ(Ceil(c.X), c.Ceil);
    }
    EXPECT_EQ(Floor(-2147483648.0), std::numeric_limits<int>::min());
    // The limit applies to the rounded result, not the argument: -2147483648.5 floors to
    // -2147483649, which no int holds, yet its ceiling -2147483648 just fits.
    EXPECT_THROW(Floor(-2147483648.5), EConvertError);
    EXPECT_EQ(Ceil(-2147483648.5), std::numeric_limits<int>::min());
    EXPECT_THROW(Ceil(2147483647.5), EConvertError);
    for (double x : {2147483648.0, -2147483649.0, 1e20, std::nan("")}) {
        SCOPED_TRACE(x);
        EXPECT_THROW(Floor(x), EConvertError);
        EXPECT_THROW(Ceil(x), EConvertError);
    }
}

}   // namespace
