// The grid on real tables, driven by keys and clicks: which record is
// current and which row shows it highlighted, cells edited in place and
// posted (read back through a second connection), null cells, chosen
// columns in form files.
#include <gtest/gtest.h>

#include <string>

#include "tests/vcl/dbctrls/db_controls_fixture.h"
#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/data/data_link.h"
#include "vcl/data/data_link_message.h"
#include "vcl/data/query.h"
#include "vcl/dbctrls/db_grid.h"
#include "vcl/widgets/dialogs.h"

using namespace vcl;

// Runs a TDBGrid over a table that the fixture fills and opens, and compares what the dataset, the
// grid's data link and the painted pixels say after keys, typed text and clicks. A test calls
// MakeOrders before OpenOrders and then builds its grid with MakeGrid; where it presses keys it
// gives the grid the focus first. Data goes in two stages: Enter writes a cell's text into the
// field and leaves the record in edit state, and a move to another record posts it. ReadBack tells
// what was posted from what is merely shown.
QORV_DB_CONTROLS_SUITE(DBGridTest);

namespace {

// Zero-based positions of the fields in a grid that shows the whole orders table. They do not hold
// once a test adds its own columns or shows a query.
constexpr int NoteColumn = 2;
constexpr int AmountColumn = 3;

TDBGrid* MakeGrid(TForm* Form, TDataSource* Source)
{
    auto* grid = new TDBGrid(Form);
    grid->SetParent(Form);
    grid->SetBounds(8, 8, 400, 209);
    grid->SetDataSource(Source);
    return grid;
}

// The row the grid shows highlighted: the one whose selected cell has the
// highlight colour at its top-left inner pixel (-1 when none has).
int HighlightedRow(TDBGrid* Grid)
{
    Application()->ProcessMessages();
    for (int row = 0; row < Grid->VisibleRowCount(); ++row) {
        const TRect cell = Grid->CellRect(Grid->SelectedIndex(), row);
        if (Grid->Canvas()->Pixel(cell.Left + 1, cell.Top + 1) == ColorToRGB(clHighlight))
            return row;
    }
    return -1;
}

// Whether any pixel of the cell's face differs from the window colour (text drawn).
bool CellShowsText(TDBGrid* Grid, int Column, int Row)
{
    // A highlighted cell would count as text too, since its background is not the window colour,
    // so the callers ask about cells that are not the selected one.
    Application()->ProcessMessages();
    const TRect cell = Grid->CellRect(Column, Row);
    for (int y = cell.Top; y < cell.Bottom - 1; ++y) {
        for (int x = cell.Left; x < cell.Right - 1; ++x) {
            if (Grid->Canvas()->Pixel(x, y) != ColorToRGB(clWindow))
                return true;
        }
    }
    return false;
}

}   // namespace

TEST_P(DBGridTest, KeysMoveTheCurrentRecordAndItsRowStaysInViewHighlighted)
{
    MakeOrders(100);
    OpenOrders();
    TDBGrid* grid = MakeGrid(Form(), Source());
    grid->SetFocus();
    const int rows = grid->VisibleRowCount();
    ASSERT_GE(rows, 5);
    EXPECT_EQ(GetDataLink(grid)->RecordCount(), rows);   // only the rows shown are held
    EXPECT_EQ(HighlightedRow(grid), 0);
    struct Step {
        WORD Key;
        TShiftState Shift;
        int Record;   // 1-based; its note is "n<Record>"
        int Row;
    };
    // The window of rows moves no further than it must. With 10 rows, Page Down goes from record 2
    // to 12, which lands on the last row with 3 to 12 in view; Page Up goes back to 2, just above
    // that window, so it becomes row 0. Ctrl+End then puts record 100 on the last row, and Up
    // moves to row 8 without scrolling.
    const Step steps[] = {
        {VK_DOWN, {}, 2, 1},
        {VK_NEXT, {}, 2 + rows, rows - 1},   // past the bottom: the rows scroll
        {VK_PRIOR, {}, 2, 0},
        {VK_UP, {}, 1, 0},
        {VK_UP, {}, 1, 0},   // nothing before the first
        {VK_END, {ssCtrl}, 100, rows - 1},
        {VK_DOWN, {}, 100, rows - 1},
        {VK_UP, {}, 99, rows - 2},
        {VK_HOME, {ssCtrl}, 1, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "key " << step.Key << " to record " << step.Record);
        PressKey(step.Key, step.Shift);
        EXPECT_EQ(CurrentNote(), "n" + std::to_string(step.Record));
        EXPECT_EQ(GetDataLink(grid)->ActiveRecord(), step.Row);
        EXPECT_EQ(HighlightedRow(grid), step.Row);
    }
}

