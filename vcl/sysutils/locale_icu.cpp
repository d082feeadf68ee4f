// Reading a locale's date settings through ICU.
#include <memory>
#include <string>
#include <vector>

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/stringoptions.h>
#include <unicode/unistr.h>

#include "vcl/sysutils/format_settings.h"

namespace vcl {

namespace {

// "de_DE.UTF-8@euro" -> "de_DE"; the C and POSIX locales -> "".
std::string BareLocaleName(const std::string& Name)
{
    const std::string bare = Name.substr(0, Name.find_first_of(".@"));
    return bare == "C" || bare == "POSIX" ? "" : bare;
}

bool IcuKnowsLanguage(const icu::Locale& Locale)
{
    int32_t count = 0;
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i)
        if (std::string(available[i].getLanguage()) == Locale.getLanguage())
            return true;
    return false;
}

// The locale to read, with the Gregorian calendar; en_US when ICU has no
// data for the language (ICU would fall back to its default locale, which
// comes from the machine).
icu::Locale GregorianLocale(const std::string& LocaleName)
{
    const std::string bare = BareLocaleName(LocaleName);
    icu::Locale locale(bare.empty() ? "en_US" : bare.c_str());
    if (locale.isBogus() || !IcuKnowsLanguage(locale))
        locale = icu::Locale("en_US");
    UErrorCode status = U_ZERO_ERROR;
    locale.setKeywordValue("calendar", "gregorian", status);
    return locale;
}

std::string Utf8(const icu::UnicodeString& Text)
{
    std::string result;
    Text.toUTF8String(result);
    return result;
}

// One run of a date field letter in an ICU pattern.
struct TPatternField {
    char Kind;   // 'd', 'M' or 'y'
    int Length;
    int32_t Begin;   // UTF-16 offsets in the pattern
    int32_t End;
};

// The day, month and year runs of an ICU pattern in their order (the first
// run of each kind); quoted literals and other letters are skipped.
std::vector<TPatternField> DateFields(const icu::UnicodeString& Pattern)
{
    std::vector<TPatternField> fields;
    const auto seen = [&](char Kind) {
        for (const TPatternField& f : fields)
            if (f.Kind == Kind)
                return true;
        return false;
    };
    int32_t i = 0;
    while (i < Pattern.length()) {
        const char16_t c = Pattern.charAt(i);
        if (c == u'\'') {
            const int32_t close = Pattern.indexOf(u'\'', i + 1);
            i = close < 0 ? Pattern.length() : close + 1;
            continue;
        }
        int32_t end = i + 1;
        while (end < Pattern.length() && Pattern.charAt(end) == c)
            ++end;
        const char kind = c == u'd' ? 'd' : (c == u'M' || c == u'L') ? 'M' : (c == u'y' || c == u'u') ? 'y' : '\0';
        if (kind && !seen(kind))
            fields.push_back({kind, static_cast<int>(end - i), i, end});
        i = end;
    }
    return fields;
}

// Our letters for an ICU field: numeric day and month, year of 2 or 4 digits.
std::string FieldLetters(const TPatternField& Field)
{
    if (Field.Kind == 'y')
        return Field.Length == 2 ? "yy" : "yyyy";
    const int length = Field.Length >= 2 ? 2 : 1;
    return std::string(static_cast<size_t>(length), Field.Kind);
}

// The separator between the first two fields: its first ASCII punctuation
// character, else a blank, else '/'.
char FieldSeparator(const icu::UnicodeString& Pattern, const TPatternField& First, const TPatternField& Second)
{
    bool blank = false;
    for (int32_t i = First.End; i < Second.Begin; ++i) {
        const char16_t c = Pattern.charAt(i);
        if (c == u' ')
            blank = true;
        else if (c > u' ' && c < 0x7F && c != u'\'' && c != u'"' && !((c | 0x20) >= u'a' && (c | 0x20) <= u'z') &&
                 !(c >= u'0' && c <= u'9'))
            return static_cast<char>(c);
    }
    return blank ? ' ' : '/';
}

void ReadShortDatePattern(const icu::Locale& Locale, TFormatSettings& Settings)
{
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, Locale));
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (!simple)
        return;
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    const std::vector<TPatternField> fields = DateFields(pattern);
    if (fields.size() != 3)
        return;   // not a day-month-year pattern: keep en-US
    const char separator = FieldSeparator(pattern, fields[0], fields[1]);
    Settings.ShortDateFormat = FieldLetters(fields[0]) + separator + FieldLetters(fields[1]) + separator +
                               FieldLetters(fields[2]);
    Settings.DateSeparator = separator;
}

std::string Capitalised(icu::UnicodeString Name, const icu::Locale& Locale)
{
    Name.toTitle(nullptr, Locale, U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_LOWERCASE);
    return Utf8(Name);
}

// Copies ICU's standalone names into a name array indexed from 1; ICU
// numbers weekdays from 1 = Sunday too, with an unused entry 0.
template <int N>
void ReadNames(const icu::UnicodeString* Names, int32_t Count, int32_t First, const icu::Locale& Locale,
               TNameArray<N>& Target)
{
    if (!Names || Count < First + N)
        return;
    for (int i = 1; i <= N; ++i)
        Target[i] = Capitalised(Names[First + i - 1], Locale);
}

void ReadDateNames(const icu::Locale& Locale, TFormatSettings& Settings)
{
    using Symbols = icu::DateFormatSymbols;
    UErrorCode status = U_ZERO_ERROR;
    const Symbols symbols(Locale, status);
    if (U_FAILURE(status))
        return;
    int32_t count = 0;
    const icu::UnicodeString* names = symbols.getMonths(count, Symbols::STANDALONE, Symbols::ABBREVIATED);
    ReadNames(names, count, 0, Locale, Settings.ShortMonthNames);
    names = symbols.getMonths(count, Symbols::STANDALONE, Symbols::WIDE);
    ReadNames(names, count, 0, Locale, Settings.LongMonthNames);
    names = symbols.getWeekdays(count, Symbols::STANDALONE, Symbols::ABBREVIATED);
    ReadNames(names, count, 1, Locale, Settings.ShortDayNames);
    names = symbols.getWeekdays(count, Symbols::STANDALONE, Symbols::WIDE);
    ReadNames(names, count, 1, Locale, Settings.LongDayNames);
    names = symbols.getWeekdays(count, Symbols::STANDALONE, Symbols::SHORT);
    ReadNames(names, count, 1, Locale, Settings.MinDayNames);
    names = symbols.getWeekdays(count, Symbols::STANDALONE, Symbols::NARROW);
    ReadNames(names, count, 1, Locale, Settings.NarrowDayNames);
}

}   // namespace

TFormatSettings LoadLocaleSettings(const std::string& LocaleName)
{
    TFormatSettings settings;
    const icu::Locale locale = GregorianLocale(LocaleName);
    ReadShortDatePattern(locale, settings);
    ReadDateNames(locale, settings);
    return settings;
}

}   // namespace vcl
