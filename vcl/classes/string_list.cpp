#include "vcl/classes/string_list.h"

#include <algorithm>
#include <numeric>

#include "vcl/classes/list.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

void TStringList::CheckIndex(int Index, int Limit) const
{
    if (Index < 0 || Index >= Limit)
        RaiseListIndexError(Index);
}

void TStringList::CheckUnsorted() const
{
    if (FSorted)
        throw EListError("Operation not allowed on sorted list");
}

int TStringList::Add(const std::string& S)
{
    if (!FSorted) {
        InsertItem(Count(), S);
        return Count() - 1;
    }
    int index = 0;
    // Find sets index even when it returns false, so a new string goes straight to its place. With
    // dupIgnore the list stays untouched and no change is reported.
    if (Find(S, index)) {
        if (FDuplicates == dupIgnore)
            return index;
        if (FDuplicates == dupError)
            throw EListError("String list does not allow duplicates");
        // With a b b c and another b, Find gives 1 and the loop stops at 3, just before c.
        while (index < Count() && CompareStrings(FItems[static_cast<size_t>(index)].String, S) == 0)
            ++index;   // after the equal ones, in the order they came
    }
    InsertItem(index, S);
    return index;
}

void TStringList::Insert(int Index, const std::string& S)
{
    CheckUnsorted();
    CheckIndex(Index, Count() + 1);
    InsertItem(Index, S);
}

// Checks neither index nor order; Add and Insert settle both beforehand.
void TStringList::InsertItem(int Index, const std::string& S)
{
    FItems.insert(FItems.begin() + Index, TItem{S, nullptr});
    Changed();
}

void TStringList::Delete(int Index)
{
    CheckIndex(Index, Count());
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TStringList::Clear()
{
    // Clearing an empty list is not a change, so OnChange stays silent.
    if (FItems.empty())
        return;
    FItems.clear();
    Changed();
}

void TStringList::Exchange(int Index1, int Index2)
{
    CheckUnsorted();
    CheckIndex(Index1, Count());
    CheckIndex(Index2, Count());
    std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
    Changed();
}

int TStringList::IndexOf(const std::string& S) const
{
    if (!FSorted)
        return TStrings::IndexOf(S);
    int index = 0;
    return Find(S, index) ? index : -1;
}

bool TStringList::Find(const std::string& S, int& Index) const
{
    // lower_bound gives the first item not less than S, which is either the first equal one or the
    // place to insert. On an unsorted list the result means nothing.
    const auto it = std::lower_bound(FItems.begin(), FItems.end(), S, [this](const TItem& item, const std::string& s) {
        return CompareStrings(item.String, s) < 0;
    });
    Index = static_cast<int>(it - FItems.begin());
    return it != FItems.end() && CompareStrings(it->String, S) == 0;
}

void TStringList::Sort()
{
    std::stable_sort(FItems.begin(), FItems.end(),
                     [this](const TItem& a, const TItem& b) { return CompareStrings(a.String, b.String) < 0; });
    Changed();
}

void TStringList::CustomSort(const TStringListSortCompare& Compare)
{
    CheckUnsorted();
    // Compare reads the list by index, so the order is found on the
    // unchanged list first and applied afterwards.
    std::vector<int> order(FItems.size());
    std::iota(order.begin(), order.end(), 0);
    // For b c a in ascending order this gives 2 0 1, the old indexes in their new order. An
    // exception from Compare leaves the items as they were.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return Compare(*this, a, b) < 0; });
    std::vector<TItem> sorted;
    sorted.reserve(FItems.size());
    // Each index occurs once in order, so no string is moved from twice.
    for (int index : order)
        sorted.push_back(std::move(FItems[static_cast<size_t>(index)]));
    FItems = std::move(sorted);
    Changed();
}

void TStringList::SetSorted(bool Value)
{
    if (Value == FSorted)
        return;
    // Sorting comes before the flag is set, so OnChange still sees Sorted() as false. Switching
    // off keeps the present order.
    if (Value)
        Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (Value == FCaseSensitive)
        return;
    FCaseSensitive = Value;
    // The old order may not hold under the new comparison, and Find would then miss strings.
    if (FSorted)
        Sort();
}

std::string TStringList::Get(int Index) const
{
    CheckIndex(Index, Count());
    return FItems[static_cast<size_t>(Index)].String;
}

void TStringList::Put(int Index, const std::string& S)
{
    // A replaced string could land out of order. PutObject has no such check because objects play
    // no part in sorting.
    CheckUnsorted();
    CheckIndex(Index, Count());
    FItems[static_cast<size_t>(Index)].String = S;
    Changed();
}

TObject* TStringList::GetObject(int Index) const
{
    CheckIndex(Index, Count());
    return FItems[static_cast<size_t>(Index)].Object;
}

void TStringList::PutObject(int Index, TObject* Object)
{
    CheckIndex(Index, Count());
    FItems[static_cast<size_t>(Index)].Object = Object;
    Changed();
}

void TStringList::SetUpdateState(bool Updating)
{
    if (Updating) {
        FChangedInUpdate = false;
        return;
    }
    if (FChangedInUpdate) {
        FChangedInUpdate = false;
        // This reaches OnChange only if UpdateCount() is already 0; otherwise Changed would just
        // set the flag again.
        Changed();
    }
}

int TStringList::CompareStrings(const std::string& S1, const std::string& S2) const
{
    if (!FCaseSensitive)
        return CompareText(S1, S2);
    // The result of compare can be any number, so it is reduced to -1, 0 or 1.
    const int order = S1.compare(S2);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void TStringList::Changed()
{
    if (UpdateCount() > 0) {
        FChangedInUpdate = true;
        return;
    }
    if (FOnChange)
        FOnChange(this);
}

}   // namespace vcl