TEST_P(DBGridTest, TheCurrentRecordIsFollowedBothWays)
{
    MakeOrders(40);
    OpenOrders();
    TDBGrid* grid = MakeGrid(Form(), Source());
    const TRect third = grid->CellRect(NoteColumn, 3);
    ClickAt(grid, third.Left + 5, third.Top + 5);
    EXPECT_EQ(CurrentNote(), "n4");
    EXPECT_EQ(grid->SelectedIndex(), NoteColumn);
    EXPECT_EQ(HighlightedRow(grid), 3);
    Orders()->MoveBy(2);   // moved by code, or by another control on the source
    // Record 6 is still in view, so the highlight goes from row 3 to row 5 and nothing scrolls.
    EXPECT_EQ(HighlightedRow(grid), 5);
    Orders()->Last();
    EXPECT_EQ(HighlightedRow(grid), grid->VisibleRowCount() - 1);
    const TRect top = grid->CellRect(AmountColumn, 0);
    ClickAt(grid, top.Left + 5, top.Top + 5);
    // The window ends at record 40, so its top row is 40 - rows + 1: record 31 when 10 rows show.
    EXPECT_EQ(CurrentNote(), "n" + std::to_string(40 - grid->VisibleRowCount() + 1));
}

TEST_P(DBGridTest, ACellEditedInPlaceIsPostedWhenAnotherRecordBecomesCurrent)
{
    MakeOrders(5);
    OpenOrders();
    TDBGrid* grid = MakeGrid(Form(), Source());
    grid->SetFocus();
    // The column is chosen before the click, because it is a click on an already selected cell
    // that opens the editor.
    grid->SetSelectedIndex(NoteColumn);
    const TRect cell = grid->CellRect(NoteColumn, 0);
    ClickAt(grid, cell.Left + 5, cell.Top + 5);   // a click on the selected cell edits it
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->EditorText(), "n1");
    TypeText("changed");
    PressKey(VK_RETURN);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(Orders()->State(), dsEdit);
    EXPECT_EQ(CurrentNote(), "changed");
    EXPECT_EQ(ReadBack("select note from orders where id = 1"), "n1");   // not posted yet
    // Moving to record 2 posts record 1; the typing that follows therefore goes to the amount of
    // id 2.
    PressKey(VK_DOWN);
    EXPECT_EQ(Orders()->State(), dsBrowse);
    EXPECT_EQ(ReadBack("select note from orders where id = 1"), "changed");
    // A character typed on a cell starts its edit with that character.
    grid->SetSelectedIndex(AmountColumn);
    TypeText("77");
    EXPECT_EQ(grid->EditorText(), "77");
    PressKey(VK_UP);   // writes the text and moves: the record is posted
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(CurrentNote(), "changed");
    EXPECT_EQ(ReadBack("select amount from orders where id = 2"), "77");
}

TEST_P(DBGridTest, EscapeGivesUpTheCellEditThenTheRecordsChanges)
{
    MakeOrders(3);
    OpenOrders();
    TDBGrid* grid = MakeGrid(Form(), Source());
    grid->SetFocus();
    grid->SetSelectedIndex(NoteColumn);
    PressKey(VK_F2);
    TypeText("typed");
    PressKey(VK_ESCAPE);   // the cell: its text is given up, nothing written
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(CurrentNote(), "n1");
    // The first Escape left the field untouched, so this round starts from n1 again. Here Enter
    // moves the text into the field first, and Escape without an open editor then cancels the
    // whole record.
    PressKey(VK_F2);
    TypeText("written");
    PressKey(VK_RETURN);
    EXPECT_EQ(CurrentNote(), "written");
    PressKey(VK_ESCAPE);   // the record: its changes are given up
    EXPECT_EQ(Orders()->State(), dsBrowse);
    EXPECT_EQ(CurrentNote(), "n1");
    // A move would post a change still pending, so reading n1 afterwards shows that the second
    // Escape left none.
    PressKey(VK_DOWN);
    EXPECT_EQ(ReadBack("select note from orders where id = 1"), "n1");
}

