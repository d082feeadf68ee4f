/*
 * Shows the selection's property editors as rows of name and value, and edits one row at a time in
 * place. Refresh rebuilds the rows from the designer: AddRows flattens the nested editors and
 * ApplyFilter drops the rows that do not match. Activate lays one of two shared edit controls over
 * a row's value, and Commit passes its text to the designer and refreshes again. FActive and
 * FTopRow index the filtered rows, so a row number holds only until the next Refresh; the row's
 * path is what finds it again afterwards.
 */
#include "apps/designer/object_inspector.h"

#include <algorithm>
#include <cctype>

#include "vcl/graphics/canvas.h"
#include "vcl/graphics/colors.h"
#include "vcl/graphics/graphics_classes.h"

namespace designer {

using namespace vcl;

TObjectInspector::TObjectInspector(TComponent* AOwner, TFormDesigner& Designer)
    : TCustomControl(AOwner), FDesigner(Designer)
{
    SetColor(clWindow);
    FEdit = new TEdit(this);   // owned: freed with the inspector
    FEdit->SetParent(this);
    FEdit->SetVisible(false);
    FEdit->SetOnKeyDown([this](TObject*, WORD& Key, TShiftState) {
        if (Key == VK_RETURN) {
            // A key set to zero counts as handled and goes no further.
            Key = 0;
            Commit(FEdit->Text());
        } else if (Key == VK_ESCAPE && FActive >= 0) {
            Key = 0;
            // The value read at the last Refresh; typing has stored nothing yet, so there is
            // nothing else to undo.
            FEdit->SetText(FRows[static_cast<size_t>(FActive)].Value);
        }
    });
    FList = new TComboBox(this);   // owned: freed with the inspector
    FList->SetParent(this);
    FList->SetVisible(false);
    // Choosing an entry commits it; typed text waits for Enter.
    FList->SetOnChange([this](TObject*) {
        // FFilling keeps Activate's own filling of the list from being taken for a choice. The
        // text must also equal the chosen item, so half-typed text beside an older item index is
        // not committed.
        if (!FFilling && FList->ItemIndex() >= 0 && FList->Items()->Strings(FList->ItemIndex()) == FList->Text())
            Commit(FList->Text());
    });
    FList->SetOnKeyDown([this](TObject*, WORD& Key, TShiftState) {
        if (Key == VK_RETURN) {
            Key = 0;
            Commit(FList->Text());
        }
    });
}

// The row open for typing opens again only while it has the keys: a click
// elsewhere (the surface, the filter) keeps them there.
void TObjectInspector::Refresh()
{
    const bool typing = FOpenEditor && FOpenEditor->Focused();
    // Read before CloseEditors resets FActive and the rows are cleared. After Enter the edit
    // control still has the focus, so the same row opens again with the value the property now
    // holds.
    const std::string active = typing && FActive >= 0 && FActive < RowCount() ? RowPath(FActive) : std::string();
    CloseEditors();
    FRows.clear();
    AddRows(FDesigner.Properties(), "", 0);
    ApplyFilter();
    // The list may have become shorter: with 10 rows and 6 visible, a top row of 7 goes back to 4.
    FTopRow = std::clamp(FTopRow, 0, std::max(0, RowCount() - VisibleRows()));
    Invalidate();
    if (const int row = FindRow(active); row >= 0)
        Activate(row);
}

// Appends each editor's row and then, depth first, the rows of its sub-object, so a parent stands
// directly above its children. Only depths 0 and 1 are opened, so no row lies deeper than 2 and
// objects that refer to each other cannot recurse without end.
void TObjectInspector::AddRows(std::vector<std::unique_ptr<TPropertyEditor>> Editors, const std::string& Prefix,
                               int Depth)
{
    for (auto& editor : Editors) {
        TRow row;
        row.Path = Prefix + editor->GetName();
        row.Depth = Depth;
        row.Attributes = editor->GetAttributes();
        // When the selected components differ in this property, the row's value stays empty.
        row.Value = editor->AllEqual() ? editor->GetValue() : std::string();
        std::vector<std::unique_ptr<TPropertyEditor>> nested;
        // A sub-object's rows follow it; a set's elements are typed as [a,b].
        if (row.Attributes.Contains(paSubProperties) && editor->GetPropType()->Kind() == tkClass && Depth < 2)
            editor->GetProperties([&nested](std::unique_ptr<TPropertyEditor> E) { nested.push_back(std::move(E)); });
        row.Editor = std::move(editor);
        // A copy, because the row is moved away on the next line while its children still need the
        // path as their prefix.
        const std::string path = row.Path;
        FRows.push_back(std::move(row));
        AddRows(std::move(nested), path + ".", Depth + 1);
    }
}

void TObjectInspector::SetFilter(const std::string& Value)
{
    FFilter = Value;
    FTopRow = 0;
    Refresh();
}

// Goes from the last row up, so that a parent can see which rows below it are kept. With the
// filter "size", "Font.Size" matches by itself and "Font" is then kept because a kept path begins
// with "font."; the dot stops it from claiming a row that merely starts with the same letters. The
// filter "font" keeps the sub-rows too, since their paths contain it.
void TObjectInspector::ApplyFilter()
{
    if (FFilter.empty())
        return;
    // tolower needs the value of an unsigned char; a plain char above 127 may be negative.
    const auto lower = [](std::string Text) {
        for (char& c : Text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return Text;
    };
    const std::string filter = lower(FFilter);
    std::vector<bool> keep(FRows.size(), false);
    // The test sees the index before it is lowered, so the body runs from size - 1 down to 0 and
    // not at all for an empty list.
    for (size_t i = FRows.size(); i-- > 0;) {
        const std::string path = lower(FRows[i].Path);
        keep[i] = path.find(filter) != std::string::npos;
        for (size_t j = i + 1; j < FRows.size() && !keep[i]; ++j)   // a row above a kept one
            keep[i] = keep[j] && lower(FRows[j].Path).rfind(path + ".", 0) == 0;
    }
    // Rows own their editors and can only be moved. The editors of the dropped rows are freed when
    // FRows is replaced.
    std::vector<TRow> kept;
    for (size_t i = 0; i < FRows.size(); ++i)
        if (keep[i])
            kept.push_back(std::move(FRows[i]));
    FRows = std::move(kept);
}

// Row must be from 0 to RowCount() - 1, so check FindRow's result for -1 before passing it on.
std::string TObjectInspector::RowPath(int Row) const
{
    return FRows[static_cast<size_t>(Row)].Path;
}

std::string TObjectInspector::RowValue(int Row) const
{
    return FRows[static_cast<size_t>(Row)].Value;
}

// Searches only the rows the filter kept; a property that is filtered out gives -1 like an unknown
// one.
int TObjectInspector::FindRow(const std::string& Path) const
{
    for (int i = 0; i < RowCount(); ++i) {
        if (SameIdent(FRows[static_cast<size_t>(i)].Path, Path))
            return i;
    }
    return -1;
}

// Relative to the scroll position: with FTopRow at 3, row 5 starts at 2 * 18 = 36, and rows above
// the top one get a negative Top.
TRect TObjectInspector::RowRect(int Row) const
{
    return Bounds(0, (Row - FTopRow) * RowHeight, Width(), RowHeight);
}

void TObjectInspector::SetTopRow(int Value)
{
    const int last = std::max(0, RowCount() - VisibleRows());
    FTopRow = std::clamp(Value, 0, last);
    PlaceEditors();
    Invalidate();
}

bool TObjectInspector::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    // One wheel notch is 120 and moves three rows, a positive delta towards the first row. The
    // division comes first, so a delta below a full notch moves nothing.
    SetTopRow(FTopRow - WheelDelta / 120 * 3);
    return true;
}

// The open editor sits on its row's value, hidden while the row is scrolled away.
void TObjectInspector::PlaceEditors()
{
    if (FActive < 0 || !FOpenEditor)
        return;
    const TRect r = RowRect(FActive);
    FOpenEditor->SetBounds(NameWidth, r.Top - 1, Width() - NameWidth, FOpenEditor->Height());
    FOpenEditor->SetVisible(FActive >= FTopRow && FActive < FTopRow + VisibleRows());
}

void TObjectInspector::Activate(int Row)
{
    CloseEditors();
    FActive = Row;
    TRow& row = FRows[static_cast<size_t>(Row)];
    row.Editor->Activate();
    // Read again so that the choice below goes by what the editor reports once it is activated.
    row.Attributes = row.Editor->GetAttributes();
    // A row out of view is brought near the middle: row 40 of 60 with 10 visible makes 35 the top
    // row.
    if (Row < FTopRow || Row >= FTopRow + VisibleRows())
        FTopRow = std::clamp(Row - VisibleRows() / 2, 0, std::max(0, RowCount() - VisibleRows()));
    const TRect r = RowRect(Row);
    const TRect valueRect{NameWidth, r.Top, Width(), r.Bottom};
    // Until this is reset, the list's OnChange handler ignores changes; without it, filling the
    // list could commit a value.
    FFilling = true;
    // A read-only row without a value list takes neither branch: it is highlighted, but
    // FOpenEditor stays null.
    if (row.Attributes.Contains(paValueList)) {
        FList->Items()->Clear();
        row.Editor->GetValues([this](const std::string& Value) { FList->Items()->Add(Value); });
        FList->SetBounds(valueRect.Left, valueRect.Top - 1, valueRect.Width(), FList->Height());
        FList->SetText(row.Value);
        FList->SetItemIndex(FList->Items()->IndexOf(row.Value));   // Up and Down step from the value
        FList->SetVisible(true);
        FOpenEditor = FList;
        FList->SetFocus();
    } else if (!row.Attributes.Contains(paReadOnly)) {
        FEdit->SetMaxLength(row.Editor->GetEditLimit());
        FEdit->SetBounds(valueRect.Left, valueRect.Top - 1, valueRect.Width(), FEdit->Height());
        FEdit->SetText(row.Value);
        FEdit->SetVisible(true);
        FOpenEditor = FEdit;
        FEdit->SetFocus();
        FEdit->SelectAll();
    }
    FFilling = false;
    Invalidate();
}

// Stores Text in the active row's property. A refusal arrives as an exception and its message goes
// to FOnMessage; the Refresh at the end runs either way, so the row shows what the property really
// holds. Refresh also destroys the rows, so the row reference must not be used after it.
void TObjectInspector::Commit(const std::string& Text)
{
    if (FActive < 0)
        return;
    TRow& row = FRows[static_cast<size_t>(FActive)];
    if (FOnMessage)
        FOnMessage("");   // before the store: a warning of the editor's stays in view
    try {
        FDesigner.SetEditorText(*row.Editor, Text);   // a text the editor refuses raises with its reason
    } catch (const std::exception& e) {
        if (FOnMessage)
            FOnMessage(e.what());
    }
    Refresh();   // every row: one value may change others (Align, Font)
}

// Joins the owner's name and the event without its "On": for Edit1, "OnChange" becomes
// "Edit1Change". It leaves an existing handler alone, and needs exactly one selected component
// because the name is built from it.
void TObjectInspector::NameHandler(int Row)
{
    TRow& row = FRows[static_cast<size_t>(Row)];
    if (!row.Value.empty() || FDesigner.Selection().size() != 1)
        return;
    const auto* component = dynamic_cast<const TComponent*>(FDesigner.Selection().front());
    if (!component)
        return;
    const std::string owner = component == FDesigner.Form() ? std::string("Form") : component->Name();
    const std::string event = row.Path.rfind("On", 0) == 0 ? row.Path.substr(2) : row.Path;
    // Commit writes to the active row, so this row has to be opened first.
    Activate(Row);
    Commit(owner + event);
}

// Hides both controls without committing, so text that was typed but not entered is lost.
void TObjectInspector::CloseEditors()
{
    FEdit->SetVisible(false);
    FList->SetVisible(false);
    FOpenEditor = nullptr;
    FActive = -1;
}

void TObjectInspector::WMSize(TMessage& Message)
{
    TCustomControl::WMSize(Message);
    Invalidate();
}

void TObjectInspector::Paint()
{
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
    // One more than the whole rows that fit, to paint the row cut off at the bottom.
    const int last = std::min(RowCount(), FTopRow + VisibleRows() + 1);
    for (int i = FTopRow; i < last; ++i)
        PaintRow(i);
    Canvas()->Pen()->SetColor(clBtnShadow);
    Canvas()->MoveTo(NameWidth - 1, 0);
    Canvas()->LineTo(NameWidth - 1, (last - FTopRow) * RowHeight);
}

void TObjectInspector::PaintRow(int Row)
{
    const TRow& row = FRows[static_cast<size_t>(Row)];
    const TRect r = RowRect(Row);
    const TRect nameRect{0, r.Top, NameWidth - 1, r.Bottom - 1};
    TRect valueRect{NameWidth, r.Top, r.Right, r.Bottom - 1};
    const bool active = Row == FActive;
    Canvas()->Brush()->SetColor(active ? clHighlight : clBtnFace);
    Canvas()->FillRect(nameRect);
    Canvas()->Font()->SetColor(active ? clHighlightText : clBtnText);
    // Shows only what follows the last dot, "Size" for "Font.Size". Without a dot rfind gives
    // npos, and npos + 1 wraps to 0, which takes the whole path.
    Canvas()->TextRect(nameRect, 3 + row.Depth * Indent, r.Top + 2, row.Path.substr(row.Path.rfind('.') + 1));
    Canvas()->Brush()->SetColor(clWindow);
    Canvas()->FillRect(valueRect);
    if (row.Editor->GetPropType() == TypeInfoColor() && !row.Value.empty()) {   // a swatch before the name
        try {
            const TRect swatch{valueRect.Left + 2, r.Top + 3, valueRect.Left + 14, r.Bottom - 4};
            // If this raises, nothing is drawn yet and valueRect keeps its full width for the
            // text.
            Canvas()->Brush()->SetColor(StringToColor(row.Value));
            Canvas()->FillRect(swatch);
            Canvas()->Brush()->SetColor(clBlack);
            Canvas()->FrameRect(swatch);
            valueRect.Left += 16;
        } catch (const std::exception&) {
            // a value without a colour shows its text alone
        }
    }
    // Set again, because the swatch leaves the brush black.
    Canvas()->Brush()->SetColor(clWindow);
    Canvas()->Font()->SetColor(row.Attributes.Contains(paReadOnly) ? clGrayText : clWindowText);
    Canvas()->TextRect(valueRect, valueRect.Left + 3, r.Top + 2, row.Value);
    Canvas()->Pen()->SetColor(clBtnFace);
    Canvas()->MoveTo(0, r.Bottom - 1);
    Canvas()->LineTo(r.Right, r.Bottom - 1);
}

void TObjectInspector::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // The division rounds down to the row under the pointer: with FTopRow at 3, a Y of 40 gives 3
    // + 2 = 5.
    const int row = FTopRow + Y / RowHeight;
    if (Button != mbLeft || row < 0 || row >= RowCount())
        return;
    if (Shift.Contains(ssDouble) && RowEditor(row)->GetPropType()->Kind() == tkMethod)
        NameHandler(row);
    else
        Activate(row);
}

}   // namespace designer
