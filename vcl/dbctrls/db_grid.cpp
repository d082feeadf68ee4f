#include "vcl/dbctrls/db_grid.h"

#include <algorithm>
#include <array>

#include "vcl/controls/controls_classes.h"
#include "vcl/data/data_classes.h"
#include "vcl/data/data_link.h"
#include "vcl/data/data_link_message.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/widgets/dialogs.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/widgets_classes.h"

namespace vcl {

namespace {

TDBGridColumns* PublishedColumns(TDBGrid& Grid)
{
    return Grid.Columns();
}

void RegisterAll()
{
    RegisterClass<TDBGridColumns, TPersistent>("TDBGridColumns");
    auto grid = RegisterClass<TDBGrid, TCustomControl>("TDBGrid");
    PublishStandardProperties(grid, clWindow, true)
        .Property("Columns", &PublishedColumns, nullptr)
        .Property("DataSource", &TDBGrid::DataSource, &TDBGrid::SetDataSource, static_cast<TDataSource*>(nullptr))
        .Property("ReadOnly", &TDBGrid::ReadOnly, &TDBGrid::SetReadOnly, false);
    PublishStandardEvents(grid, TKeyEvents::With);
}

bool IsNumber(const TField* Field)
{
    return Field && (Field->DataType() == ftInteger || Field->DataType() == ftFloat);
}

// What a cell shows: nothing for null, and a value that cannot be read
// as its kind (a text in a number column) shows as it is stored.
std::string CellText(const TField* Field)
{
    if (!Field || Field->IsNull())
        return {};
    try {
        return Field->AsString();
    } catch (const EConvertError&) {
        const TDbValue& value = Field->Value();
        return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : std::string();
    }
}

}   // namespace

void RegisterDBGridClasses()
{
    static const bool registered = (RegisterWidgetsClasses(), RegisterDataClasses(), RegisterAll(), true);
    (void)registered;
}

// The grid's link: every notice of the data set reaches the grid.
class TDBGrid::TGridLink : public TDataLink {
public:
    explicit TGridLink(TDBGrid* Grid) : FGrid(Grid) {}

protected:
    void ActiveChanged() override { FGrid->LinkActiveChanged(); }
    void EditingChanged() override { FGrid->Invalidate(); }
    void DataSetChanged() override { FGrid->LinkDataChanged(); }
    void RecordChanged(TField*) override
    {
        if (!FGrid->FWritingField)
            FGrid->LinkDataChanged();
    }
    void UpdateData() override { FGrid->Commit(); }

private:
    TDBGrid* FGrid;
};

// The editor over the selected cell: a frameless edit whose Enter, Escape
// and record moves belong to the grid.
class TDBGrid::TInplaceEditor : public TCustomEdit {
public:
    explicit TInplaceEditor(TDBGrid* Grid) : TCustomEdit(Grid), FGrid(Grid)
    {
        SetAutoSize(false);
        SetTabStop(false);
        SetVisible(false);
    }

    TField* FField = nullptr;   // the field being edited
    std::string FShownText;     // the text the edit began with
    bool Modified() const { return Text() != FShownText; }

protected:
    int FrameWidth() const override { return 0; }

    void KeyDown(WORD& Key, TShiftState Shift) override
    {
        switch (Key) {
        case VK_RETURN:
            FGrid->Commit();
            FGrid->HideEditor();
            Key = 0;
            return;
        case VK_ESCAPE:
            FGrid->HideEditor();
            Key = 0;
            return;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT: FGrid->KeyDown(Key, Shift); return;
        default: TCustomEdit::KeyDown(Key, Shift);
        }
    }

private:
    TDBGrid* FGrid;
};

TDBGrid::TDBGrid(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetControlStyle({csClickEvents, csDoubleClicks});
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    FDataLink = new TGridLink(this);      // owned: freed by the destructor
    FEditor = new TInplaceEditor(this);   // owned and parented: freed with the grid
    FEditor->SetParent(this);
    FColumns.SetOnChange([this] {
        LayoutColumns();
        Invalidate();
    });
    SetBounds(0, 0, 320, 120);
    LayoutRows();
}

TDBGrid::~TDBGrid()
{
    FColumns.SetOnChange(nullptr);
    delete FDataLink;
    FDataLink = nullptr;
}

TDataSource* TDBGrid::DataSource() const
{
    return FDataLink->DataSource();
}

void TDBGrid::SetDataSource(TDataSource* Value)
{
    SetControlDataSource(*FDataLink, *this, Value);
}

void TDBGrid::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    ReleaseRemovedDataSource(FDataLink, AComponent, Operation);
}

