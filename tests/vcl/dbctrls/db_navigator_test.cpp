// The navigator on real tables, clicked as a person clicks it: which
// buttons are enabled in each state, what each does (read back through a
// second connection), the delete's confirmation, the buttons shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vcl/dbctrls/db_controls_fixture.h"
#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/controls/hint_window.h"
#include "vcl/dbctrls/db_edit.h"
#include "vcl/dbctrls/db_grid.h"
#include "vcl/dbctrls/db_navigator.h"
#include "vcl/widgets/dialogs.h"

using namespace vcl;

namespace {

// Clicks a TDBNavigator over a table the fixture opens and checks which buttons are enabled, what
// the dataset and a second connection hold after a click, and what the navigator asks or hints.
// MakeNavigator gives it 300 by 25 pixels, which the shown buttons divide among them, so Click
// finds a button's centre from ButtonRect. Enabled turns the ten buttons into one string, and the
// tests compare it as the record and the state change. Modal questions are answered by functions
// handed to RunModal.
TDBNavigator* MakeNavigator(TForm* Form, TDataSource* Source)
{
    auto* navigator = new TDBNavigator(Form);
    navigator->SetParent(Form);
    navigator->SetBounds(8, 8, 300, 25);
    navigator->SetDataSource(Source);
    return navigator;
}

// The buttons enabled, in their order: a letter each (f p n l i d e s c r), '.' when disabled.
std::string Enabled(const TDBNavigator& Navigator)
{
    // The button's value is the index, so the letters must stand in TNavigateBtn's order,
    // beginning with nbFirst as 0. "..nlide..r" is thus a first record being browsed: first and
    // prior have nowhere to go, post and cancel have nothing to act on.
    const char letters[] = "fpnlidescr";
    std::string text;
    for (int i = nbFirst; i <= nbRefresh; ++i)
        text += Navigator.ButtonEnabled(static_cast<TNavigateBtn>(i)) ? letters[i] : '.';
    return text;
}

}   // namespace

