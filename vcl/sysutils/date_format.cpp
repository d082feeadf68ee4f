/*
 * Writes dates by a pattern of letters and reads typed dates back, both under the current
 * FormatSettings. Writing walks the pattern once and hands each run of a letter to FormatField.
 * Reading splits the text at the date separator and matches the fields by position to the order of
 * day, month and year in the short date pattern, so changing that pattern changes what a typed
 * date means.
 */
#include "vcl/sysutils/date_format.h"

#include <algorithm>
#include <array>
#include <vector>

#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/format_settings.h"
#include "vcl/sysutils/strutils.h"

namespace vcl {

namespace {

char Upper(char C)
{
    return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C;
}

std::string Padded(int Value, size_t Digits)
{
    // Digits is a least width, never a cut: 7 gives "7" for 1 and "07" for 2, while 12 stays "12"
    // for 1.
    std::string text = std::to_string(Value);
    return text.size() < Digits ? std::string(Digits - text.size(), '0') + text : text;
}

struct TDateAndTime {
    TDateParts Date;
    TTimeParts Time;
    int WeekDay;
};

// The text of one run of a format letter; Letter is upper case.
std::string FormatField(char Letter, size_t Run, const TDateAndTime& Value)
{
    const TFormatSettings& settings = FormatSettings();
    switch (Letter) {
    case 'D':
        if (Run >= 4)
            return settings.LongDayNames[Value.WeekDay];
        // The day and month numbers index the name tables unshifted, so the tables must follow the
        // same numbering.
        if (Run == 3)
            return settings.ShortDayNames[Value.WeekDay];
        return Padded(Value.Date.Day, Run);
    case 'M':
        if (Run >= 4)
            return settings.LongMonthNames[Value.Date.Month];
        if (Run == 3)
            return settings.ShortMonthNames[Value.Date.Month];
        return Padded(Value.Date.Month, Run);
    // One or two letters give 2007 as "07", three or more as "2007".
    case 'Y': return Run <= 2 ? Padded(Value.Date.Year % 100, 2) : Padded(Value.Date.Year, 4);
    case 'H': return Padded(Value.Time.Hour, std::min<size_t>(Run, 2));
    case 'N': return Padded(Value.Time.Minute, std::min<size_t>(Run, 2));
    default:   // 'S'
        return Padded(Value.Time.Second, std::min<size_t>(Run, 2));
    }
}

bool IsFormatLetter(char Upper)
{
    return Upper == 'D' || Upper == 'M' || Upper == 'Y' || Upper == 'H' || Upper == 'N' || Upper == 'S';
}

enum class TDateField { Day, Month, Year };

// The order of the fields in the short date pattern: by the first d, m and y
// letter; a letter the pattern lacks goes last.
std::array<TDateField, 3> FieldOrder(const std::string& Pattern)
{
    const auto firstOf = [&](char Letter) {
        for (size_t i = 0; i < Pattern.size(); ++i)
            if (Upper(Pattern[i]) == Letter)
                return i;
        // Past any real index, so a missing letter sorts last.
        return Pattern.size();
    };
    // Only missing letters can tie, and the stable sort then keeps this month, day, year order.
    // "dd/mm/yyyy" gives places 3, 0 and 6, hence day, month, year.
    std::array<std::pair<size_t, TDateField>, 3> places = {
        {{firstOf('M'), TDateField::Month}, {firstOf('D'), TDateField::Day}, {firstOf('Y'), TDateField::Year}}};
    std::stable_sort(places.begin(), places.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    return {places[0].second, places[1].second, places[2].second};
}

std::vector<std::string> SplitAt(const std::string& Text, char Separator)
{
    // Starts with one part, so there is one more part than separators; "1//2" gives an empty
    // middle field, which ReadNumber refuses.
    std::vector<std::string> parts(1);
    for (char c : Text) {
        if (c == Separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// A field of a typed date: decimal digits only, blanks around them allowed.
bool ReadNumber(const std::string& Field, int& Value, size_t& Digits)
{
    const std::string digits = Trim(Field);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    int code = 0;
    Val(digits, Value, code);
    // Counts leading zeros too, so a year typed as "0024" has four digits and is taken literally
    // as 24.
    Digits = digits.size();
    return code == 0;
}

int WindowedYear(int TwoDigits, int CurrentYear, int Window)
{
    if (Window <= 0)
        return CurrentYear / 100 * 100 + TwoDigits;
    // Picks the year with these last two digits among the hundred starting at base. With 2024 and
    // a window of 50, base is 1974: 74 gives 1974, while 73 first gives 1973, below base, and
    // becomes 2073.
    const int base = CurrentYear - Window;
    const int year = base / 100 * 100 + TwoDigits;
    return year < base ? year + 100 : year;
}

// The date of the fields, or false when they do not make one.
bool DateOfFields(const std::vector<std::string>& Fields, TDateTime& Result)
{
    if (Fields.size() != 2 && Fields.size() != 3)
        return false;
    const TFormatSettings& settings = FormatSettings();
    std::vector<TDateField> order;   // two fields: day and month only
    // Leaving out the year for two fields keeps order as long as Fields, so order[i] below stays
    // in range; the year then remains the current one.
    for (TDateField field : FieldOrder(settings.ShortDateFormat))
        if (Fields.size() == 3 || field != TDateField::Year)
            order.push_back(field);
    const int currentYear = DecodeDate(Date()).Year;
    int year = currentYear, month = 0, day = 0;
    for (size_t i = 0; i < Fields.size(); ++i) {
        int value = 0;
        size_t digits = 0;
        if (!ReadNumber(Fields[i], value, digits))
            return false;
        if (order[i] == TDateField::Day)
            day = value;
        else if (order[i] == TDateField::Month)
            month = value;
        else
            year = digits <= 2 ? WindowedYear(value, currentYear, settings.TwoDigitYearCenturyWindow) : value;
    }
    // Year and month are checked first, so DaysInAMonth is asked only about a real month; 29
    // February 2023 is refused here.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
        return false;
    Result = EncodeDate(year, month, day);
    return true;
}

}   // namespace

std::string FormatDateTime(const std::string& Format, TDateTime Value)
{
    const TDateAndTime value{DecodeDate(Value), DecodeTime(Value), DayOfWeek(Value)};
    std::string result;
    size_t i = 0;
    while (i < Format.size()) {
        const char c = Format[i];
        if (c == '\'' || c == '"') {
            // Quoted text is copied as it stands. Without a closing quote, find gives npos, which
            // is cut to the pattern's length: the rest is copied and the loop ends.
            const size_t close = std::min(Format.find(c, i + 1), Format.size());
            result.append(Format, i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        const char letter = Upper(c);
        if (IsFormatLetter(letter)) {
            size_t run = 1;
            // Case is ignored, so "dD" is one run of two.
            while (i + run < Format.size() && Upper(Format[i + run]) == letter)
                ++run;
            result += FormatField(letter, run, value);
            i += run;
            continue;
        }
        // A slash or colon stands for the separator in the settings; other characters are copied
        // unchanged.
        result += c == '/' ? DateSeparator() : c == ':' ? TimeSeparator() : c;
        ++i;
    }
    return result;
}

std::string DateToStr(TDateTime Value)
{
    return FormatDateTime(ShortDateFormat(), Value);
}

TDateTime StrToDate(const std::string& Text)
{
    TDateTime result = 0;
    // Blanks around the text are dropped for reading, but the message quotes it as typed.
    if (!DateOfFields(SplitAt(Trim(Text), DateSeparator()), result))
        throw EConvertError("'" + Text + "' is not a valid date");
    return result;
}

}   // namespace vcl