void TDBGrid::Dispatch(TMessage& Message)
{
    if (AnswerDataLink(Message, FDataLink))
        return;
    TCustomControl::Dispatch(Message);
}

TField* TDBGrid::SelectedField() const
{
    return FCol < ColumnCount() ? FShown[static_cast<size_t>(FCol)].Field : nullptr;
}

void TDBGrid::SetSelectedIndex(int Value)
{
    Value = std::clamp(Value, 0, std::max(0, ColumnCount() - 1));
    if (Value == FCol)
        return;
    if (EditorMode()) {
        Commit();
        HideEditor();
    }
    FCol = Value;
    ScrollColumnIntoView();
    Invalidate();
}

bool TDBGrid::EditorMode() const
{
    return FEditor && FEditor->Visible();
}

std::string TDBGrid::EditorText() const
{
    return EditorMode() ? FEditor->Text() : std::string();
}

// --- layout ----------------------------------------------------------------

void TDBGrid::LayoutRows()
{
    FRowHeight = FontEngine().Metrics(*Font()).LineHeight() + 4;
    FVisibleRows = std::max(1, (ClientHeight() - 2 * BorderWidth - FRowHeight) / FRowHeight);
    FDataLink->SetBufferCount(FVisibleRows);
    if (EditorMode())
        PlaceEditor();
}

int TDBGrid::DefaultWidth(const TField& Field) const
{
    int digits = 16;
    switch (Field.DataType()) {
    case ftInteger: digits = 8; break;
    case ftFloat: digits = 10; break;
    case ftBoolean: digits = 5; break;
    case ftDate: digits = 10; break;
    case ftTime: digits = 8; break;
    case ftDateTime: digits = 18; break;
    default: break;
    }
    const int valueWidth = digits * FontEngine().TextWidth(*Font(), "0");
    return std::max(valueWidth, FontEngine().TextWidth(*Font(), Field.FieldName())) + 6;
}

void TDBGrid::LayoutColumns()
{
    FShown.clear();
    TDataSet* dataSet = FDataLink->Active() ? FDataLink->DataSet() : nullptr;
    if (FColumns.Count() > 0) {
        for (int i = 0; i < FColumns.Count(); ++i) {
            const TColumn& column = FColumns.Items(i);
            TField* field = dataSet ? dataSet->FindField(column.FieldName) : nullptr;
            const int width = column.Width > 0 ? column.Width : field ? DefaultWidth(*field) : 64;
            FShown.push_back({field, column.Title.empty() ? column.FieldName : column.Title, std::min(width, 4096)});
        }
    } else if (dataSet) {
        for (int i = 0; i < dataSet->FieldCount(); ++i) {
            TField* field = dataSet->Fields(i);
            FShown.push_back({field, field->FieldName(), DefaultWidth(*field)});
        }
    }
    FCol = std::clamp(FCol, 0, std::max(0, ColumnCount() - 1));
    FLeftCol = std::clamp(FLeftCol, 0, FCol);
    ScrollColumnIntoView();
}

void TDBGrid::ScrollColumnIntoView()
{
    if (FCol < FLeftCol)
        FLeftCol = FCol;
    while (FLeftCol < FCol && ColumnLeft(FCol) + FShown[static_cast<size_t>(FCol)].Width > CellsRight())
        ++FLeftCol;
}

int TDBGrid::ColumnLeft(int Column) const
{
    int x = BorderWidth + IndicatorWidth;
    for (int i = FLeftCol; i < Column; ++i)
        x += FShown[static_cast<size_t>(i)].Width;
    return x;
}

TRect TDBGrid::CellRect(int Column, int Row) const
{
    if (Column < 0 || Column >= ColumnCount())
        return {};
    const int left = ColumnLeft(Column);
    const int top = BorderWidth + (Row + 1) * FRowHeight;
    return {left, top, left + FShown[static_cast<size_t>(Column)].Width, top + FRowHeight};
}

