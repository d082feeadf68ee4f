/*
 * Checks how locale names turn into TFormatSettings and how TFormatSettingsScope puts such
 * settings in force. LoadLocaleSettings returns a value whose fields the first two tests compare
 * directly. The later tests hand settings to a scope and then go through the free functions, such
 * as ShortDateFormat and LongMonthNames, which answer from the innermost live scope. Leaving a
 * scope brings back what was in force before it.
 */
#include "vcl/sysutils/format_settings.h"

#include <stdexcept>

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include "vcl/sysutils/clock.h"
#include "vcl/sysutils/date_format.h"

namespace {

using namespace vcl;

TEST(LocaleSettings, IcuGivesPatternSeparatorAndNames)
{
    struct Case {
        const char* Locale;
        const char* Pattern;
        char Separator;
        const char* January;
        const char* May;
        const char* Sunday;   // short
        const char* Monday;   // long
    };
    // The last row is de_DE with an encoding and a modifier appended. It expects the same values
    // as the plain name, so neither suffix may change these fields.
    const Case cases[] = {
        {"en_US", "M/d/yy", '/', "January", "May", "Sun", "Monday"},
        {"ru_RU", "dd.MM.yyyy", '.', "Январь", "Май", "Вс", "Понедельник"},
        {"de_DE", "dd.MM.yy", '.', "Januar", "Mai", "So", "Montag"},
        {"de_DE.UTF-8@euro", "dd.MM.yy", '.', "Januar", "Mai", "So", "Montag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Locale);
        const TFormatSettings settings = LoadLocaleSettings(c.Locale);
        EXPECT_EQ(settings.ShortDateFormat, c.Pattern);
        EXPECT_EQ(settings.DateSeparator, c.Separator);
        // Names are counted from 1 and the week starts on Sunday, so LongMonthNames[5] is May and
        // LongDayNames[2] is Monday.
        EXPECT_EQ(settings.LongMonthNames[1], c.January);
        EXPECT_EQ(settings.LongMonthNames[5], c.May);
        EXPECT_EQ(settings.ShortDayNames[1], c.Sunday);
        EXPECT_EQ(settings.LongDayNames[2], c.Monday);
        EXPECT_EQ(settings.TwoDigitYearCenturyWindow, 50);
    }
}

TEST(LocaleSettings, UnknownAndPosixLocalesGiveEnglishUs)
{
    // The default-constructed settings are the reference, so the fallback for these names and the
    // defaults must stay the same.
    const TFormatSettings english;
    for (const char* name : {"", "C", "POSIX", "C.UTF-8", "xx_YY", "zz"}) {
        SCOPED_TRACE(name);
        const TFormatSettings settings = LoadLocaleSettings(name);
        EXPECT_EQ(settings.ShortDateFormat, english.ShortDateFormat);
        EXPECT_EQ(settings.DateSeparator, english.DateSeparator);
        for (int month = 1; month <= 12; ++month)
            EXPECT_EQ(settings.LongMonthNames[month], english.LongMonthNames[month]);
        for (int day = 1; day <= 7; ++day)
            EXPECT_EQ(settings.ShortDayNames[day], english.ShortDayNames[day]);
    }
}

// Every locale ICU knows yields a pattern that the readers understand: all
// three fields, two separators, and dates that read back as written.
TEST(LocaleSettings, EveryIcuPatternReadsBack)
{
    // Today is pinned because some patterns write only two year digits, and the century is then
    // chosen relative to the current date: 99 has to read back as 1999 and 30 as 2030.
    TManualClock clock(EncodeDate(2025, 6, 15));
    // Declared after the clock so that it is destroyed first and never outlives the clock it
    // refers to.
    TClockScope clockScope(clock);
    int32_t count = 0;
    const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
    ASSERT_GT(count, 100);
    for (int32_t i = 0; i < count; ++i) {
        SCOPED_TRACE(locales[i].getName());
        TFormatSettingsScope scope(LoadLocaleSettings(locales[i].getName()));
        const std::string& pattern = ShortDateFormat();
        int separators = 0;
        for (char c : pattern)
            separators += c == DateSeparator();
        ASSERT_EQ(separators, 2) << pattern;
        for (char letter : {'d', 'M', 'y'})
            ASSERT_NE(pattern.find(letter), std::string::npos) << pattern;
        // 31 December cannot be read with day and month swapped without failing, and 2 January and
        // 4 July use single digits.
        for (TDateTime day : {EncodeDate(2024, 12, 31), EncodeDate(1999, 1, 2), EncodeDate(2030, 7, 4)})
            ASSERT_EQ(StrToDate(DateToStr(day)), day) << pattern << " " << DateToStr(day);
        for (int month = 1; month <= 12; ++month)
            ASSERT_FALSE(LongMonthNames(month).empty());
    }
}

TEST(FormatSettingsScope, NestedScopesRestoreInOrder)
{
    // A copy, not a reference, so the scopes below cannot alter the value compared at the end.
    const std::string original = ShortDateFormat();
    TFormatSettings german = LoadLocaleSettings("de_DE");
    TFormatSettings iso;
    iso.ShortDateFormat = "yyyy-MM-dd";
    iso.DateSeparator = '-';
    {
        TFormatSettingsScope outer(german);
        {
            TFormatSettingsScope inner(iso);
            EXPECT_EQ(ShortDateFormat(), "yyyy-MM-dd");
            EXPECT_EQ(DateSeparator(), '-');
        }
        EXPECT_EQ(ShortDateFormat(), "dd.MM.yy");
        EXPECT_EQ(LongMonthNames(3), "März");
    }
    EXPECT_EQ(ShortDateFormat(), original);
}

TEST(FormatSettingsScope, NamesAreIndexedFromOne)
{
    TFormatSettingsScope scope{TFormatSettings()};
    EXPECT_EQ(LongMonthNames(12), "December");
    EXPECT_EQ(ShortMonthNames(1), "Jan");
    EXPECT_EQ(LongDayNames(7), "Saturday");
    // Index 0 and the index past the last name must throw: 13 for months, 8 for days.
    EXPECT_THROW(LongMonthNames(0), std::out_of_range);
    EXPECT_THROW(LongMonthNames(13), std::out_of_range);
    EXPECT_THROW(ShortDayNames(8), std::out_of_range);
}

}   // namespace
