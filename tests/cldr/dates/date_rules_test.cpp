/*
 * Checks how typed text becomes a date under a chosen short date pattern, and two helpers for
 * month lengths and year patterns. The conversions depend on state outside their arguments: the
 * global format settings and the current date. The TypedDateTest fixture therefore supplies both,
 * and a test calls Use, and SetToday where the century matters, before it converts. Tables then
 * pair a text with the date expected or with EConvertError. The month length and pattern tests
 * need none of this state and use plain TEST.
 */
#include "cldr/dates/date_rules.h"

#include <gtest/gtest.h>

#include "vcl/sysutils/clock.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/format_settings.h"

namespace {

using namespace cldr;
using vcl::EncodeDate;
using vcl::TDateTime;

// Fixed en-US settings with a chosen pattern, and a clock whose "today"
// decides what StrToDate does with a two-digit year (window 50).
class TypedDateTest : public testing::Test {
protected:
    // Changes the settings in force at the time of the call, so it has to come before the
    // conversion it is meant for.
    void Use(const std::string& Pattern, char Separator)
    {
        vcl::FormatSettings().ShortDateFormat = Pattern;
        vcl::FormatSettings().DateSeparator = Separator;
    }
    void SetToday(int Year) { FClock.SetNow(EncodeDate(Year, 6, 15) + 0.5); }

    vcl::TFormatSettingsScope FSettings{vcl::TFormatSettings()};
    // The clock has to be declared before the scope that refers to it. Members are destroyed in
    // reverse order, so the scope ends while the clock still exists.
    vcl::TManualClock FClock{EncodeDate(2025, 6, 15) + 0.5};
    vcl::TClockScope FClockScope{FClock};
};

// Serves two tables. SetProperDate takes no date of its own, so its rows leave PivotYear at 0 and
// use TodayYear alone.
struct TTypedCase {
    const char* Pattern;
    char Separator;
    const char* Text;
    int PivotYear;          // the year of the calendar's own date
    int TodayYear;          // decides StrToDate's century window
    int Year, Month, Day;   // Year 0: refused
};

TEST_F(TypedDateTest, CorrectStringReadsCompletesOrRefuses)
{
    // A few rows tell completion from StrToDate's own reading. With pivot 1899 and today in 2025,
    // StrToDate alone would make 05 into 2005, so 1905 shows that the year was completed first.
    // With today in 2080 the window starts at 2080 - 50 = 2030, and the first year from there
    // ending in 05 is 2105. With today in 1960 it starts at 1910, so 50 means 1950, where
    // completion from pivot 1999 would have given 2050.
    const TTypedCase cases[] = {
        {"dd.MM.yy", '.', "5.3.05", 1999, 2025, 2005, 3, 5},     // completed: 5.3.2005
        {"dd.MM.yy", '.', "05.03.05", 1999, 2025, 2005, 3, 5},   // 5.3.2005: each field where it stood
        {"dd.MM.yy", '.', "5.3.05", 2005, 2080, 2105, 3, 5},     // as typed: the window decides
        {"dd.MM.yy", '.', "5.3.05", 1899, 2025, 1905, 3, 5},     // pivot 1899: 5 + 19 * 100
        {"dd.MM.yy", '.', "5.3.50", 1999, 1960, 1950, 3, 5},     // 50 is not below 50: as typed
        {"dd.MM.yy", '.', "5.3.2005", 1999, 2025, 2005, 3, 5},
        {"dd.MM.yy", '.', " 5.3.05", 1999, 2025, 2005, 3, 5},
        {"dd.MM.yy", '.', "5.65539.05", 1999, 2025, 2005, 3, 5},   // month 65539: low 16 bits are 3
        {"dd.MM.yy", '.', "5.3.-1", 1999, 2025, 1999, 3, 5},       // 16-bit 65535 % 100 < 50: -1 + 2000
        {"yyyy-MM-dd", '-', "05-03-07", 1985, 2025, 2005, 3, 7},   // 2005-3-7
        {"MM/dd/yy", '/', "03/07/05", 1999, 2025, 2005, 3, 7},     // 3/7/2005
        {"M/d/yy", '/', "12/31/99", 1999, 2025, 1999, 12, 31},
        {"M/d/yy", '/', "2/29/24", 1985, 2025, 2024, 2, 29},
        // rejected before StrToDate
        {"dd.MM.yy", '.', "5.3", 1999, 2025, 0, 0, 0},
        {"dd.MM.yy", '.', "5.3.05.1", 1999, 2025, 0, 0, 0},
        {"dd.MM.yy", '.', "5/3/05", 1999, 2025, 0, 0, 0},
        {"dd.MM.yy", '.', "5.13.05", 1999, 2025, 0, 0, 0},
        {"dd.MM.yy", '.', "0.3.05", 1999, 2025, 0, 0, 0},
        {"dd.MM.yy", '.', "32.1.05", 1999, 2025, 0, 0, 0},
        {"dd.MM.yy", '.', "5.0.05", 1999, 2025, 0, 0, 0},
        {"dd.MM.yy", '.', "5.3.x", 1999, 2025, 0, 0, 0},
        {"dd.MM.yy", '.', "5.3.", 1999, 2025, 0, 0, 0},   // third field: the whole text
        {"dd.MM.yy", '.', "..", 1999, 2025, 0, 0, 0},
        {"dd.MM.yy", '.', "", 1999, 2025, 0, 0, 0},
        {"dd.MM.yy", '.', "5.65536.05", 1999, 2025, 0, 0, 0},   // low 16 bits are 0
        {"MM/dd/yy", '/', "3/7/", 1999, 2025, 0, 0, 0},         // the year, third, is "3/7/"
        {"yyyy-MM-dd", '-', "05-03-", 1985, 2025, 0, 0, 0},     // the day, third, is "05-03-"
        {"yyyy-MM-dd", '-', "-03-07", 1985, 2025, 0, 0, 0},
    };
    for (const TTypedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Pattern << " '" << c.Text << "' pivot " << c.PivotYear);
        Use(c.Pattern, c.Separator);
        SetToday(c.TodayYear);
        // A pivot late in December with a time of day shows that nothing but its year is used: the
        // expected dates carry neither its day and month nor its time.
        const TDateTime pivot = EncodeDate(c.PivotYear, 12, 30) + 0.3;
        if (c.Year == 0)
            EXPECT_THROW(CorrectString_toDate(c.Text, pivot), vcl::EConvertError);
        else
            EXPECT_EQ(CorrectString_toDate(c.Text, pivot), EncodeDate(c.Year, c.Month, c.Day));
    }
}

