// The bound label and check box on real tables: what they show as the
// record moves, and the check box's clicks written into the field (posted
// and read back through a second connection).
#include <gtest/gtest.h>

#include <string>

#include "tests/vcl/dbctrls/db_controls_fixture.h"
#include "vcl/classes/form_writer.h"
#include "vcl/dbctrls/db_check_box.h"
#include "vcl/dbctrls/db_text.h"

using namespace vcl;

// Binds labels and check boxes to fields of the orders table and follows them as the record moves
// or is edited and as the table closes. Both suites go the same way: the table is made and
// altered, then opened, and MakeBound ties a control to the source and a field. Captions and
// states come from the field, and a check box also writes to it: a click puts the dataset in edit
// state and stores the box's value, which Post then saves.
QORV_DB_CONTROLS_SUITE(DBTextTest);
QORV_DB_CONTROLS_SUITE(DBCheckBoxTest);

namespace {

template <class C>
C* MakeBound(TForm* Form, TDataSource* Source, const std::string& Field, int Top)
{
    auto* control = new C(Form);
    control->SetParent(Form);
    control->SetBounds(8, Top, 160, 20);
    control->SetDataSource(Source);
    control->SetDataField(Field);
    return control;
}

}   // namespace

TEST_P(DBTextTest, ShowsTheFieldByItsFormatAndNothingForNullOrNoField)
{
    MakeOrders(3);
    Exec("update orders set amount = null where id = 2");
    OpenOrders();
    Form()->SetName("OrdersForm");
    auto* amount = MakeBound<TDBText>(Form(), Source(), "amount", 8);
    amount->SetName("Amount");
    amount->SetDisplayFormat("0.00 EUR");
    auto* date = MakeBound<TDBText>(Form(), Source(), "shipdate", 30);
    EXPECT_EQ(amount->Caption(), "10.00 EUR");
    EXPECT_EQ(date->Caption(), "12/1/2001");
    Orders()->Next();
    EXPECT_EQ(amount->Caption(), "");
    EXPECT_EQ(date->Caption(), "12/2/2001");
    Orders()->Edit();
    Orders()->FieldByName("amount")->SetAsInteger(5);   // a write shows at once
    EXPECT_EQ(amount->Caption(), "5.00 EUR");
    // The caption is the field's: a form file does not keep it.
    EXPECT_EQ(WriteComponentToText(Form()).find("5.00 EUR"), std::string::npos);
    // An unknown field name gives an empty caption, and so does a closed table.
    amount->SetDataField("nothing");
    EXPECT_EQ(amount->Caption(), "");
    Orders()->Close();
    EXPECT_EQ(date->Caption(), "");
}

TEST_P(DBCheckBoxTest, FollowsABooleanOrATextFieldAndShowsNullGrayedWhenAllowed)
{
    MakeOrders(4);
    Exec("alter table orders add column paid boolean");
    Exec("alter table orders add column state text");
    // SQLite takes the number id % 2 as a boolean, while PostgreSQL wants a comparison. The case
    // has no else, so state is null in record 4.
    Exec(IsSQLite() ? "update orders set paid = id % 2, state = case id when 1 then 'Yes' when 2 then 'no' end"
                    : "update orders set paid = id % 2 = 1, state = case id when 1 then 'Yes' when 2 then 'no' end");
    Exec("update orders set paid = null, state = 'perhaps' where id = 3");
    OpenOrders();
    auto* paid = MakeBound<TDBCheckBox>(Form(), Source(), "paid", 8);
    auto* grayed = MakeBound<TDBCheckBox>(Form(), Source(), "paid", 30);
    grayed->SetAllowGrayed(true);
    grayed->SetDataField("");
    grayed->SetDataField("paid");   // the field again, now with grayed allowed
    auto* state = MakeBound<TDBCheckBox>(Form(), Source(), "state", 52);
    state->SetValueChecked("yes");
    state->SetValueUnchecked("no");
    struct Row {
        TCheckBoxState Paid, Grayed, State;
    };
    // One line a record. 'Yes' matches the value "yes" whatever its case. In record 3 paid is
    // null, which grays only the box that allows it, and 'perhaps' matches neither text and leaves
    // its box unchecked.
    const Row rows[] = {
        {cbChecked, cbChecked, cbChecked},
        {cbUnchecked, cbUnchecked, cbUnchecked},
        {cbUnchecked, cbGrayed, cbUnchecked},   // null; a text that is neither value
        {cbUnchecked, cbUnchecked, cbUnchecked},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(CurrentNote());
        EXPECT_EQ(paid->State(), row.Paid);
        EXPECT_EQ(grayed->State(), row.Grayed);
        EXPECT_EQ(state->State(), row.State);
        Orders()->Next();
    }
}

TEST_P(DBCheckBoxTest, AClickWritesTheFieldAtOnceAndAReadOnlyOneStays)
{
    MakeOrders(2);
    Exec("alter table orders add column paid boolean");
    Exec("alter table orders add column state text");
    OpenOrders();
    auto* paid = MakeBound<TDBCheckBox>(Form(), Source(), "paid", 8);
    auto* state = MakeBound<TDBCheckBox>(Form(), Source(), "state", 30);
    state->SetValueChecked("yes");
    // Both new columns are null, so the boxes start unchecked and the first click checks them.
    ClickAt(paid, 5, 5);
    EXPECT_TRUE(paid->Checked());
    EXPECT_EQ(Orders()->State(), dsEdit);
    EXPECT_TRUE(Orders()->FieldByName("paid")->AsBoolean());
    Clock().Advance(1000);
    ClickAt(state, 5, 5);
    EXPECT_EQ(Orders()->FieldByName("state")->AsString(), "yes");
    Orders()->Post();
    EXPECT_EQ(ReadBack("select count(*) from orders where id = 1 and paid and state = 'yes'"), "1");
    Clock().Advance(1000);
    ClickAt(state, 5, 5);
    Orders()->Post();
    // ValueUnchecked was not set here, so clearing the box stores its default text, False.
    EXPECT_EQ(ReadBack("select state from orders where id = 1"), "False");

    paid->SetReadOnly(true);
    Clock().Advance(1000);
    ClickAt(paid, 5, 5);
    EXPECT_TRUE(paid->Checked());
    EXPECT_EQ(Orders()->State(), dsBrowse);
    // Now the dataset refuses the change instead of the control: state holds False, and the click
    // leaves the box unchecked.
    Orders()->SetReadOnly(true);
    Clock().Advance(1000);
    ClickAt(state, 5, 5);
    EXPECT_FALSE(state->Checked());
}
