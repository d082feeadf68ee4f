#pragma once
// TList: a growable array of pointer-sized items, indexed from 0.
#include <functional>
#include <vector>

#include "vcl/classes/component.h"

namespace vcl {

class TList : public TObject {
public:
    TList() = default;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    // New items are nullptr. EListError for a negative count.
    void SetCount(int NewCount);
    int Capacity() const { return static_cast<int>(FItems.capacity()); }
    // EListError below Count.
    void SetCapacity(int NewCapacity);

    // Every index out of 0..Count-1 (0..Count for Insert) raises EListError
    // "List index out of bounds (N)".
    void* Items(int Index) const;
    void SetItems(int Index, void* Item);
    void* First() const { return Items(0); }
    void* Last() const { return Items(Count() - 1); }

    int Add(void* Item);
    void Insert(int Index, void* Item);
    // Later items move down one place.
    void Delete(int Index);
    // Deletes the first occurrence; its former index, -1 when absent.
    int Remove(void* Item);
    // Removes the first occurrence and gives it back; nullptr when absent.
    void* Extract(void* Item);
    virtual void Clear();
    int IndexOf(const void* Item) const;
    void Exchange(int Index1, int Index2);
    // Takes the item at CurIndex out and puts it in at NewIndex.
    void Move(int CurIndex, int NewIndex);
    // Drops the nullptr items.
    void Pack();

    // Compare gives <0, 0, >0 like strcmp and must order consistently. Equal
    // items keep their order.
    using TListSortCompare = std::function<int(void* Item1, void* Item2)>;
    void Sort(const TListSortCompare& Compare);

private:
    void CheckIndex(int Index, int Limit) const;

    std::vector<void*> FItems;
};

// The message of every list index error.
[[noreturn]] void RaiseListIndexError(int Index);

}   // namespace vcl
