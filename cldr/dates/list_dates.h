#pragma once
// The lighted days of a month grid: whole-day keys (Floor of the date), so a
// date at any time of day matches its day.
#include <cstdint>
#include <vector>

#include "vcl/sysutils/datetime.h"

namespace cldr {

// AddDate and SortAsDate keep the keys ascending; AddDateFast appends and
// PutDate overwrites, so afterwards the order may be lost and PutDate may
// leave a day twice. Lookups give the answers of a scan from index 0
// whatever the order: the list knows when its keys are ascending and then
// searches by halves (the lowest index of equal keys, as the scan finds).
class TListDates {
public:
    int Count() const { return static_cast<int>(FKeys.size()); }
    void Clear();

    // Adds the day if absent, then leaves the list ascending.
    void AddDate(vcl::TDateTime Date);
    // Appends the day if absent; no sort.
    void AddDateFast(vcl::TDateTime Date);
    // Removes the lowest-indexed entry of the day, if there is one.
    void RemoveDate(vcl::TDateTime Date);
    bool DateIsInList(vcl::TDateTime Date) const;
    void SortAsDate();
    // The entry at Index as a whole day; raises EListError outside 0..Count-1.
    vcl::TDateTime GetDate(int Index) const;
    // Overwrites the entry at Index with the day: no presence test, no sort;
    // raises EListError outside 0..Count-1 and changes nothing then.
    void PutDate(int Index, vcl::TDateTime Date);

private:
    int IndexOfKey(int32_t Key) const;
    void CheckIndex(int Index) const;

    std::vector<int32_t> FKeys;
    bool FAscending = true;   // known to be in ascending order
};

}   // namespace cldr
