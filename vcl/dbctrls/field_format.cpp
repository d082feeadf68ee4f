/*
 * Turns field values into display text. FormatFieldText chooses by field type between date
 * formatting, FormatNumber and the field's own text. FormatNumber rounds the value to a whole
 * number of its smallest shown unit, then works on the decimal digits as a string, and puts the
 * result between the literal text around the pattern's digit marks.
 */
#include "vcl/dbctrls/field_format.h"

#include <cmath>
#include <cstdio>

#include "vcl/sysutils/date_format.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

namespace {

bool IsDigitMark(char C)
{
    return C == '0' || C == '#';
}

// The integer digits with a comma between each group of three.
std::string GroupThousands(const std::string& Digits)
{
    std::string grouped;
    for (size_t i = 0; i < Digits.size(); ++i) {
        // The test counts the digits still to come: 1234567 gets commas before the 2 (six left)
        // and the 5 (three left).
        if (i > 0 && (Digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += Digits[i];
    }
    return grouped;
}

}   // namespace

std::string FormatNumber(double Value, const std::string& Pattern)
{
    const size_t first = Pattern.find_first_of("0#");
    if (first == std::string::npos)
        return Pattern;
    const size_t last = Pattern.find_last_of("0#");
    const size_t point = Pattern.find('.', first);
    // A point counts as decimal only between digit marks; in "0." it follows the last mark and is
    // plain trailing text.
    const bool hasPoint = point != std::string::npos && point < last;
    const std::string integerMarks = Pattern.substr(first, (hasPoint ? point : last + 1) - first);
    const std::string fractionMarks = hasPoint ? Pattern.substr(point + 1, last - point) : "";
    int minInteger = 0, minFraction = 0, maxFraction = 0;
    for (char c : integerMarks)
        minInteger += c == '0' ? 1 : 0;
    for (char c : fractionMarks) {
        if (!IsDigitMark(c))
            continue;
        ++maxFraction;
        // The last 0 sets the minimum: "0.0#" shows one or two decimals, "0.#0" always two.
        if (c == '0')
            minFraction = maxFraction;
    }
    // Halves round away from zero, as people expect of written numbers.
    const double scaled = std::round(std::fabs(Value) * std::pow(10.0, maxFraction));
    // The largest finite double has 309 digits before the point, so 400 is enough.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", scaled);
    std::string digits = buffer;
    // Leaves at least one integer digit to split off: 0.05 with two decimals is "5", padded to
    // "005", then cut into "0" and "05".
    if (static_cast<int>(digits.size()) <= maxFraction)
        digits.insert(0, static_cast<size_t>(maxFraction) + 1 - digits.size(), '0');
    std::string fraction = digits.substr(digits.size() - static_cast<size_t>(maxFraction));
    digits.resize(digits.size() - static_cast<size_t>(maxFraction));
    while (static_cast<int>(fraction.size()) > minFraction && fraction.back() == '0')
        fraction.pop_back();
    // Without a 0 mark before the point a lone zero is dropped, so 0.5 in "#.##" gives ".5".
    if (digits == "0" && minInteger == 0)
        digits.clear();
    while (static_cast<int>(digits.size()) < minInteger)
        digits.insert(digits.begin(), '0');
    // Grouping follows the zero padding, so 12 in "0,000" becomes "0,012".
    if (integerMarks.find(',') != std::string::npos)
        digits = GroupThousands(digits);
    // The sign depends on the digits shown: -0.001 in "0.00" reads "0.00", without a minus.
    const bool negative = Value < 0 && (digits.find_first_not_of("0,") != std::string::npos ||
                                        fraction.find_first_not_of('0') != std::string::npos);
    if (digits.empty() && fraction.empty())
        digits.push_back('0');   // a value that shows no digit shows one
    std::string number;
    if (negative)
        number.push_back('-');
    number.append(digits);
    if (!fraction.empty()) {
        number.push_back('.');
        number.append(fraction);
    }
    // The minus belongs to the number and so follows the leading text: -5 in "$0" gives "$-5".
    return Pattern.substr(0, first) + number + Pattern.substr(last + 1);
}

std::string FormatFieldText(const TField& Field, const std::string& Format)
{
    if (Field.IsNull())
        return {};
    if (Format.empty())
        return Field.AsString();
    try {
        switch (Field.DataType()) {
        case ftDate:
        case ftTime:
        case ftDateTime: return FormatDateTime(Format, Field.AsDateTime());
        case ftInteger:
        case ftFloat: return FormatNumber(Field.AsFloat(), Format);
        default: return Field.AsString();
        }
    } catch (const EConvertError&) {   // a value that is no date or number shows as stored
        return Field.AsString();
    }
}

}   // namespace vcl
