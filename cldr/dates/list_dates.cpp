/*
 * Keeps days as integer keys together with a flag telling whether they are known to ascend. The
 * flag picks binary or linear search in IndexOfKey, which the adding, removing and membership
 * calls share, so a change to the keys that may break the order must clear it. Sorting or clearing
 * the list sets it again.
 */
#include "cldr/dates/list_dates.h"

#include <algorithm>

#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/strutils.h"

namespace cldr {

namespace {

// Floor of the date; raises EConvertError for a date beyond 32-bit days.
int32_t DayKey(vcl::TDateTime Date)
{
    return vcl::Floor(Date);
}

}   // namespace

void TListDates::Clear()
{
    FKeys.clear();
    FAscending = true;
}

void TListDates::AddDate(vcl::TDateTime Date)
{
    const int32_t key = DayKey(Date);
    if (!FAscending) {
        // Absence is tested by scan here, since the keys may be unordered; the sort then runs even
        // if nothing was added.
        if (IndexOfKey(key) < 0)
            FKeys.push_back(key);
        SortAsDate();
        return;
    }
    const auto place = std::lower_bound(FKeys.begin(), FKeys.end(), key);
    if (place == FKeys.end() || *place != key)
        FKeys.insert(place, key);
}

void TListDates::AddDateFast(vcl::TDateTime Date)
{
    const int32_t key = DayKey(Date);
    if (IndexOfKey(key) >= 0)
        return;
    // While the flag is true the last key is the greatest, so one comparison is enough: 5 after 3,
    // 7 clears it.
    if (!FKeys.empty() && key < FKeys.back())
        FAscending = false;
    FKeys.push_back(key);
}

void TListDates::RemoveDate(vcl::TDateTime Date)
{
    const int index = IndexOfKey(DayKey(Date));
    if (index >= 0)
        FKeys.erase(FKeys.begin() + index);   // removing keeps the order, or its lack
}

bool TListDates::DateIsInList(vcl::TDateTime Date) const
{
    return IndexOfKey(DayKey(Date)) >= 0;
}

void TListDates::SortAsDate()
{
    std::sort(FKeys.begin(), FKeys.end());
    FAscending = true;
}

vcl::TDateTime TListDates::GetDate(int Index) const
{
    CheckIndex(Index);
    return static_cast<vcl::TDateTime>(FKeys[static_cast<size_t>(Index)]);
}

void TListDates::PutDate(int Index, vcl::TDateTime Date)
{
    const int32_t key = DayKey(Date);
    CheckIndex(Index);
    const auto i = static_cast<size_t>(Index);
    FKeys[i] = key;
    // Only the neighbours matter, and equal ones still ascend: in 3, 5, 9, changing 5 to 9 keeps
    // the flag, 10 clears it.
    if ((i > 0 && FKeys[i - 1] > key) || (i + 1 < FKeys.size() && key > FKeys[i + 1]))
        FAscending = false;
}

int TListDates::IndexOfKey(int32_t Key) const
{
    const auto found = FAscending ? std::lower_bound(FKeys.begin(), FKeys.end(), Key)
                                  : std::find(FKeys.begin(), FKeys.end(), Key);
    // lower_bound may stop at a greater key, so equality is tested for both searches.
    return found != FKeys.end() && *found == Key ? static_cast<int>(found - FKeys.begin()) : -1;
}

void TListDates::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw vcl::EListError("List index out of bounds (" + vcl::IntToStr(Index) + ")");
}

}   // namespace cldr
