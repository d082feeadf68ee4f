#pragma once
// How typed dates are read and how long months are. The readers follow the
// current ShortDateFormat() and DateSeparator(): a field's index (1..3) is the
// number of separators before its first letter in the pattern, plus one, and
// its text is what stands between the matching separators of the typed text.
#include <string>

#include "vcl/sysutils/datetime.h"

namespace cldr {

// Reads the text typed into a calendar's date edit. A two-digit year whose
// value mod 100 is below 50 is completed when the pivot year (that of
// Pivot, the calendar's own date) mod 100 is above 80: year + (pivot div
// 100 + 1) * 100, so with a pivot in 1981..1999 "05" is 2005; the completed
// text (month and day as plain numbers, each field rewritten where it
// stands) is then read by StrToDate. Any other text goes to StrToDate as
// typed. Raises EConvertError, saying what is wrong, for a text that is no
// date: one that does not hold exactly two separators, or whose year is no
// integer, month (low 16 bits) outside 1..12 or day outside 1..31, and one
// that StrToDate refuses (a day the month lacks).
vcl::TDateTime CorrectString_toDate(const std::string& Text, vcl::TDateTime Pivot);

// Reads the text typed for a Date property: only the year is located, and a
// two-digit year below 50 is completed against the year of Today as above.
// An unreadable text raises EConvertError (from StrToInt or StrToDate).
vcl::TDateTime SetProperDate(const std::string& Text, vcl::TDateTime Today = vcl::Date());

// True with the date when StrToDate reads the text; false with 0 otherwise.
bool StringIsDataVal(const std::string& Text, vcl::TDateTime& Value);

// The length of the month of the date, 28..31.
int DayInMonth(vcl::TDateTime Date);

// Format with its first run of y letters widened to "yyyy", or "yyyy" put in
// front when it has none: "dd.MM.yy" -> "dd.MM.yyyy".
std::string AlignDateFormat(const std::string& Format);

}   // namespace cldr
