#pragma once
// A field's value as text by a format, for the controls' DisplayFormat and
// EditFormat:
//   date, time and date-time fields   FormatDateTime's letters ("yyyy-mm-dd")
//   integer and float fields          a number pattern:
//     0   a digit, always written     .   the decimal point
//     #   a digit, written when it    ,   anywhere in the integer part:
//         matters                         thousands separated by ","
//     any other character before or after the digits stands as it is
//     ("#,##0.00 EUR"; "0.0%" is no percentage, just the sign).
//   other fields, and an empty format the field's own text (AsString)
// A null field gives "" whatever the format; a value that is no date or
// number (a text in such a column) its own text.
#include <string>

#include "vcl/data/field.h"

namespace vcl {

std::string FormatFieldText(const TField& Field, const std::string& Format);

// Value by a number pattern as above.
std::string FormatNumber(double Value, const std::string& Pattern);

}   // namespace vcl