bool TDBGrid::CellAt(int X, int Y, int& Column, int& Row) const
{
    Row = (Y - BorderWidth) / FRowHeight - 1;
    if (Y < BorderWidth || Row < 0 || Row >= FDataLink->RecordCount())
        return false;
    Column = -1;   // the indicator
    const int cellsLeft = BorderWidth + IndicatorWidth;
    for (int i = FLeftCol, x = cellsLeft; X >= cellsLeft && i < ColumnCount(); ++i) {
        x += FShown[static_cast<size_t>(i)].Width;
        if (X < x) {
            Column = i;
            break;
        }
    }
    return X >= BorderWidth && (Column >= 0 || X < cellsLeft);
}

void TDBGrid::WMSize(TMessage& Message)
{
    TCustomControl::WMSize(Message);
    LayoutRows();
    ScrollColumnIntoView();
}

void TDBGrid::CMFontChanged(TMessage& Message)
{
    TCustomControl::CMFontChanged(Message);
    LayoutRows();
    LayoutColumns();
}

// --- painting --------------------------------------------------------------

void TDBGrid::Paint()
{
    PaintTitles();
    const int rows = FDataLink->RecordCount();
    const int active = FDataLink->ActiveRecord();
    for (int row = 0; row < rows; ++row) {
        FDataLink->SetActiveRecord(row);
        PaintRecordRow(row, active);
    }
    FDataLink->SetActiveRecord(active);
    ScrollBar().Paint(*Canvas());
    Canvas()->Brush()->SetColor(clBtnShadow);
    Canvas()->FrameRect(ClientRect());
}

void TDBGrid::PaintTitles()
{
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetColor(clBtnFace);
    canvas.Font()->SetColor(clBtnText);
    canvas.FillRect({BorderWidth, BorderWidth, BorderWidth + IndicatorWidth, BorderWidth + FRowHeight});
    for (int i = FLeftCol; i < ColumnCount(); ++i) {
        const TRect cell = CellRect(i, -1);
        if (cell.Left >= CellsRight())
            break;
        PaintCell(cell, FShown[static_cast<size_t>(i)].Title, false);
    }
}

void TDBGrid::PaintRecordRow(int Row, int ActiveRow)
{
    TCanvas& canvas = *Canvas();
    const bool current = Row == ActiveRow;
    const int top = BorderWidth + (Row + 1) * FRowHeight;
    const TRect indicator{BorderWidth, top, BorderWidth + IndicatorWidth, top + FRowHeight};
    PaintIndicator(indicator, current);
    const bool focused = Focused() || (FEditor && FEditor->Focused());
    for (int i = FLeftCol; i < ColumnCount(); ++i) {
        const TRect cell = CellRect(i, Row);
        if (cell.Left >= CellsRight())
            break;
        const bool selected = current && i == FCol;
        canvas.Brush()->SetColor(selected ? (focused ? clHighlight : clBtnFace) : clWindow);
        canvas.Font()->SetColor(selected && focused ? clHighlightText : clWindowText);
        const TField* field = FShown[static_cast<size_t>(i)].Field;
        PaintCell(cell, CellText(field), IsNumber(field));
    }
}

// A cell's face, its text inset by 2 pixels, and its lines right and below.
void TDBGrid::PaintCell(const TRect& Cell, const std::string& Text, bool RightAligned)
{
    TCanvas& canvas = *Canvas();
    const TRect face{Cell.Left, Cell.Top, Cell.Right - 1, Cell.Bottom - 1};
    const int textTop = face.Top + (face.Height() - FontEngine().Metrics(*canvas.Font()).LineHeight()) / 2;
    int x = face.Left + 2;
    if (RightAligned)
        x = face.Right - 2 - canvas.TextWidth(Text);
    canvas.TextRect(face, x, textTop, Text);
    canvas.Brush()->SetColor(clSilver);
    canvas.FillRect(TRect{face.Right, Cell.Top, Cell.Right, Cell.Bottom});
    canvas.FillRect(TRect{Cell.Left, face.Bottom, face.Right, Cell.Bottom});
}

