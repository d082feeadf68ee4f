/*
 * Converts between integers and text, and trims or upper-cases byte strings. Val does the parsing
 * and reports a failure through Code; StrToInt calls it and turns a non-zero Code into an
 * exception. The functions share no state.
 */
#include "vcl/sysutils/strutils.h"

#include "vcl/sysutils/exceptions.h"

namespace vcl {

std::string IntToStr(int64_t Value)
{
    return std::to_string(Value);
}

void Val(const std::string& S, int& Value, int& Code)
{
    Value = 0;
    size_t pos = 0;
    while (pos < S.size() && (S[pos] == ' ' || S[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < S.size() && (S[pos] == '+' || S[pos] == '-')) {
        negative = S[pos] == '-';
        ++pos;
    }
    if (pos == S.size()) {   // no digit at all
        Code = static_cast<int>(pos) + 1;
        return;
    }
    // The negative side reaches one further: "-2147483648" is read, while "2147483648" stops at
    // its tenth digit with Code 10. Checking after each digit keeps magnitude far inside int64_t
    // however long the text is.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t magnitude = 0;
    for (; pos < S.size(); ++pos) {
        const char c = S[pos];
        if (c < '0' || c > '9' || (magnitude = magnitude * 10 + (c - '0')) > limit) {
            Code = static_cast<int>(pos) + 1;
            return;
        }
    }
    Value = static_cast<int>(negative ? -magnitude : magnitude);
    Code = 0;
}

int StrToInt(const std::string& S)
{
    int value = 0;
    int code = 0;
    Val(S, value, code);
    if (code != 0)
        throw EConvertError("'" + S + "' is not a valid integer value");
    return value;
}

std::string Trim(const std::string& S)
{
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as blanks
    // without the cast.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    size_t first = 0;
    size_t last = S.size();
    while (first < last && isBlank(S[first]))
        ++first;
    while (last > first && isBlank(S[last - 1]))
        --last;
    return S.substr(first, last - first);
}

std::string UpperCase(const std::string& S)
{
    std::string result = S;
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

}   // namespace vcl
