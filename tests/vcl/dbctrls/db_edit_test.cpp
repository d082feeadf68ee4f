// The bound edit on real tables: the field's text by its display and edit
// formats, typing that puts the data set into edit mode and a leave that
// writes the field (posted and read back through a second connection),
// Escape, read-only edits, refused texts; and the number patterns.
#include <gtest/gtest.h>

#include <string>

#include "tests/vcl/dbctrls/db_controls_fixture.h"
#include "vcl/dbctrls/db_edit.h"
#include "vcl/dbctrls/field_format.h"
#include "vcl/widgets/edit.h"

using namespace vcl;

QORV_DB_CONTROLS_SUITE(DBEditTest);

namespace {

// The form owns the edit, so callers keep a plain pointer. A test with several edits passes a
// different Top for each, such as 8, 40 and 72, to keep them from overlapping.
TDBEdit* MakeEdit(TForm* Form, TDataSource* Source, const std::string& Field, int Top = 8)
{
    auto* edit = new TDBEdit(Form);
    edit->SetParent(Form);
    edit->SetBounds(8, Top, 160, 24);
    edit->SetDataSource(Source);
    edit->SetDataField(Field);
    return edit;
}

// Another control to move the focus to, after the bound edits in tab order.
TEdit* MakeOther(TForm* Form)
{
    auto* other = new TEdit(Form);
    other->SetParent(Form);
    other->SetBounds(8, 200, 160, 24);
    return other;
}

}   // namespace

// A plain TEST, as formatting needs neither a form nor a database and would give the same result
// for both engines.
TEST(FieldFormat, NumberPatternsPlaceDigitsSeparatorsAndText)
{
    struct Case {
        double Value;
        const char* Pattern;
        const char* Text;
    };
    // A "0" forces a digit and a "#" shows one only where needed: 7 by "000" gives 007, while 0.5
    // by "#.##" drops the leading zero. Halves round away from zero, so 1234.5 by "0" gives 1235.
    // A negative value that rounds to zero loses its sign, as -0.001 does by "0.00".
    const Case cases[] = {
        {1234.5, "#,##0.00", "1,234.50"},
        {1234.5, "0", "1235"},
        {0.5, "#.##", ".5"},
        {0.5, "0.00", "0.50"},
        {7, "000", "007"},
        {-1234567.891, "#,##0.0", "-1,234,567.9"},
        {-0.001, "0.00", "0.00"},
        {12.5, "#,##0.00 EUR", "12.50 EUR"},
        {3, "No. 0", "No. 3"},
        {1e6, "#,###", "1,000,000"},
        {0, "#", "0"},
        {2.25, "0.0#", "2.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pattern);
        EXPECT_EQ(FormatNumber(c.Value, c.Pattern), c.Text);
    }
}

TEST_P(DBEditTest, ShowsTheFieldByItsDisplayFormatAndByItsEditFormatWhileFocused)
{
    MakeOrders(3);
    // Both updates come before OpenOrders, so the table already reads the changed amounts when it
    // opens.
    Exec("update orders set amount = 1234567 where id = 1");
    Exec("update orders set amount = null where id = 2");
    OpenOrders();
    TDBEdit* amount = MakeEdit(Form(), Source(), "amount");
    amount->SetDisplayFormat("#,##0.00");
    TDBEdit* date = MakeEdit(Form(), Source(), "shipdate", 40);
    date->SetDisplayFormat("dd.mm.yyyy");
    date->SetEditFormat("yyyy-mm-dd");
    TDBEdit* note = MakeEdit(Form(), Source(), "note", 72);
    EXPECT_EQ(amount->Text(), "1,234,567.00");
    EXPECT_EQ(date->Text(), "01.12.2001");
    EXPECT_EQ(note->Text(), "n1");
    date->SetFocus();
    EXPECT_EQ(date->Text(), "2001-12-01");
    EXPECT_EQ(date->SelLength(), 10);   // focused by code: all selected
    amount->SetFocus();
    // With no edit format set, the focused edit falls back to the field's plain text, without
    // separators or decimals.
    EXPECT_EQ(amount->Text(), "1234567");
    EXPECT_EQ(date->Text(), "01.12.2001");
    Orders()->Next();   // a null shows as an empty edit
    EXPECT_EQ(amount->Text(), "");
    Orders()->Next();
    // Row 3 keeps its amount of 10 * 3. The edit still has the focus, so it shows 30 and not
    // 30.00.
    EXPECT_EQ(amount->Text(), "30");
    Orders()->Close();
    EXPECT_EQ(amount->Text(), "");
}

TEST_P(DBEditTest, TypingEntersEditModeAndLeavingWritesTheFieldThatAMovePosts)
{
    MakeOrders(3);
    OpenOrders();
    TDBEdit* note = MakeEdit(Form(), Source(), "note");
    TDBEdit* date = MakeEdit(Form(), Source(), "shipdate", 40);
    date->SetEditFormat("yyyy-mm-dd");
    MakeOther(Form());
    TypeInto(note, "typed");
    EXPECT_EQ(Orders()->State(), dsEdit);
    EXPECT_EQ(CurrentNote(), "n1");   // written when the focus leaves
    PressKey(VK_TAB);
    EXPECT_EQ(CurrentNote(), "typed");
    TypeInto(date, "2002-02-03");
    PressKey(VK_TAB);
    EXPECT_EQ(Orders()->FieldByName("shipdate")->AsDateTime(), EncodeDate(2002, 2, 3));
    // The edit format applies only while the edit is focused, and the Tab has just taken the focus
    // away.
    EXPECT_EQ(date->Text(), "2/3/2002");   // no display format: the field's own text
    // Both fields are written to the record but not posted, so a second connection still finds the
    // old note.
    EXPECT_EQ(ReadBack("select note from orders where id = 1"), "n1");
    // Moving off the record posts the pending edit, and both columns reach the database together.
    Orders()->Next();
    EXPECT_EQ(ReadBack("select note from orders where id = 1"), "typed");
    EXPECT_EQ(ReadBack("select count(*) from orders where id = 1 and shipdate = '2002-02-03'"), "1");
    EXPECT_EQ(note->Text(), "n2");
}

TEST_P(DBEditTest, EscapeShowsTheFieldAgainAndLeavingThenWritesNothing)
{
    MakeOrders(2);
    OpenOrders();
    TDBEdit* note = MakeEdit(Form(), Source(), "note");
    MakeOther(Form());
    TypeInto(note, "given up");
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note->Text(), "n1");
    // Escape also selects the restored text again, here the two characters of n1.
    EXPECT_EQ(note->SelLength(), 2);
    PressKey(VK_TAB);
    // Had the Tab still written the abandoned text into the field, this post would carry it to the
    // database and the read below would find it.
    Orders()->Post();
    EXPECT_EQ(ReadBack("select note from orders where id = 1"), "n1");
}

