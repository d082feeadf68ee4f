#pragma once
// The locale settings that dates are written and read by. The process
// starts with the user's locale (LC_ALL, then LC_TIME, then LANG) read
// through ICU; tests install fixed settings with TFormatSettingsScope.
#include <array>
#include <string>
#include <utility>

namespace vcl {

// Names indexed from 1, like the VCL's name arrays: month 1 is January,
// day 1 is Sunday. An index outside 1..N raises std::out_of_range.
template <int N>
class TNameArray {
public:
    TNameArray(std::array<std::string, N> Names) : FNames(std::move(Names)) {}
    const std::string& operator[](int Index) const { return FNames.at(static_cast<size_t>(Index - 1)); }
    std::string& operator[](int Index) { return FNames.at(static_cast<size_t>(Index - 1)); }

private:
    std::array<std::string, N> FNames;
};

using TMonthNames = TNameArray<12>;
using TDayNames = TNameArray<7>;

// A default-constructed value holds the settings of en-US. Strings are UTF-8.
struct TFormatSettings {
    // Letters d, m, y (any case) and the separator; see FormatDateTime.
    std::string ShortDateFormat = "M/d/yy";
    char DateSeparator = '/';
    char TimeSeparator = ':';
    TMonthNames ShortMonthNames{{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}};
    TMonthNames LongMonthNames{{"January", "February", "March", "April", "May", "June", "July", "August", "September",
                                "October", "November", "December"}};
    TDayNames ShortDayNames{{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}};
    TDayNames LongDayNames{{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}};
    // Shorter day names for a place too narrow for ShortDayNames: ICU's
    // short width ("Mo"), then its narrow one ("M").
    TDayNames MinDayNames{{"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}};
    TDayNames NarrowDayNames{{"S", "M", "T", "W", "T", "F", "S"}};
    // How StrToDate places a year typed with two digits (see StrToDate).
    int TwoDigitYearCenturyWindow = 50;
};

// The current settings, loaded from the environment on first use.
TFormatSettings& FormatSettings();

// The current settings under the VCL's names.
const std::string& ShortDateFormat();
char DateSeparator();
char TimeSeparator();
const std::string& ShortMonthNames(int Month);
const std::string& LongMonthNames(int Month);
const std::string& ShortDayNames(int Day);
const std::string& LongDayNames(int Day);
const std::string& MinDayNames(int Day);
const std::string& NarrowDayNames(int Day);
int TwoDigitYearCenturyWindow();

// The locale the user asked for: the first of LC_ALL, LC_TIME, LANG that is
// set and not empty; "" when none is.
std::string LocaleNameFromEnvironment();

// The settings of a locale ("ru_RU", "de_DE.UTF-8", "en_US@posix"), read
// through ICU for the Gregorian calendar. The codeset and modifier are
// ignored; "", "C", "POSIX" and a language ICU has no data for give en-US.
// ICU's short date pattern becomes its three fields in their order joined by
// one separator character: numeric day and month as written ("d", "dd",
// "M", "MM"), a year of two letters as "yy" and any other year as "yyyy"
// (ICU's "y" is the full year). So en_US gives "M/d/yy" with '/', de_DE
// "dd.MM.yy" with '.', ko_KR ("yy. M. d.") "yy.M.d" with '.'. Month and day
// names are the standalone forms with their first letter capitalised for
// the locale ("Январь" for ru_RU); the day names come in ICU's abbreviated,
// short and narrow widths too.
TFormatSettings LoadLocaleSettings(const std::string& LocaleName);

// Installs settings for its lifetime and restores the previous ones after.
class TFormatSettingsScope {
public:
    explicit TFormatSettingsScope(TFormatSettings Settings);
    ~TFormatSettingsScope();
    TFormatSettingsScope(const TFormatSettingsScope&) = delete;
    TFormatSettingsScope& operator=(const TFormatSettingsScope&) = delete;

private:
    TFormatSettings FSaved;
};

}   // namespace vcl