TEST_P(DBGridTest, ATextTheFieldRefusesRaisesAndTheEditStays)
{
    MakeOrders(3);
    OpenOrders();
    TDBGrid* grid = MakeGrid(Form(), Source());
    std::string error;
    // The error raised by the refused text arrives here rather than at PressKey. The handler holds
    // a reference to the local error, so it is removed at the end of the test.
    Application()->SetOnException([&](TObject*, const std::exception& E) { error = E.what(); });
    grid->SetFocus();
    grid->SetSelectedIndex(AmountColumn);
    TypeText("12x");
    PressKey(VK_RETURN);
    EXPECT_NE(error, "");
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->EditorText(), "12x");
    EXPECT_EQ(Orders()->FieldByName("amount")->AsInteger(), 10);
    // Emptied, a number cell stores null.
    PressKey('A', {ssCtrl});
    PressKey(VK_BACK);
    PressKey(VK_DOWN);
    EXPECT_EQ(ReadBack("select amount from orders where id = 1"), "<null>");
    Application()->SetOnException(nullptr);
}

TEST_P(DBGridTest, InsertOpensARowAtTheCurrentPlaceThatIsPostedOnLeavingIt)
{
    MakeOrders(3);
    OpenOrders();
    TDBGrid* grid = MakeGrid(Form(), Source());
    grid->SetFocus();
    PressKey(VK_DOWN);
    PressKey(VK_INSERT);
    // The new row opens at record 2's place, row 1, and the data link counts it before it is
    // posted: 3 records and the new one make 4.
    EXPECT_EQ(Orders()->State(), dsInsert);
    EXPECT_EQ(GetDataLink(grid)->RecordCount(), 4);
    EXPECT_EQ(HighlightedRow(grid), 1);
    grid->SetSelectedIndex(NoteColumn);
    TypeText("new");
    PressKey(VK_RETURN);
    PressKey(VK_UP);   // posts; the new record's key puts it last
    EXPECT_EQ(ReadBack("select count(*) from orders where note = 'new'"), "1");
    EXPECT_EQ(GetDataLink(grid)->RecordCount(), 4);
}

TEST_P(DBGridTest, ANullValueShowsAsAnEmptyCell)
{
    MakeOrders(3);
    Exec("update orders set amount = null, note = null where id = 2");
    OpenOrders();
    TDBGrid* grid = MakeGrid(Form(), Source());
    EXPECT_TRUE(CellShowsText(grid, AmountColumn, 0));
    EXPECT_FALSE(CellShowsText(grid, AmountColumn, 1));
    EXPECT_FALSE(CellShowsText(grid, NoteColumn, 1));
    EXPECT_TRUE(CellShowsText(grid, NoteColumn, 2));
}

TEST_P(DBGridTest, ChosenColumnsShowTheirFieldsUnderTheirTitlesAndTravelInFormFiles)
{
    MakeOrders(3);
    OpenOrders();
    Form()->SetName("OrdersForm");
    TDBGrid* grid = MakeGrid(Form(), Source());
    grid->SetName("Grid");
    grid->Columns()->Add({"note", "Note", 90});
    grid->Columns()->Add({"missing", "", 0});   // names no field: empty cells
    grid->Columns()->Add({"shipdate", "Ship date", 0});
    ASSERT_EQ(grid->ColumnCount(), 3);
    // The index counts the chosen columns, so 2 is the third one added, whatever the field's place
    // in the table.
    grid->SetSelectedIndex(2);
    EXPECT_EQ(grid->SelectedField()->FieldName(), "shipdate");
    EXPECT_EQ(grid->CellRect(0, 0).Width(), 90);
    EXPECT_FALSE(CellShowsText(grid, 1, 0));
    const std::string text = WriteComponentToText(Form());
    EXPECT_NE(text.find("Columns.Items"), std::string::npos) << text;

    TForm copy(nullptr);
    ReadComponentInto(&copy, text);
    auto* read = dynamic_cast<TDBGrid*>(copy.FindComponent("Grid"));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Columns()->Count(), 3);
    EXPECT_EQ(read->Columns()->Items(2).Title, "Ship date");
    EXPECT_EQ(read->ColumnCount(), 3);
    read->SetSelectedIndex(0);
    ASSERT_NE(read->SelectedField(), nullptr);
    EXPECT_EQ(read->SelectedField()->FieldName(), "note");
}

