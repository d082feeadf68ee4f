#include "cldr/dates/date_rules.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "vcl/sysutils/date_format.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/format_settings.h"
#include "vcl/sysutils/strutils.h"

namespace cldr {

namespace {

char Upper(char C)
{
    return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C;
}

struct TFieldIndexes {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

// The index of each field: separators before its first letter, plus one;
// 0 for a letter the pattern lacks.
TFieldIndexes FindFieldIndexes(const std::string& Pattern, char Separator)
{
    TFieldIndexes indexes;
    int separators = 0;
    for (char c : Pattern) {
        int* index = Upper(c) == 'Y'   ? &indexes.Year
                     : Upper(c) == 'M' ? &indexes.Month
                     : Upper(c) == 'D' ? &indexes.Day
                                       : nullptr;
        if (index && *index == 0)
            *index = separators + 1;
        if (c == Separator)
            ++separators;
    }
    return indexes;
}

// Where a field stands in the typed text: 0-based offset and length.
struct TFieldSpan {
    size_t Offset = 0;
    size_t Length = 0;
};

// Field Index starts right after separator Index-1 (position 1 for the first)
// and ends just before separator Index. Without that separator the end is the
// last position for the third field and 0 for the others; without a start
// the field is the first end+1 characters. So "5.3." has the whole text as
// its third field.
TFieldSpan CutField(const std::string& Text, int Index, char Separator)
{
    size_t start = 0;   // 1-based; 0: none
    size_t end = 0;
    bool endFound = false;
    int separators = 0;
    for (size_t position = 1; position <= Text.size(); ++position) {
        if (start == 0 && separators == Index - 1)
            start = position;
        if (Text[position - 1] == Separator && ++separators == Index && !endFound) {
            end = position - 1;
            endFound = true;
        }
    }
    if (!endFound)
        end = Index == 3 ? Text.size() : 0;
    if (start == 0)
        return {0, std::min(end + 1, Text.size())};
    return {start - 1, end >= start ? end - start + 1 : 0};
}

std::string FieldText(const std::string& Text, const TFieldSpan& Span)
{
    return Text.substr(Span.Offset, Span.Length);
}

// Val of a field of Text, kept to its low 16 bits; raises EConvertError
// when Val reports an error or the value lies outside Least..Most.
uint16_t ReadField(const std::string& Text, const char* Name, const std::string& Field, int Least, int Most)
{
    int value = 0;
    int code = 0;
    vcl::Val(Field, value, code);
    const auto field = static_cast<uint16_t>(value);
    const std::string what = "'" + Text + "' is no date: its " + Name + " '" + Field + "' is ";
    if (code != 0)
        throw vcl::EConvertError(what + "no number");
    if (field < Least || field > Most)
        throw vcl::EConvertError(what + "not " + vcl::IntToStr(Least) + ".." + vcl::IntToStr(Most));
    return field;
}

int CompletedYear(const std::string& YearText, int PivotYear)
{
    return vcl::StrToInt(YearText) + (PivotYear / 100 + 1) * 100;
}

struct TReplacement {
    TFieldSpan Span;
    std::string Text;
};

// Text with each span replaced where it stands in the original text: the
// rightmost first, so the offsets of the others stay valid.
std::string Rewritten(std::string Text, std::vector<TReplacement> Replacements)
{
    std::sort(Replacements.begin(), Replacements.end(),
              [](const TReplacement& A, const TReplacement& B) { return A.Span.Offset > B.Span.Offset; });
    for (const TReplacement& r : Replacements)
        Text.replace(r.Span.Offset, r.Span.Length, r.Text);
    return Text;
}

}   // namespace

vcl::TDateTime CorrectString_toDate(const std::string& Text, vcl::TDateTime Pivot)
{
    const char separator = vcl::DateSeparator();
    const TFieldIndexes indexes = FindFieldIndexes(vcl::ShortDateFormat(), separator);
    if (std::count(Text.begin(), Text.end(), separator) != 2)
        throw vcl::EConvertError("'" + Text + "' is not day, month and year as " + vcl::ShortDateFormat());
    const TFieldSpan yearSpan = CutField(Text, indexes.Year, separator);
    const TFieldSpan monthSpan = CutField(Text, indexes.Month, separator);
    const TFieldSpan daySpan = CutField(Text, indexes.Day, separator);
    const std::string yearText = FieldText(Text, yearSpan);
    const uint16_t year = ReadField(Text, "year", yearText, 0, 65535);
    const uint16_t month = ReadField(Text, "month", FieldText(Text, monthSpan), 1, 12);
    const uint16_t day = ReadField(Text, "day", FieldText(Text, daySpan), 1,
                                   31);   // the month's own length is left to StrToDate

    const int pivotYear = vcl::DecodeDate(Pivot).Year;
    if (yearText.size() <= 2 && pivotYear % 100 > 80 && year % 100 < 50)
        return vcl::StrToDate(Rewritten(Text, {{yearSpan, vcl::IntToStr(CompletedYear(yearText, pivotYear))},
                                               {monthSpan, vcl::IntToStr(month)},
                                               {daySpan, vcl::IntToStr(day)}}));
    return vcl::StrToDate(Text);
}

vcl::TDateTime SetProperDate(const std::string& Text, vcl::TDateTime Today)
{
    const char separator = vcl::DateSeparator();
    const TFieldSpan yearSpan = CutField(Text, FindFieldIndexes(vcl::ShortDateFormat(), separator).Year, separator);
    const std::string yearText = FieldText(Text, yearSpan);
    const int pivotYear = vcl::DecodeDate(Today).Year;
    if (yearText.size() <= 2 && pivotYear % 100 > 80 && vcl::StrToInt(yearText) < 50)
        return vcl::StrToDate(Rewritten(Text, {{yearSpan, vcl::IntToStr(CompletedYear(yearText, pivotYear))}}));
    return vcl::StrToDate(Text);
}

bool StringIsDataVal(const std::string& Text, vcl::TDateTime& Value)
{
    Value = 0;
    try {
        Value = vcl::StrToDate(Text);
        return true;
    } catch (const vcl::Exception&) {   // memory exhaustion is not "no date": it passes
        Value = 0;
        return false;
    }
}

int DayInMonth(vcl::TDateTime Date)
{
    const vcl::TDateParts parts = vcl::DecodeDate(Date);
    return vcl::DaysInAMonth(parts.Year, parts.Month);
}

std::string AlignDateFormat(const std::string& Format)
{
    const auto isYear = [](char c) { return Upper(c) == 'Y'; };
    const auto first = std::find_if(Format.begin(), Format.end(), isYear);
    if (first == Format.end())
        return "yyyy" + Format;
    const auto last = std::find_if_not(first, Format.end(), isYear);
    return std::string(Format.begin(), first) + "yyyy" + std::string(last, Format.end());
}

}   // namespace cldr
