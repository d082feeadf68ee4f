/*
 * Keeps the columns of a grid in a vector and tells the grid's handler, if one is set, after a
 * change. Code that takes an index checks it through Items first, so a bad index raises before the
 * list is touched. A form file stores the whole list as one value, which WriteItems builds and
 * ReadItems parses back.
 */
#include "vcl/dbctrls/db_grid_columns.h"

#include "vcl/sysutils/exceptions.h"

namespace vcl {

const TColumn& TDBGridColumns::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("column index " + std::to_string(Index) + " is out of range");
    return FItems[static_cast<size_t>(Index)];
}

void TDBGridColumns::Add(TColumn Column)
{
    FItems.push_back(std::move(Column));
    Changed();
}

void TDBGridColumns::SetItem(int Index, TColumn Column)
{
    Items(Index);   // checks the index
    FItems[static_cast<size_t>(Index)] = std::move(Column);
    Changed();
}

void TDBGridColumns::Delete(int Index)
{
    Items(Index);
    // The check above leaves Index below Count, so the iterator names a real element; erase must
    // not be given end().
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TDBGridColumns::Clear()
{
    // An empty list stays as it is, so no change is reported and no layout is done for it.
    if (FItems.empty())
        return;
    FItems.clear();
    Changed();
}

void TDBGridColumns::Changed()
{
    if (FOnChange)
        FOnChange();
}

void TDBGridColumns::DefineProperties(TFiler* Filer)
{
    Filer->DefineProperty(
        "Items", [this](const TFilerValue& Value) { ReadItems(Value); }, [this] { return WriteItems(); },
        !FItems.empty());
}

// Each column is (FieldName Title Width); a shorter list leaves the rest as new.
void TDBGridColumns::ReadItems(const TFilerValue& Value)
{
    // The new list is built aside: a malformed column raises with FItems still intact, and a good
    // list fires the handler once, not once per column.
    std::vector<TColumn> columns;
    for (const TFilerValue& item : Value.AsList()) {
        const std::vector<TFilerValue>& parts = item.AsList();
        if (parts.empty() || parts.size() > 3)
            throw EReadError("a column is (FieldName Title Width)");
        TColumn column;
        column.FieldName = parts[0].AsString();
        if (parts.size() > 1)
            column.Title = parts[1].AsString();
        if (parts.size() > 2)
            column.Width = static_cast<int>(parts[2].AsInteger());
        columns.push_back(std::move(column));
    }
    FItems = std::move(columns);
    Changed();
}

TFilerValue TDBGridColumns::WriteItems() const
{
    std::vector<TFilerValue> items;
    for (const TColumn& column : FItems)
        items.push_back(TFilerValue::List({TFilerValue::String(column.FieldName), TFilerValue::String(column.Title),
                                           TFilerValue::Integer(column.Width)}));
    return TFilerValue::List(std::move(items));
}

}   // namespace vcl
