/*
 * Checks dates as text in both directions: FormatDateTime and DateToStr write them, StrToDate
 * reads them back, and the global FormatSettings steer both. The fixture installs settings and a
 * manual clock for each test, because a missing year comes from today's date and a two-digit year
 * is resolved against it.
 */
#include "vcl/sysutils/date_format.h"

#include <gtest/gtest.h>

#include "vcl/sysutils/clock.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/format_settings.h"

namespace {

using namespace vcl;

// en-US settings and a clock standing on 15 June 2025, 10:00; a test may
// change the pattern, and the scope puts the old settings back.
class DateTextTest : public testing::Test {
protected:
    void Use(const std::string& Pattern, char Separator)
    {
        FormatSettings().ShortDateFormat = Pattern;
        FormatSettings().DateSeparator = Separator;
    }
    void SetToday(int Year, int Month, int Day) { FClock.SetNow(EncodeDate(Year, Month, Day) + 0.25); }

    TFormatSettingsScope FSettings{TFormatSettings()};
    TManualClock FClock{EncodeDate(2025, 6, 15) + EncodeTime(10, 0, 0, 0)};
    // Declared after FClock, so it is destroyed first and the clock is uninstalled while it still
    // exists.
    TClockScope FClockScope{FClock};
};

TEST_F(DateTextTest, FormatDateTimeWritesEveryField)
{
    const TDateTime tuesday = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
    struct Case {
        const char* Format;
        const char* Text;
    };
    // Letter case does not matter, and minutes are n because m is the month. Three y's act as four
    // and five d's as four. Quoted text is copied without its quotes, an unclosed quote runs to
    // the end, and characters that are no field stand for themselves.
    const Case cases[] = {
        {"d/m/yy", "5/3/24"},
        {"dd.mm.yyyy", "05.03.2024"},
        {"D/M/Y", "5/3/24"},
        {"ddd, dddd", "Tue, Tuesday"},
        {"mmm mmmm", "Mar March"},
        {"MMMMM", "March"},
        {"yyy|yyyy", "2024|2024"},
        {"h:nn:ss", "14:07:09"},
        {"hh:n:s", "14:7:9"},
        {"'d m' \"yy\" d", "d m yy 5"},
        {"'dd", "dd"},
        {"x-d#", "x-5#"},
        {"ddddd", "Tuesday"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Format);
        EXPECT_EQ(FormatDateTime(c.Format, tuesday), c.Text);
    }
    EXPECT_EQ(FormatDateTime("yyyy yy", EncodeDate(5, 1, 1)), "0005 05");
    EXPECT_EQ(FormatDateTime("yy", EncodeDate(2000, 1, 1)), "00");
}

TEST_F(DateTextTest, SeparatorsAndNamesComeFromTheSettings)
{
    FormatSettings().DateSeparator = '-';
    FormatSettings().TimeSeparator = '.';
    // The name tables count from 1: March is month 3, and Tuesday is day 3 because Sunday is day
    // 1.
    FormatSettings().LongMonthNames[3] = "M\xC3\xA4rz";
    FormatSettings().ShortDayNames[3] = "Di";
    const TDateTime tuesday = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 0, 0);
    EXPECT_EQ(FormatDateTime("d/m/yyyy h:nn ddd mmmm", tuesday), "5-3-2024 14.07 Di M\xC3\xA4rz");
    Use("dd/mm/yyyy", '.');
    EXPECT_EQ(DateToStr(tuesday), "05.03.2024");
}

struct TReadCase {
    const char* Pattern;
    char Separator;
    const char* Text;
    int Year, Month, Day;   // Year 0: the text is rejected
};

