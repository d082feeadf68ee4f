#pragma once
// The months a query-highlighted calendar has already asked the database
// about, each with the days found in it. Keyed by month: any date of a
// month, at any time of day, finds its entry.
#include <array>
#include <cstdint>
#include <vector>

#include "vcl/sysutils/datetime.h"

namespace cldr {

// One flag per day, day 1 first; non-zero means lit. Flags of days the month
// lacks are kept as given.
using TDayFlags = std::array<uint8_t, 31>;

// One remembered month: its first day and which of its days are lit.
struct TCachedMonth {
    vcl::TDateTime MonthStart;   // midnight of the month's first day
    TDayFlags Days;
};

// The entries stay ascending by MonthStart, one per month; an entry never
// changes once added, and goes only when the table it came from was
// written (RemoveDate) or the whole cache is emptied.
class TCacheMonths {
public:
    int Count() const { return static_cast<int>(FMonths.size()); }
    // The entry at Index; raises EListError outside 0..Count-1.
    const TCachedMonth& Items(int Index) const;

    bool DateIsInList(vcl::TDateTime Date) const;
    // Caches the month of the date with a copy of Days; a month cached
    // already keeps its flags.
    void AddDate(vcl::TDateTime Date, const TDayFlags& Days);
    // Copies the flags of the month of the date into Days and gives true;
    // false with Days untouched when the month is not cached.
    bool DateState(vcl::TDateTime Date, TDayFlags& Days) const;
    // Drops the month of the date, its flags copied into Days, and gives
    // true; false with Days untouched when the month is not cached.
    bool RemoveDate(vcl::TDateTime Date, TDayFlags& Days);
    void SortDates();
    void Clear() { FMonths.clear(); }

private:
    std::vector<TCachedMonth> FMonths;
};

}   // namespace cldr
