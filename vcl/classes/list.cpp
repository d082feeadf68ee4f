#include "vcl/classes/list.h"

#include <algorithm>
#include <string>

#include "vcl/sysutils/exceptions.h"

namespace vcl {

void RaiseListIndexError(int Index)
{
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

// Limit is exclusive. Insert passes Count() + 1, so an index just past the end is accepted and
// appends.
void TList::CheckIndex(int Index, int Limit) const
{
    if (Index < 0 || Index >= Limit)
        RaiseListIndexError(Index);
}

void TList::SetCount(int NewCount)
{
    if (NewCount < 0)
        throw EListError("List count out of bounds (" + std::to_string(NewCount) + ")");
    FItems.resize(static_cast<size_t>(NewCount), nullptr);
}

void TList::SetCapacity(int NewCapacity)
{
    if (NewCapacity < Count())
        throw EListError("List capacity out of bounds (" + std::to_string(NewCapacity) + ")");
    if (NewCapacity > Capacity()) {
        FItems.reserve(static_cast<size_t>(NewCapacity));
    } else {
        // reserve does not shrink a vector, so the items are copied into a new one with the wanted
        // room, which is then swapped in.
        std::vector<void*> fitted;
        fitted.reserve(static_cast<size_t>(NewCapacity));
        fitted.assign(FItems.begin(), FItems.end());
        FItems.swap(fitted);
    }
}

void* TList::Items(int Index) const
{
    CheckIndex(Index, Count());
    return FItems[static_cast<size_t>(Index)];
}

void TList::SetItems(int Index, void* Item)
{
    CheckIndex(Index, Count());
    FItems[static_cast<size_t>(Index)] = Item;
}

int TList::Add(void* Item)
{
    FItems.push_back(Item);
    return Count() - 1;
}

void TList::Insert(int Index, void* Item)
{
    CheckIndex(Index, Count() + 1);
    FItems.insert(FItems.begin() + Index, Item);
}

void TList::Delete(int Index)
{
    CheckIndex(Index, Count());
    FItems.erase(FItems.begin() + Index);
}

int TList::Remove(void* Item)
{
    const int index = IndexOf(Item);
    if (index >= 0)
        Delete(index);
    return index;
}

void* TList::Extract(void* Item)
{
    // For a nullptr Item the result is nullptr whether or not one was removed.
    return Remove(Item) >= 0 ? Item : nullptr;
}

void TList::Clear()
{
    FItems.clear();
    // clear() alone keeps the storage; this asks for it to be released too.
    FItems.shrink_to_fit();
}

int TList::IndexOf(const void* Item) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1, Count());
    CheckIndex(Index2, Count());
    std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
}

void TList::Move(int CurIndex, int NewIndex)
{
    CheckIndex(CurIndex, Count());
    CheckIndex(NewIndex, Count());
    void* item = FItems[static_cast<size_t>(CurIndex)];
    FItems.erase(FItems.begin() + CurIndex);
    // NewIndex counts in the list without the item: with a b c d, Move(0, 2) first leaves b c d
    // and then gives b c a d.
    FItems.insert(FItems.begin() + NewIndex, item);
}

void TList::Pack()
{
    FItems.erase(std::remove(FItems.begin(), FItems.end(), nullptr), FItems.end());
}

void TList::Sort(const TListSortCompare& Compare)
{
    std::stable_sort(FItems.begin(), FItems.end(), [&Compare](void* a, void* b) { return Compare(a, b) < 0; });
}

}   // namespace vcl
