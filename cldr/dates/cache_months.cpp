/*
 * Holds month entries in a vector sorted by month start, reducing each date to the first of its
 * month before comparing. AddDate sorts after each insertion, and the lookups depend on that
 * order: the range test reads only the two ends, and DateState takes the first entry not before
 * the month.
 */
#include "cldr/dates/cache_months.h"

#include <algorithm>

#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/strutils.h"

namespace cldr {

namespace {

// Raises EConvertError for a date outside the years 1..9999.
vcl::TDateTime MonthStartOf(vcl::TDateTime Date)
{
    const vcl::TDateParts parts = vcl::DecodeDate(Date);
    return vcl::EncodeDate(parts.Year, parts.Month, 1);
}

}   // namespace

const TCachedMonth& TCacheMonths::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw vcl::EListError("List index out of bounds (" + vcl::IntToStr(Index) + ")");
    return FMonths[static_cast<size_t>(Index)];
}

// A handful of months at most: a range test on the ends, then a scan.
bool TCacheMonths::DateIsInList(vcl::TDateTime Date) const
{
    // Returns before front() and back(), which need a non-empty vector; the date is not decoded
    // either.
    if (FMonths.empty())
        return false;
    const vcl::TDateTime start = MonthStartOf(Date);
    // With March and May cached, April passes this test and only the scan rejects it.
    if (start < FMonths.front().MonthStart || start > FMonths.back().MonthStart)
        return false;
    return std::any_of(FMonths.begin(), FMonths.end(),
                       [start](const TCachedMonth& m) { return m.MonthStart == start; });
}

void TCacheMonths::AddDate(vcl::TDateTime Date, const TDayFlags& Days)
{
    const vcl::TDateTime start = MonthStartOf(Date);
    // Keeps one entry per month, which also means RemoveDate erases exactly one.
    if (DateIsInList(Date))
        return;
    FMonths.push_back({start, Days});
    SortDates();
}

bool TCacheMonths::DateState(vcl::TDateTime Date, TDayFlags& Days) const
{
    if (!DateIsInList(Date))
        return false;
    const vcl::TDateTime start = MonthStartOf(Date);
    // Cannot reach end(): the month is known to be present, so the first start not below it is its
    // own.
    const auto month = std::find_if(FMonths.begin(), FMonths.end(),
                                    [start](const TCachedMonth& m) { return m.MonthStart >= start; });
    Days = month->Days;
    return true;
}

bool TCacheMonths::RemoveDate(vcl::TDateTime Date, TDayFlags& Days)
{
    if (!DateState(Date, Days))
        return false;
    const vcl::TDateTime start = MonthStartOf(Date);
    std::erase_if(FMonths, [start](const TCachedMonth& m) { return m.MonthStart == start; });
    return true;
}

void TCacheMonths::SortDates()
{
    std::sort(FMonths.begin(), FMonths.end(),
              [](const TCachedMonth& A, const TCachedMonth& B) { return A.MonthStart < B.MonthStart; });
}

}   // namespace cldr