// The refusal names the text and what is wrong with it: the demo and a
// caller that shows it have nothing else to go on.
TEST_F(TypedDateTest, CorrectStringSaysWhyItRefuses)
{
    const struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"5.3", "'5.3' is not day, month and year as dd.MM.yy"},
        {"5.3.x", "'5.3.x' is no date: its year 'x' is no number"},
        {"5.13.05", "'5.13.05' is no date: its month '13' is not 1..12"},
        {"0.3.05", "'0.3.05' is no date: its day '0' is not 1..31"},
        {"31.4.1999", "'31.4.1999' is not a valid date"},   // StrToDate's own words
    };
    // No SetToday is needed here: the one text that reaches StrToDate has a four-digit year, so
    // the century window plays no part.
    Use("dd.MM.yy", '.');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            CorrectString_toDate(c.Text, EncodeDate(1999, 1, 1));
            ADD_FAILURE() << "read as a date";
        } catch (const vcl::EConvertError& e) {
            // The whole message is compared, so a change of wording in the conversion has to be
            // made in this table as well.
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

// These texts get past the field checks, so the exception has to come out of StrToDate and pass
// through unchanged in type. The last one is accepted with pivot 1999 in the table further up,
// because completion rebuilds the text from 16-bit fields and 65539 - 65536 is 3. With pivot 2005
// the text goes on as typed, and month 65539 is refused.
TEST_F(TypedDateTest, CorrectStringLetsStrToDateRaise)
{
    const struct {
        const char* Text;
        int PivotYear;
    } cases[] = {
        {"31.4.1999", 1999},    // passes the checks; April has 30 days
        {"29.2.23", 1999},      // completed to 29.2.2023
        {"5.65539.05", 2005},   // not completed: StrToDate sees month 65539
    };
    Use("dd.MM.yy", '.');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_THROW(CorrectString_toDate(c.Text, EncodeDate(c.PivotYear, 1, 1)), vcl::EConvertError);
    }
}