TEST_F(DateTextTest, StrToDateReadsByThePatternOrder)
{
    // The pattern gives only the order of the fields; the text may pad, shorten or space them. Two
    // numbers are month and day in pattern order, with the year taken from the clock: "5.3" under
    // dd.MM.yy is 5 March 2025. Three digits are a literal year, so "005" is year 5.
    const TReadCase cases[] = {
        {"M/d/yy", '/', "3/5/2024", 2024, 3, 5},
        {"M/d/yy", '/', " 3/5/2024 ", 2024, 3, 5},
        {"M/d/yy", '/', "03/05/24", 2024, 3, 5},
        {"M/d/yy", '/', "3/5", 2025, 3, 5},
        {"M/d/yy", '/', "3 / 5 / 2024", 2024, 3, 5},
        {"M/d/yy", '/', "2/29/2024", 2024, 2, 29},
        {"M/d/yy", '/', "1/1/005", 5, 1, 1},
        {"MM/dd/yyyy", '/', "12/31/9999", 9999, 12, 31},
        {"dd.MM.yy", '.', "05.03.24", 2024, 3, 5},
        {"dd.MM.yy", '.', "5.3", 2025, 3, 5},
        {"yyyy-MM-dd", '-', "2024-03-05", 2024, 3, 5},
        {"yyyy-MM-dd", '-', "03-05", 2025, 3, 5},
        {"yy.M.d", '.', "24.3.5", 2024, 3, 5},
        // rejected
        {"M/d/yy", '/', "2/29/2023", 0, 0, 0},
        {"M/d/yy", '/', "13/1/2024", 0, 0, 0},
        {"M/d/yy", '/', "", 0, 0, 0},
        {"M/d/yy", '/', "3", 0, 0, 0},
        {"M/d/yy", '/', "3/5/2024/1", 0, 0, 0},
        {"M/d/yy", '/', "3//2024", 0, 0, 0},
        {"M/d/yy", '/', "a/5/2024", 0, 0, 0},
        {"M/d/yy", '/', "3/5/-2024", 0, 0, 0},
        {"M/d/yy", '/', "+3/5/2024", 0, 0, 0},
        {"M/d/yy", '/', "3.5.2024", 0, 0, 0},
        {"M/d/yy", '/', "3/5/10000", 0, 0, 0},
        {"M/d/yy", '/', "3/5/0000", 0, 0, 0},
        {"M/d/yy", '/', "3/5/99999999999", 0, 0, 0},
        {"M/d/yy", '/', "2/30", 0, 0, 0},
        {"dd.MM.yy", '.', "31.4.1999", 0, 0, 0},
        {"dd.MM.yy", '.', "5.3.", 0, 0, 0},
    };
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Pattern << " '" << c.Text << "'");
        Use(c.Pattern, c.Separator);
        // Year 0 is free to mark rejection because EncodeDate itself refuses it, which is also why
        // the expected date is built only in the other branch.
        if (c.Year == 0)
            EXPECT_THROW(StrToDate(c.Text), EConvertError);
        else
            EXPECT_EQ(StrToDate(c.Text), EncodeDate(c.Year, c.Month, c.Day));
    }
}

TEST_F(DateTextTest, RejectionNamesTheText)
{
    Use("dd.MM.yy", '.');
    try {
        StrToDate("31.4.1999");
        ADD_FAILURE() << "no EConvertError";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'31.4.1999' is not a valid date");
    }
}

TEST_F(DateTextTest, TwoDigitYearsFollowTheCenturyWindow)
{
    struct Case {
        int TodayYear, Window;
        const char* Text;
        int Year;
    };
    // The hundred years start at today's year less the window: 2025 - 50 = 1975, so 75 gives 1975
    // while 74 gives 2074. A window of 0 does not slide but keeps today's century, so 05 is 2005
    // and not 2105. Three digits bypass the window.
    const Case cases[] = {
        {2025, 50, "1/1/75", 1975}, {2025, 50, "1/1/74", 2074}, {2025, 50, "1/1/00", 2000}, {2025, 50, "1/1/5", 2005},
        {2025, 50, "1/1/99", 1999}, {1999, 50, "1/1/49", 1949}, {1999, 50, "1/1/48", 2048}, {2025, 0, "1/1/99", 2099},
        {2025, 0, "1/1/05", 2005},  {2025, 10, "1/1/15", 2015}, {2025, 10, "1/1/14", 2114}, {2099, 50, "1/1/49", 2049},
        {2025, 50, "1/1/075", 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.TodayYear << " window " << c.Window << " '" << c.Text << "'");
        SetToday(c.TodayYear, 6, 15);
        FormatSettings().TwoDigitYearCenturyWindow = c.Window;
        EXPECT_EQ(StrToDate(c.Text), EncodeDate(c.Year, 1, 1));
    }
}

TEST_F(DateTextTest, WrittenDatesReadBack)
{
    struct Case {
        const char* Pattern;
        char Separator;
        bool TwoDigitYear;
    };
    const Case cases[] = {
        {"M/d/yy", '/', true},      {"dd.MM.yy", '.', true},  {"yy.M.d", '.', true},      {"dd.MM.yyyy", '.', false},
        {"yyyy-MM-dd", '-', false}, {"d/M/yyyy", '/', false}, {"MM-dd-yyyy", '-', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pattern);
        Use(c.Pattern, c.Separator);
        // Two-digit years survive the round trip only inside the century window, which runs from
        // 1975 to 2074 with the clock in 2025; four-digit patterns can cover the whole range of
        // years.
        const TDateTime first = c.TwoDigitYear ? EncodeDate(1975, 1, 1) : EncodeDate(1, 1, 1);
        const TDateTime last = c.TwoDigitYear ? EncodeDate(2074, 12, 31) : EncodeDate(9999, 12, 31);
        // Steps of 101 days sample the range across varying days and months. The added 0.6 is an
        // afternoon time, which would give the next day if writing rounded the serial.
        for (TDateTime day = first; day <= last; day += 101)
            ASSERT_EQ(StrToDate(DateToStr(day + 0.6)), day) << DateToStr(day);
    }
}

}   // namespace
