#pragma once
// TStringList: the toolkit's own TStrings, optionally kept sorted, with an
// OnChange event.
#include <functional>
#include <vector>

#include "vcl/classes/events.h"
#include "vcl/classes/strings.h"

namespace vcl {

// What Add does with a string a sorted list already holds.
enum class TDuplicates { dupIgnore, dupAccept, dupError };
using enum TDuplicates;

class TStringList : public TStrings {
public:
    TStringList() = default;

    int Count() const override { return static_cast<int>(FItems.size()); }
    int Add(const std::string& S) override;
    // Insert, SetStrings and Exchange raise EListError on a sorted list.
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;
    void Clear() override;
    void Exchange(int Index1, int Index2) override;
    int IndexOf(const std::string& S) const override;

    // Sorted lists: true when S is there; Index is its place (the first of
    // equal ones), or where it would go.
    bool Find(const std::string& S, int& Index) const;
    // Equal strings keep their order.
    void Sort();
    using TStringListSortCompare = std::function<int(const TStringList& List, int Index1, int Index2)>;
    // EListError on a sorted list.
    void CustomSort(const TStringListSortCompare& Compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);

    // After every change, or once at the end of an update that changed something.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    std::string Get(int Index) const override;
    void Put(int Index, const std::string& S) override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* Object) override;
    void SetUpdateState(bool Updating) override;
    int CompareStrings(const std::string& S1, const std::string& S2) const override;
    virtual void Changed();

private:
    struct TItem {
        std::string String;
        TObject* Object = nullptr;
    };
    void CheckIndex(int Index, int Limit) const;
    void CheckUnsorted() const;
    void InsertItem(int Index, const std::string& S);

    std::vector<TItem> FItems;
    bool FSorted = false;
    bool FCaseSensitive = false;
    bool FChangedInUpdate = false;
    TDuplicates FDuplicates = dupIgnore;
    TNotifyEvent FOnChange;
};

}   // namespace vcl
