#pragma once
// The object inspector: one row per property of the selection, the name on
// the left, the value as its editor shows it on the right (a colour also
// as a swatch; an event as the name of its handler; a sub-object's rows,
// such as Font's, below it, indented). A press on a row activates its
// editor and opens it in place:
//   a value list (paValueList)   -> a drop-down of GetValues; choosing an entry, or
//                                   typing and Enter, commits
//   read-only (paReadOnly)       -> nothing to type
//   anything else                -> a text box of at most GetEditLimit
//                                   characters; Enter commits, Escape reverts
// A double click on an event's name gives it a handler name of its own
// ("Button1Click", "FormShow" for the form's) where it has none.
// A commit calls SetValue; a value the editor refuses shows its message in
// the status text and the row shows the value it kept. The wheel scrolls
// the rows. A filter text keeps the rows whose path holds it (in any case),
// and the rows above them ("Font" for "Font.Size").
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/controls/custom_control.h"
#include "vcl/designer/form_designer.h"
#include "vcl/widgets/combo_box.h"
#include "vcl/widgets/edit.h"

namespace designer {

class TObjectInspector : public vcl::TCustomControl {
public:
    static constexpr int RowHeight = 18, NameWidth = 112, Indent = 10;

    TObjectInspector(vcl::TComponent* AOwner, vcl::TFormDesigner& Designer);

    // Rebuilds the rows from the selection (after a selection or form change).
    void Refresh();
    const std::string& Filter() const { return FFilter; }
    void SetFilter(const std::string& Value);
    int RowCount() const { return static_cast<int>(FRows.size()); }
    // "Font.Size" for a nested row.
    std::string RowPath(int Row) const;
    std::string RowValue(int Row) const;
    int FindRow(const std::string& Path) const;
    vcl::TRect RowRect(int Row) const;
    vcl::TPropertyEditor* RowEditor(int Row) const { return FRows[static_cast<size_t>(Row)].Editor.get(); }
    int ActiveRow() const { return FActive; }
    // The first row shown; the wheel moves it.
    int TopRow() const { return FTopRow; }
    void SetTopRow(int Value);
    int VisibleRows() const { return Height() / RowHeight; }
    vcl::TEdit* ValueEdit() const { return FEdit; }
    vcl::TComboBox* ValueList() const { return FList; }

    // Where refused values are told (the window's status line).
    void SetOnMessage(std::function<void(const std::string&)> Value) { FOnMessage = std::move(Value); }

protected:
    void Paint() override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void WMSize(vcl::TMessage& Message) override;
    bool DoMouseWheel(vcl::TShiftState Shift, int WheelDelta, vcl::TPoint MousePos) override;

private:
    struct TRow {
        std::unique_ptr<vcl::TPropertyEditor> Editor;
        std::string Path;
        int Depth = 0;
        std::string Value;
        vcl::TPropertyAttributes Attributes;
    };
    void AddRows(std::vector<std::unique_ptr<vcl::TPropertyEditor>> Editors, const std::string& Prefix, int Depth);
    void ApplyFilter();
    void Activate(int Row);
    void Commit(const std::string& Text);
    void NameHandler(int Row);
    void CloseEditors();
    void PlaceEditors();
    void PaintRow(int Row);

    vcl::TFormDesigner& FDesigner;
    std::vector<TRow> FRows;
    int FActive = -1;
    int FTopRow = 0;
    vcl::TEdit* FEdit = nullptr;
    vcl::TComboBox* FList = nullptr;
    vcl::TWinControl* FOpenEditor = nullptr;   // FEdit or FList while a row is open
    std::string FFilter;
    bool FFilling = false;   // the editors are being filled by the inspector itself
    std::function<void(const std::string&)> FOnMessage;
};

}   // namespace designer