TEST_P(DBEditTest, AnEditThatCannotWriteSwallowsTheKeys)
{
    MakeOrders(2);
    OpenOrders();
    TDBEdit* readOnly = MakeEdit(Form(), Source(), "note");
    readOnly->SetReadOnly(true);
    TypeInto(readOnly, "x");
    EXPECT_EQ(readOnly->Text(), "n1");
    EXPECT_EQ(Orders()->State(), dsBrowse);
    // The first edit was refused by its own read-only flag. The next one is left writable, so only
    // the data set can turn its keys down.
    Orders()->SetReadOnly(true);   // the data set's own refusal
    TDBEdit* note = MakeEdit(Form(), Source(), "note", 40);
    TypeInto(note, "y");
    // Delete arrives as a key press and not as a character, so it has to be refused separately
    // from typed text.
    PressKey(VK_DELETE);
    EXPECT_EQ(note->Text(), "n1");
    EXPECT_EQ(Orders()->State(), dsBrowse);
}

TEST_P(DBEditTest, ATextTheFieldRefusesKeepsTheFocusAndAnEmptiedNumberStoresNull)
{
    MakeOrders(2);
    OpenOrders();
    TDBEdit* amount = MakeEdit(Form(), Source(), "amount");
    TEdit* other = MakeOther(Form());
    std::string error;
    // The refusal is raised while the Tab is being handled and ends up in this handler, not in the
    // test body, so the test looks at the stored message.
    Application()->SetOnException([&](TObject*, const std::exception& E) { error = E.what(); });
    TypeInto(amount, "ten");
    PressKey(VK_TAB);
    EXPECT_NE(error, "");
    // A refused text must not be lost: the focus stays on the edit with the text as typed, ready
    // to be corrected.
    EXPECT_TRUE(amount->Focused());
    EXPECT_FALSE(other->Focused());
    EXPECT_EQ(amount->Text(), "ten");
    // Typing an empty string adds no characters; the Backspace does the emptying. One press clears
    // all of "ten" only because the whole text is selected by then.
    TypeInto(amount, "");
    PressKey(VK_BACK);
    PressKey(VK_TAB);
    EXPECT_TRUE(other->Focused());
    Orders()->Post();
    EXPECT_EQ(ReadBack("select amount from orders where id = 1"), "<null>");
    // The handler holds a reference to the local error string, so it has to be removed before the
    // test returns.
    Application()->SetOnException(nullptr);
}