void TDBGrid::PaintIndicator(const TRect& Cell, bool Current)
{
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetColor(clBtnFace);
    canvas.Font()->SetColor(clBtnText);
    if (!Current) {
        canvas.FillRect(Cell);
        return;
    }
    const TDataSetState state = FDataLink->DataSet()->State();
    if (state == dsEdit || state == dsInsert) {
        canvas.TextRect(Cell, state == dsEdit ? "I" : "*", TTextFormat{tfCenter, tfVerticalCenter});
        return;
    }
    canvas.FillRect(Cell);
    const int middle = (Cell.Top + Cell.Bottom) / 2;
    const std::array<TPoint, 3> arrow{TPoint{Cell.Left + 3, middle - 4}, TPoint{Cell.Left + 7, middle},
                                      TPoint{Cell.Left + 3, middle + 4}};
    canvas.Brush()->SetColor(clBtnText);
    canvas.Pen()->SetColor(clBtnText);
    canvas.Polygon(arrow);
}

// --- the link's notices ----------------------------------------------------

void TDBGrid::LinkActiveChanged()
{
    HideEditor();
    LayoutColumns();
    Invalidate();
}

// Another record, or the records as a whole: a cell edit gives way.
void TDBGrid::LinkDataChanged()
{
    if (EditorMode() && !FWritingField)
        HideEditor();
    Invalidate();
}

// --- editing ---------------------------------------------------------------

bool TDBGrid::DataActive() const
{
    return FDataLink->Active();
}

bool TDBGrid::ShowEditor()
{
    TField* field = SelectedField();
    if (FReadOnly || !field || !DataActive() || !field->CanModify())
        return false;
    if (EditorMode())
        return true;
    if (!FDataLink->Edit())
        return false;
    FEditor->FField = field;
    FEditor->FShownText = CellText(field);
    FEditor->SetText(FEditor->FShownText);
    PlaceEditor();
    FEditor->Show();
    if (FEditor->CanFocus())
        FEditor->SetFocus();
    FEditor->SelectAll();
    Invalidate();
    return true;
}

void TDBGrid::PlaceEditor()
{
    const TRect cell = CellRect(FCol, FDataLink->ActiveRecord());
    FEditor->SetBounds(cell.Left, cell.Top, cell.Width() - 1, cell.Height() - 1);
}

void TDBGrid::HideEditor()
{
    if (!EditorMode())
        return;
    const bool hadFocus = FEditor->Focused();
    FEditor->Hide();
    FEditor->FField = nullptr;
    if (hadFocus && CanFocus())
        SetFocus();
    Invalidate();
}

// An emptied cell stores null, except in a text column.
void TDBGrid::Commit()
{
    if (!EditorMode() || !FEditor->Modified() || !FEditor->FField)
        return;
    TField* field = FEditor->FField;
    FWritingField = true;
    try {
        if (FEditor->Text().empty() && field->DataType() != ftString)
            field->Clear();
        else
            field->SetAsString(FEditor->Text());
    } catch (...) {
        FWritingField = false;
        throw;
    }
    FWritingField = false;
    FEditor->FShownText = FEditor->Text();
}

void TDBGrid::MoveRecords(int Distance)
{
    if (!DataActive())
        return;
    Commit();
    HideEditor();
    FDataLink->DataSet()->MoveBy(Distance);
}

void TDBGrid::CMExit(TMessage& Message)
{
    if (EditorMode()) {
        try {
            Commit();
        } catch (...) {
            if (FEditor->CanFocus())
                FEditor->SetFocus();
            throw;
        }
        HideEditor();
    }
    TCustomControl::CMExit(Message);
    Invalidate();
}

// --- input -----------------------------------------------------------------