TEST_F(TypedDateTest, SetProperDateCompletesTheYearOnly)
{
    // The clock's year takes the part that the pivot date plays for CorrectString_toDate. With
    // today in 1999 the window runs from 1949 to 2048, so 60 stays 1960 and is not moved to 2060.
    // The text "15.03" has no year field, and the date takes its year from the clock.
    const TTypedCase cases[] = {
        {"dd.MM.yy", '.', "5.3.05", 0, 1999, 2005, 3, 5},
        {"dd.MM.yy", '.', "05.03.05", 0, 1999, 2005, 3, 5},
        {"dd.MM.yy", '.', "5.3.05", 0, 2005, 2005, 3, 5},   // as typed: window around 2005
        {"dd.MM.yy", '.', "5.3.60", 0, 1999, 1960, 3, 5},
        {"dd.MM.yy", '.', "15.03", 0, 1999, 1999, 3, 15},   // year text "15.03": StrToDate decides
        {"MM/dd/yy", '/', "3/7/5", 0, 1999, 2005, 3, 7},
        {"yyyy-MM-dd", '-', "05-03-07", 0, 1985, 2005, 3, 7},
    };
    for (const TTypedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Pattern << " '" << c.Text << "' today " << c.TodayYear);
        Use(c.Pattern, c.Separator);
        SetToday(c.TodayYear);
        EXPECT_EQ(SetProperDate(c.Text), EncodeDate(c.Year, c.Month, c.Day));
    }
}

TEST_F(TypedDateTest, SetProperDateRaisesOnUnreadableText)
{
    // "5.3.ab" appears with two years because the clock decides which conversion meets the bad
    // year first. Callers get EConvertError on either path.
    const struct {
        const char* Text;
        int TodayYear;
    } cases[] = {
        {"abc", 1999},       // year text "abc": StrToDate raises
        {"5.3.ab", 1999},    // pivot test holds: StrToInt("ab") raises
        {"5.3.ab", 2005},    // pivot test fails: StrToDate raises
        {"5.13.05", 1999},   // completed to 5.13.2005, no month 13
        {"", 1999},
    };
    Use("dd.MM.yy", '.');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        SetToday(c.TodayYear);
        EXPECT_THROW(SetProperDate(c.Text), vcl::EConvertError);
    }
}

TEST_F(TypedDateTest, StringIsDataValGivesZeroForNoDate)
{
    Use("dd.MM.yy", '.');
    // 99 is a value that neither outcome produces, so the checks below prove that the output was
    // written.
    TDateTime date = 99;
    EXPECT_TRUE(StringIsDataVal("5.3.2005", date));
    EXPECT_EQ(date, EncodeDate(2005, 3, 5));
    for (const char* text : {"31.4.1999", "5.3.x", ""}) {
        SCOPED_TRACE(text);
        // Set again in each round, since the 0 left by the round before would hide a failure that
        // wrote nothing.
        date = 99;
        EXPECT_FALSE(StringIsDataVal(text, date));
        // Zero is itself a valid TDateTime, 30 December 1899, so a caller has to go by the
        // returned bool and not by the date.
        EXPECT_EQ(date, 0.0);
    }
}

TEST(DayInMonth, FollowsGregorianLeapYears)
{
    struct Case {
        int Year, Month, Days;
    };
    // Century years are leap years only when 400 divides them: 1600 and 2000 have 29 days in
    // February, 1900 and 2100 have 28.
    const Case cases[] = {
        {2023, 2, 28}, {2024, 2, 29}, {1900, 2, 28}, {2000, 2, 29},  {2100, 2, 28}, {1600, 2, 29},
        {2024, 4, 30}, {2024, 6, 30}, {2024, 9, 30}, {2024, 11, 30}, {2024, 1, 31}, {2024, 12, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Year << '-' << c.Month);
        EXPECT_EQ(DayInMonth(EncodeDate(c.Year, c.Month, 1)), c.Days);
        // 0.99 is 23:45:36 on the month's last day, which must not spill into the next month. For
        // 1600 the date number is negative, so the day has to be found by rounding down: cutting
        // the fraction off towards zero would turn 29 February into 1 March.
        EXPECT_EQ(DayInMonth(EncodeDate(c.Year, c.Month, c.Days) + 0.99), c.Days);
    }
}

TEST(AlignDateFormat, WidensTheFirstYearRun)
{
    struct Case {
        const char* Format;
        const char* Aligned;
    };
    // The first run of y in either case becomes exactly four, which also shortens "yyyyy". Later
    // runs stay, so "y.M.yY" gives "yyyy.M.yY". A pattern without a y gets the four put in front
    // with no separator, as "dd.MM" becoming "yyyydd.MM" shows.
    const Case cases[] = {
        {"dd.MM.yy", "dd.MM.yyyy"}, {"M/d/yy", "M/d/yyyy"}, {"dd.MM.yyyy", "dd.MM.yyyy"}, {"YY-mm-dd", "yyyy-mm-dd"},
        {"yy/MM/dd", "yyyy/MM/dd"}, {"dd.MM", "yyyydd.MM"}, {"d.M.y", "d.M.yyyy"},        {"yyyyy", "yyyy"},
        {"y.M.yY", "yyyy.M.yY"},    {"", "yyyy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Format);
        EXPECT_EQ(AlignDateFormat(c.Format), c.Aligned);
    }
}

}   // namespace
