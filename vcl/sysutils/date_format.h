#pragma once
// Dates as text: writing by a format, reading by the short date pattern.
#include <string>

#include "vcl/sysutils/datetime.h"

namespace vcl {

// The text of Value by Format. Letters are read in any case:
//   d dd         day 5, 05             ddd dddd   ShortDayNames, LongDayNames
//   m mm         month 3, 03           mmm mmmm   ShortMonthNames, LongMonthNames
//   y yy         year 24 (two digits)  yyy yyyy   year 2024 (four digits)
//   h hh         hour 0..23            n nn       minute      s ss   second
//   /            DateSeparator         :          TimeSeparator
//   '...' "..."  the quoted text as it stands; any other character too.
// A longer run of a letter counts as its longest form (ddddd as dddd).
// Raises EConvertError for a serial outside the years 1..9999.
std::string FormatDateTime(const std::string& Format, TDateTime Value);

// FormatDateTime(ShortDateFormat(), Value).
std::string DateToStr(TDateTime Value);

// Reads a date typed in the order of the fields of ShortDateFormat() (the
// order of the first d, m and y letters in it), the fields being decimal
// numbers cut at DateSeparator(); blanks around the text and around each
// field are allowed. Two numbers are the day and month of the current year.
// A year written with one or two digits is placed by
// TwoDigitYearCenturyWindow W: when W > 0 it lands in the hundred years that
// begin W years before the current year (W 50 in 2025: 75..99 -> 1975..1999,
// 00..74 -> 2000..2074); when W is 0 it lands in the current century.
// The current year comes from the installed clock. Anything else, a day the
// month lacks included, raises EConvertError "'31.4.1999' is not a valid date".
TDateTime StrToDate(const std::string& Text);

}   // namespace vcl
