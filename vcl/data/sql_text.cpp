#include "vcl/data/sql_text.h"

#include <cstdio>

#include "vcl/sysutils/datetime.h"

namespace vcl {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsIdentStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsIdentChar(char c)
{
    return IsIdentStart(c) || IsDigit(c);
}

// Reads 1..MaxDigits digits at Pos; false when there are none or too many.
bool ReadNumber(std::string_view Text, size_t& Pos, size_t MinDigits, size_t MaxDigits, int& Value)
{
    const size_t start = Pos;
    Value = 0;
    while (Pos < Text.size() && IsDigit(Text[Pos]) && Pos - start < MaxDigits)
        Value = Value * 10 + (Text[Pos++] - '0');
    const size_t digits = Pos - start;
    return digits >= MinDigits && digits <= MaxDigits && (Pos == Text.size() || !IsDigit(Text[Pos]));
}

// "m/d/yyyy" naming a day that exists.
bool ParseUsDate(std::string_view Text, int& Year, int& Month, int& Day)
{
    size_t pos = 0;
    if (!ReadNumber(Text, pos, 1, 2, Month) || pos >= Text.size() || Text[pos++] != '/')
        return false;
    if (!ReadNumber(Text, pos, 1, 2, Day) || pos >= Text.size() || Text[pos++] != '/')
        return false;
    if (!ReadNumber(Text, pos, 4, 4, Year) || pos != Text.size())
        return false;
    return Year >= 1 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInAMonth(Year, Month);
}

// The end of a quoted run that starts at Pos (on the opening Quote): the
// place after the closing quote, a doubled quote standing for one; the end
// of the text when it is never closed.
size_t QuotedEnd(std::string_view Sql, size_t Pos, char Close)
{
    for (size_t i = Pos + 1; i < Sql.size(); ++i) {
        if (Sql[i] != Close)
            continue;
        if (Close != ']' && i + 1 < Sql.size() && Sql[i + 1] == Close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return Sql.size();
}

TSqlText Scan(std::string_view Sql, TEngine Engine, bool Params)
{
    TSqlText result;
    result.Text.reserve(Sql.size() + 16);
    size_t i = 0;
    while (i < Sql.size()) {
        const char c = Sql[i];
        size_t end = i + 1;
        if (c == '\'' || c == '`' || (c == '[' && Engine == enSQLite)) {
            end = QuotedEnd(Sql, i, c == '[' ? ']' : c);
        } else if (c == '"') {
            end = QuotedEnd(Sql, i, '"');
            int year = 0, month = 0, day = 0;
            if (end - i >= 2 && Sql[end - 1] == '"' && ParseUsDate(Sql.substr(i + 1, end - i - 2), year, month, day)) {
                // "DATE '...'" must not run into a word before it.
                if (Engine == enPostgreSQL && !result.Text.empty() && IsIdentChar(result.Text.back()))
                    result.Text += ' ';
                result.Text += SqlDateLiteral(Engine, year, month, day);
                i = end;
                continue;
            }
        } else if (c == '-' && i + 1 < Sql.size() && Sql[i + 1] == '-') {
            end = Sql.find('\n', i);
            end = end == std::string_view::npos ? Sql.size() : end;
        } else if (c == '/' && i + 1 < Sql.size() && Sql[i + 1] == '*') {
            end = Sql.find("*/", i + 2);
            end = end == std::string_view::npos ? Sql.size() : end + 2;
        } else if (c == ':' && Params && i + 1 < Sql.size() && IsIdentStart(Sql[i + 1]) &&
                   (i == 0 || Sql[i - 1] != ':')) {
            end = i + 1;
            while (end < Sql.size() && IsIdentChar(Sql[end]))
                ++end;
            result.ParamNames.emplace_back(Sql.substr(i + 1, end - i - 1));
            result.Text += SqlPlaceholder(Engine, static_cast<int>(result.ParamNames.size()));
            i = end;
            continue;
        } else if (IsIdentChar(c)) {
            // A whole word at once, rather than a character at a time.
            while (end < Sql.size() && IsIdentChar(Sql[end]))
                ++end;
        }
        result.Text.append(Sql.substr(i, end - i));
        i = end;
    }
    return result;
}

}   // namespace

std::string SqlPlaceholder(TEngine Engine, int Index)
{
    std::string marker(1, Engine == enSQLite ? '?' : '$');   // appended, not prepended: GCC 12 misreads that
    marker += std::to_string(Index);
    return marker;
}

std::string SqlDateLiteral(TEngine Engine, int Year, int Month, int Day)
{
    char text[32];
    std::snprintf(text, sizeof text, Engine == enSQLite ? "'%04d-%02d-%02d'" : "DATE '%04d-%02d-%02d'", Year, Month,
                  Day);
    return text;
}

std::string RewriteDateLiterals(std::string_view Sql, TEngine Engine)
{
    return Scan(Sql, Engine, false).Text;
}

TSqlText PrepareSqlText(std::string_view Sql, TEngine Engine)
{
    return Scan(Sql, Engine, true);
}

}   // namespace vcl