void TDBGrid::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0 || !DataActive())
        return;
    TDataSet* dataSet = FDataLink->DataSet();
    const bool ctrl = Shift.Contains(ssCtrl);
    const WORD key = Key;
    Key = 0;
    switch (key) {
    case VK_UP: MoveRecords(-1); break;
    case VK_DOWN: MoveRecords(1); break;
    case VK_PRIOR: MoveRecords(-FVisibleRows); break;
    case VK_NEXT: MoveRecords(FVisibleRows); break;
    case VK_HOME: ctrl ? MoveToEnd(false) : SetSelectedIndex(0); break;
    case VK_END: ctrl ? MoveToEnd(true) : SetSelectedIndex(ColumnCount() - 1); break;
    case VK_LEFT: SetSelectedIndex(FCol - 1); break;
    case VK_RIGHT: SetSelectedIndex(FCol + 1); break;
    case VK_TAB:
        if (Shift.Contains(ssShift) ? FCol == 0 : FCol + 1 >= ColumnCount())
            Key = key;   // the focus leaves the grid
        else
            SetSelectedIndex(FCol + (Shift.Contains(ssShift) ? -1 : 1));
        break;
    case VK_INSERT:
        if (!FReadOnly && dataSet->CanModify())
            dataSet->Insert();
        break;
    case VK_DELETE:
        if (ctrl && !FReadOnly && dataSet->CanModify() && !dataSet->IsEmpty() &&
            MessageDlg("Delete record?", mtConfirmation, mbOKCancel) == mrOk)
            dataSet->Delete();
        break;
    case VK_F2:
    case VK_RETURN: ShowEditor(); break;
    case VK_ESCAPE: dataSet->Cancel(); break;
    default: Key = key;
    }
}

void TDBGrid::KeyPress(char& Key)
{
    TCustomControl::KeyPress(Key);
    const auto byte = static_cast<unsigned char>(Key);
    if (byte < 32 || byte == 127 || EditorMode())
        return;
    if (!ShowEditor())
        return;
    FEditor->SelectAll();
    FEditor->Perform(WM_CHAR, byte);
    Key = 0;
}

void TDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const bool wasFocused = Focused();
    if (!wasFocused && CanFocus())
        SetFocus();
    int column = 0, row = 0;
    if (Button == mbLeft && DataActive() && X >= CellsRight()) {
        PressScrollBar({X, Y});
    } else if (Button == mbLeft && DataActive() && CellAt(X, Y, column, row)) {
        const int active = FDataLink->ActiveRecord();
        if (row != active) {
            MoveRecords(row - active);
        } else if (column == FCol && wasFocused) {
            ShowEditor();
        }
        if (column >= 0)
            SetSelectedIndex(column);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

// The thumb stands at the top on the first record, at the bottom on the
// last, in the middle between: where in a table of any size the current
// record is, told without counting records.
TVScrollBar TDBGrid::ScrollBar() const
{
    TVScrollBar bar;
    bar.Bar = {CellsRight(), BorderWidth, ClientWidth() - BorderWidth, ClientHeight() - BorderWidth};
    bar.Count = 3;
    const TDataSet* dataSet = FDataLink->Active() ? FDataLink->DataSet() : nullptr;
    bar.Top = !dataSet || dataSet->Bof() ? 0 : dataSet->Eof() ? 2 : 1;
    return bar;
}

int TDBGrid::CellsRight() const
{
    return std::max(BorderWidth, ClientWidth() - BorderWidth - TVScrollBar::Width);
}

// arrow -> a record back / on | track -> a page | thumb dragged -> first, last
void TDBGrid::PressScrollBar(TPoint P)
{
    const TVScrollBar bar = ScrollBar();
    if (bar.UpArrow().Contains(P))
        MoveRecords(-1);
    else if (bar.DownArrow().Contains(P))
        MoveRecords(1);
    else if (bar.Thumb().Contains(P))
        FThumbGrab = P.Y - bar.Thumb().Top;
    else
        MoveRecords(P.Y < bar.Thumb().Top ? -FVisibleRows : FVisibleRows);
}

void TDBGrid::MouseMove(TShiftState Shift, int X, int Y)
{
    if (FThumbGrab >= 0 && DataActive()) {
        const TVScrollBar bar = ScrollBar();
        const int top = bar.Drag(Y, FThumbGrab);
        if (top <= 0 && !FDataLink->DataSet()->Bof())
            MoveToEnd(false);
        else if (top >= bar.MaxTop() && !FDataLink->DataSet()->Eof())
            MoveToEnd(true);
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TDBGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FThumbGrab = -1;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TDBGrid::MoveToEnd(bool Last)
{
    Commit();
    HideEditor();
    TDataSet* dataSet = FDataLink->DataSet();
    if (Last)
        dataSet->Last();
    else
        dataSet->First();
}

void TDBGrid::DblClick()
{
    ShowEditor();
    TCustomControl::DblClick();
}

bool TDBGrid::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    if (!DataActive())
        return false;
    MoveRecords(-WheelDelta * WheelRecords / 120);
    return true;
}

}   // namespace vcl
