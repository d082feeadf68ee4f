#pragma once
// TDBGrid: the records of a data source as rows of cells, one column per
// field (all of the data set's fields, or those Columns names), a title row
// above and an indicator column at the left that marks the current record
// (a triangle; "I" while it is edited, "*" while it is inserted).
//
// A line in clBtnShadow frames it.
//
// Virtual: the grid asks its data set for as many records as it has rows
// (TDataLink::SetBufferCount) and paints only those, so a table of a million
// rows opens and scrolls holding one window of them. The current record is
// followed both ways: a move of the data set moves the highlighted row, a
// click on a row makes its record current. A null value shows as an empty
// cell; numbers stand at the right of their cells.
//
// Keys, while the grid has the focus and no cell is being edited:
//   Up, Down              the record before / after
//   Page Up, Page Down    a page of rows back / on
//   Ctrl+Home, Ctrl+End   the first / last record
//   Left, Right, Tab      the column before / after (Tab at the last column
//   Shift+Tab, Home, End  leaves the grid); the first / last column
//   Insert                a new record at the current one's place
//   Ctrl+Delete           deletes the current record after "Delete record?"
//   F2, Enter, a click    edits the selected cell in place (a character
//     on the selected cell  typed starts the edit with it)
//   Escape                gives up the record's changes (Cancel)
// While a cell is edited: Enter writes the text into the field and ends the
// edit (the record is posted when another becomes current, or by Post);
// Escape ends it and shows the field's value again; Up, Down, Page Up and
// Page Down write the text and move. A text the field refuses raises, and
// the edit stays. The wheel moves three records a notch.
// The scroll bar at the right: its arrows move a record, its track a page;
// its thumb stands at the top on the first record, at the bottom after the
// last, in the middle between (no record is counted), and dragged to an
// end it goes to the first or the last record.
#include <memory>
#include <string>
#include <vector>

#include "vcl/controls/custom_control.h"
#include "vcl/data/data_source.h"
#include "vcl/dbctrls/db_grid_columns.h"
#include "vcl/widgets/scroll_bar.h"

namespace vcl {

class TDBGrid : public TCustomControl {
public:
    static constexpr int BorderWidth = 1;   // a frame in clBtnShadow round the cells
    static constexpr int IndicatorWidth = 12;
    static constexpr int WheelRecords = 3;

    explicit TDBGrid(TComponent* AOwner);
    ~TDBGrid() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* Value);
    // Empty: every field of the data set, in its order.
    TDBGridColumns* Columns() { return &FColumns; }
    // No cell can be edited (the data set may still be changed in code).
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }

    // Rows of records that fit below the title row (at least 1).
    int VisibleRowCount() const { return FVisibleRows; }
    int RowHeight() const { return FRowHeight; }
    // The column of the selected cell, 0-based among those shown.
    int SelectedIndex() const { return FCol; }
    void SetSelectedIndex(int Value);
    // The field of the selected cell (nullptr when none is shown).
    TField* SelectedField() const;
    int ColumnCount() const { return static_cast<int>(FShown.size()); }
    // Whether a cell is being edited in place, and its editor's text.
    bool EditorMode() const;
    std::string EditorText() const;
    // The rectangle of a cell, in client coordinates: Row 0 is the first
    // record row (-1 the title row).
    TRect CellRect(int Column, int Row) const;

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void Dispatch(TMessage& Message) override;
    void WMSize(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMExit(TMessage& Message) override;

private:
    class TGridLink;
    class TInplaceEditor;
    friend class TGridLink;
    friend class TInplaceEditor;

    // A column as shown: its field (resolved when the data set opens) and width.
    struct TShownColumn {
        TField* Field = nullptr;
        std::string Title;
        int Width = 0;
    };

    // Layout: the row height from the font, the rows that fit, the columns.
    void LayoutRows();
    void LayoutColumns();
    int DefaultWidth(const TField& Field) const;
    // Brings the selected column into view by moving the first one shown.
    void ScrollColumnIntoView();
    int ColumnLeft(int Column) const;
    // Where the cells end and the scroll bar begins.
    int CellsRight() const;
    TVScrollBar ScrollBar() const;
    void PressScrollBar(TPoint P);
    // First or Last, a pending cell edit written first.
    void MoveToEnd(bool Last);
    // The cell under a point: false outside the record rows and columns.
    bool CellAt(int X, int Y, int& Column, int& Row) const;

    void PaintTitles();
    void PaintRecordRow(int Row, int ActiveRow);
    void PaintIndicator(const TRect& Cell, bool Current);
    void PaintCell(const TRect& Cell, const std::string& Text, bool RightAligned);

    // The in-place editor: shown over the selected cell when its field can be
    // written (edit mode asked for first); Commit writes its text into the field.
    bool ShowEditor();
    void HideEditor();
    void Commit();
    void PlaceEditor();
    // Writes a pending cell edit, then moves.
    void MoveRecords(int Distance);
    // The link is bound to an open data set.
    bool DataActive() const;

    // Notices of the link.
    void LinkActiveChanged();
    void LinkDataChanged();

    TGridLink* FDataLink = nullptr;      // owned
    TInplaceEditor* FEditor = nullptr;   // owned (a child control)
    TDBGridColumns FColumns;
    std::vector<TShownColumn> FShown;
    bool FReadOnly = false;
    int FRowHeight = 18;
    int FVisibleRows = 1;
    int FCol = 0;
    int FLeftCol = 0;             // the first column shown
    int FThumbGrab = -1;          // where the scroll bar's thumb is held, -1 while it is not
    bool FWritingField = false;   // Commit is writing: the echo leaves the editor alone
};

// Registers TDBGrid with its published properties once (after the widgets
// and the data layer).
void RegisterDBGridClasses();

}   // namespace vcl
