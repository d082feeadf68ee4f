#pragma once
// TDBGridColumns: the columns a grid shows, when they are chosen rather
// than taken from the data set's fields. Each names a field, a title and a
// width in pixels (0: the width the field's kind asks for). A form file
// keeps them as one list, a list (FieldName Title Width) per column:
//   Columns.Items = (
//     ('shipdate' 'Ship date' 90)
//     ('note' '' 0))
#include <functional>
#include <string>
#include <vector>

#include "vcl/classes/component.h"
#include "vcl/classes/filer.h"

namespace vcl {

// One chosen column: the field it shows, its title and its width.
struct TColumn {
    std::string FieldName;
    std::string Title;   // empty: the field's name
    int Width = 0;       // pixels; 0: from the field's kind
};

class TDBGridColumns : public TPersistent {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises EListError for an index out of range.
    const TColumn& Items(int Index) const;
    void Add(TColumn Column);
    void SetItem(int Index, TColumn Column);
    void Delete(int Index);
    void Clear();

    // Fired after every change, so that the grid lays its columns out again.
    void SetOnChange(std::function<void()> Value) { FOnChange = std::move(Value); }

    void DefineProperties(TFiler* Filer) override;

private:
    void Changed();
    void ReadItems(const TFilerValue& Value);
    TFilerValue WriteItems() const;

    std::vector<TColumn> FItems;
    std::function<void()> FOnChange;
};

}   // namespace vcl