class DBNavigatorTest : public TDbControlsTest {
protected:
    // The coordinates are the navigator's own. A button not shown has an empty rectangle, and the
    // assertion then ends Click without clicking, while the test itself goes on with a failure
    // recorded.
    void Click(TDBNavigator* Navigator, TNavigateBtn Button)
    {
        Clock().Advance(1000);   // each click a single one
        const TRect r = Navigator->ButtonRect(Button);
        ASSERT_FALSE(r.IsEmpty());
        ClickAt(Navigator, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
};
// Each test below runs once on SQLite and once on PostgreSQL; EngineName supplies the endings of
// the test names.
INSTANTIATE_TEST_SUITE_P(Engines, DBNavigatorTest, testing::Values(enSQLite, enPostgreSQL), EngineName);

TEST_P(DBNavigatorTest, ButtonsAreEnabledByTheDataSetsStateAndDoTheirActions)
{
    MakeOrders(3);
    OpenOrders();
    TDBNavigator* navigator = MakeNavigator(Form(), Source());
    std::vector<std::string> heard;
    navigator->SetBeforeAction(
        [&](TObject*, TNavigateBtn Button) { heard.push_back("before " + std::to_string(Button)); });
    navigator->SetOnNavClick(
        [&](TObject*, TNavigateBtn Button) { heard.push_back("click " + std::to_string(Button)); });
    EXPECT_EQ(Enabled(*navigator), "..nlide..r");
    struct Step {
        TNavigateBtn Button;
        const char* Note;   // the current record's note afterwards
        const char* Enabled;
    };
    // The steps build on one another: from record 1 to 2, 3, 2 and 1 again, where Edit turns edit
    // and refresh off and post and cancel on, and Cancel brings back the string from the start.
    const Step steps[] = {
        {nbNext, "n2", "fpnlide..r"},  {nbLast, "n3", "fp..ide..r"}, {nbPrior, "n2", "fpnlide..r"},
        {nbFirst, "n1", "..nlide..r"}, {nbEdit, "n1", "..nlid.sc."}, {nbCancel, "n1", "..nlide..r"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "button " << step.Button);
        Click(navigator, step.Button);
        EXPECT_EQ(CurrentNote(), step.Note);
        EXPECT_EQ(Enabled(*navigator), step.Enabled);
    }
    EXPECT_EQ(heard.front(), "before 2");
    EXPECT_EQ(heard[1], "click 2");
    Click(navigator, nbFirst);   // disabled: nothing happens, nothing is heard
    // Six steps gave two events each, before and click; the disabled button added none.
    EXPECT_EQ(heard.size(), 12u);
}

TEST_P(DBNavigatorTest, EditPostInsertAndRefreshReachTheDisk)
{
    MakeOrders(3);
    OpenOrders();
    TDBNavigator* navigator = MakeNavigator(Form(), Source());
    Click(navigator, nbEdit);
    Orders()->FieldByName("note")->SetAsString("posted");
    Click(navigator, nbPost);
    EXPECT_EQ(Orders()->State(), dsBrowse);
    EXPECT_EQ(ReadBack("select note from orders where id = 1"), "posted");
    Click(navigator, nbInsert);
    // Places 7 and 8 of the string are post and cancel.
    EXPECT_EQ(Enabled(*navigator).substr(7, 2), "sc");
    Orders()->FieldByName("note")->SetAsString("inserted");
    Click(navigator, nbPost);
    EXPECT_EQ(ReadBack("select count(*) from orders"), "4");
    Click(navigator, nbInsert);
    Click(navigator, nbCancel);
    EXPECT_EQ(ReadBack("select count(*) from orders"), "4");
    // Exec changes record 1 behind the open table, so that record is made current first and
    // Refresh has to read it again.
    Click(navigator, nbFirst);
    Exec("update orders set note = 'by another' where id = 1");
    Click(navigator, nbRefresh);
    EXPECT_EQ(CurrentNote(), "by another");
}

TEST_P(DBNavigatorTest, DeleteAsksFirstAndOnlyOKDeletes)
{
    MakeOrders(3);
    OpenOrders();
    TDBNavigator* navigator = MakeNavigator(Form(), Source());
    std::string asked;
    const auto answer = [&](WORD Key) {
        return [&asked, Key] {
            ASSERT_NE(Application()->ModalForm(), nullptr);
            // The question is read before the key is pressed, because the key closes the form it
            // stands on.
            asked = dynamic_cast<TControl*>(Application()->ModalForm()->FindComponent("Message"))->Caption();
            Application()->PressKey(Key);
        };
    };
    RunModal(
        [&] {
            Click(navigator, nbDelete);
            return mrNone;
        },
        {answer(VK_ESCAPE)});
    EXPECT_EQ(asked, "Delete record?");
    EXPECT_EQ(ReadBack("select count(*) from orders"), "3");
    RunModal(
        [&] {
            Click(navigator, nbDelete);
            return mrNone;
        },
        {answer(VK_RETURN)});
    EXPECT_EQ(ReadBack("select count(*) from orders"), "2");
    EXPECT_EQ(ReadBack("select count(*) from orders where id = 1"), "0");
    EXPECT_EQ(CurrentNote(), "n2");
    navigator->SetConfirmDelete(false);
    Click(navigator, nbDelete);   // no question
    EXPECT_EQ(ReadBack("select count(*) from orders"), "1");
}

TEST_P(DBNavigatorTest, AReadOnlyDataSetEnablesOnlyTheMoves)
{
    MakeOrders(2);
    OpenOrders()->SetReadOnly(true);
    TDBNavigator* navigator = MakeNavigator(Form(), Source());
    EXPECT_EQ(Enabled(*navigator), "..nl.....r");
    Orders()->Close();
    EXPECT_EQ(Enabled(*navigator), "..........");
}

TEST_P(DBNavigatorTest, TheShownButtonsShareTheWidthAndTravelInFormFiles)
{
    MakeOrders(2);
    OpenOrders();
    Form()->SetName("OrdersForm");
    TDBNavigator* navigator = MakeNavigator(Form(), Source());
    navigator->SetName("Navigator");
    navigator->SetVisibleButtons({nbPrior, nbNext, nbPost, nbCancel});
    EXPECT_TRUE(navigator->ButtonRect(nbFirst).IsEmpty());
    // The four shown buttons get 300 / 4 = 75 pixels each: prior from 0 to 75, cancel from 225 to
    // 300.
    EXPECT_EQ(navigator->ButtonRect(nbPrior), (TRect{0, 0, 75, 25}));
    EXPECT_EQ(navigator->ButtonRect(nbCancel), (TRect{225, 0, 300, 25}));
    const std::string text = WriteComponentToText(Form());
    EXPECT_NE(text.find("VisibleButtons = [nbPrior, nbNext, nbPost, nbCancel]"), std::string::npos) << text;
    TForm copy(nullptr);
    ReadComponentInto(&copy, text);
    auto* read = dynamic_cast<TDBNavigator*>(copy.FindComponent("Navigator"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->VisibleButtons(), (TNavButtonSet{nbPrior, nbNext, nbPost, nbCancel}));
    EXPECT_EQ(Enabled(*read), "..nlide..r");   // its table opened as the form was read
}

// Each enabled button names its action in a hint while the navigator's
// ShowHint holds, and none shows while it does not.
TEST_P(DBNavigatorTest, EachButtonsHintNamesItsAction)
{
    MakeOrders(3);
    // The second of three records leaves first, prior, next and last enabled together.
    OpenOrders()->Next();
    TDBNavigator* navigator = MakeNavigator(Form(), Source());
    struct Case {
        TNavigateBtn Button;
        const char* Hint;
        bool Editing;   // the button is enabled only in edit mode
    };
    // The two cases that need edit state come last: Edit turns edit and refresh off, and nothing
    // in the loop leaves that state.
    const Case cases[] = {
        {nbFirst, "First record", false}, {nbPrior, "Prior record", false},   {nbNext, "Next record", false},
        {nbLast, "Last record", false},   {nbInsert, "Insert record", false}, {nbDelete, "Delete record", false},
        {nbEdit, "Edit record", false},   {nbRefresh, "Refresh data", false}, {nbPost, "Post edit", true},
        {nbCancel, "Cancel edit", true},
    };
    // Hints run on the test clock: the pointer must rest for HintPause before the messages are
    // handled, or nothing shows. Moving off the navigator and letting HintHidePause pass makes the
    // next button start with no hint showing.
    const auto hintOver = [&](TNavigateBtn Button) {
        const TRect r = navigator->ButtonRect(Button);
        Application()->MouseMove(navigator, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        Clock().Advance(THintWindow::HintPause);
        ProcessMessages();
        const THintWindow& hint = Application()->Hint();
        const std::string text = hint.Visible() ? hint.Text() : "";
        Application()->MouseMove(Form(), 1, 1);   // off the navigator: the next one shows after the pause
        Clock().Advance(THintWindow::HintHidePause);
        ProcessMessages();
        return text;
    };
    navigator->SetShowHint(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Hint);
        if (c.Editing)
            Orders()->Edit();
        ASSERT_TRUE(navigator->ButtonEnabled(c.Button));
        EXPECT_EQ(hintOver(c.Button), c.Hint);
    }
    navigator->SetShowHint(false);
    // The record is still in edit state, so post is enabled and it is ShowHint alone that keeps
    // the hint away.
    EXPECT_EQ(hintOver(nbPost), "");
}

TEST_P(DBNavigatorTest, PostTakesTheTextsStillBeingTypedInTheGridAndInABoundEdit)
{
    MakeOrders(2);
    OpenOrders();
    TDBNavigator* navigator = MakeNavigator(Form(), Source());
    auto* grid = new TDBGrid(Form());
    grid->SetParent(Form());
    grid->SetBounds(8, 40, 400, 120);
    grid->SetDataSource(Source());
    auto* amount = new TDBEdit(Form());
    amount->SetParent(Form());
    amount->SetBounds(8, 170, 100, 24);
    amount->SetDataSource(Source());
    amount->SetDataField("amount");
    TypeInto(amount, "55");
    grid->SetFocus();
    grid->SetSelectedIndex(2);
    TypeText("typed in the grid");   // the cell's edit is still open
    ASSERT_TRUE(grid->EditorMode());
    // The cell's editor has had no Enter, so Post must first take its text into the field and then
    // write the record; note and amount reach the table in one post.
    Click(navigator, nbPost);
    EXPECT_EQ(Orders()->State(), dsBrowse);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(ReadBack("select note from orders where id = 1"), "typed in the grid");
    EXPECT_EQ(ReadBack("select amount from orders where id = 1"), "55");
}