TEST_P(DBGridTest, TheScrollBarMovesARecordOrAPageAndItsThumbGoesToTheEnds)
{
    MakeOrders(100);
    OpenOrders();
    TDBGrid* grid = MakeGrid(Form(), Source());
    const int rows = grid->VisibleRowCount();
    // The points come from the size of the bar: an arrow is as high as the bar is wide, and one
    // pixel of border lies outside. With a width of 16, barX is 400 - 1 - 8 = 391, the arrows'
    // centres are at 9 and 200, and the track is clicked at 200 - 8 - 3 = 189, just above the
    // lower arrow.
    const int barX = grid->Width() - 1 - TVScrollBar::Width / 2;
    const int upArrowY = 1 + TVScrollBar::Width / 2;
    const int downArrowY = grid->Height() - 1 - TVScrollBar::Width / 2;
    const int trackBottomY = downArrowY - TVScrollBar::Width / 2 - 3;
    const int trackMiddleY = grid->Height() / 2;
    struct Step {
        int Y;
        int Record;
    };
    // From record 1, an arrow moves by one record and the track below the thumb by a page. With 10
    // rows the records are 2, 12, 11 and 10.
    const Step steps[] = {
        {downArrowY, 2},
        {trackBottomY, 2 + rows},
        {upArrowY, 1 + rows},
        {upArrowY, rows},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Y);
        Clock().Advance(1000);
        ClickAt(grid, barX, step.Y);
        EXPECT_EQ(CurrentNote(), "n" + std::to_string(step.Record));
    }
    Clock().Advance(1000);
    PressMouse(grid, barX, trackMiddleY);   // the thumb, in the middle between the ends
    // The record follows the thumb while the button is still down, so both ends are checked before
    // the release.
    Application()->MouseMove(grid, barX, grid->Height());
    EXPECT_EQ(CurrentNote(), "n100");
    Application()->MouseMove(grid, barX, 0);
    EXPECT_EQ(CurrentNote(), "n1");
    ReleaseMouse(grid, barX, 0);
    EXPECT_EQ(HighlightedRow(grid), 0);
}

TEST_P(DBGridTest, CtrlDeleteDeletesTheCurrentRecordOnceConfirmed)
{
    MakeOrders(3);
    OpenOrders();
    TDBGrid* grid = MakeGrid(Form(), Source());
    grid->SetFocus();
    PressKey(VK_DOWN);
    const auto answer = [](WORD Key) { return [Key] { Application()->PressKey(Key); }; };
    RunModal(
        [&] {
            PressKey(VK_DELETE, {ssCtrl});
            return mrNone;
        },
        {answer(VK_ESCAPE)});
    EXPECT_EQ(ReadBack("select count(*) from orders"), "3");
    RunModal(
        [&] {
            PressKey(VK_DELETE, {ssCtrl});
            return mrNone;
        },
        {answer(VK_RETURN)});
    EXPECT_EQ(ReadBack("select count(*) from orders where id = 2"), "0");
    // Record 3 moves up into the deleted one's place and becomes current.
    EXPECT_EQ(CurrentNote(), "n3");
    EXPECT_EQ(GetDataLink(grid)->RecordCount(), 2);
}

TEST_P(DBGridTest, AQueryShowsItsRowsAndNoCellOfItCanBeEdited)
{
    MakeOrders(30);
    OpenOrders();
    auto* rows = new TQuery(Form());
    rows->SetDatabaseName(Orders()->DatabaseName());
    rows->SQL()->Add("select note, amount from orders where amount > 100 order by id");
    rows->Open();
    auto* source = new TDataSource(Form());
    source->SetDataSet(rows);
    TDBGrid* grid = MakeGrid(Form(), source);
    grid->SetFocus();
    EXPECT_EQ(grid->ColumnCount(), 2);
    PressKey(VK_END, {ssCtrl});
    EXPECT_EQ(rows->FieldByName("note")->AsString(), "n30");
    EXPECT_EQ(HighlightedRow(grid), grid->VisibleRowCount() - 1);
    // Both ways to begin an edit, F2 and a typed character, are tried; neither opens the editor
    // nor takes the query out of browsing.
    PressKey(VK_F2);
    TypeText("x");
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(rows->State(), dsBrowse);
}

TEST_P(DBGridTest, ASelectedColumnPastTheRightEdgeScrollsIntoView)
{
    MakeOrders(3);
    OpenOrders();
    TDBGrid* grid = MakeGrid(Form(), Source());
    grid->SetWidth(150);
    grid->SetFocus();
    for (int column = 1; column < grid->ColumnCount(); ++column) {
        SCOPED_TRACE(column);
        PressKey(VK_RIGHT);
        const TRect cell = grid->CellRect(column, 0);
        EXPECT_GT(cell.Left, TDBGrid::IndicatorWidth);
        EXPECT_LE(cell.Right, grid->Width() - TVScrollBar::Width);
    }
    // Home selects column 0 and scrolls back; amount is then out of view, either as an empty
    // rectangle or as one that starts past the edge.
    PressKey(VK_HOME);
    EXPECT_EQ(grid->CellRect(0, 0).Left, TDBGrid::BorderWidth + TDBGrid::IndicatorWidth);
    const TRect amount = grid->CellRect(AmountColumn, 0);
    EXPECT_TRUE(amount.IsEmpty() || amount.Left >= grid->Width() - TVScrollBar::Width);
}
