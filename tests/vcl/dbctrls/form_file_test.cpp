// A form of every data-aware control, as a form file keeps it: written,
// read into a new form, and working there on its own table and source.
#include <gtest/gtest.h>

#include <string>

#include "tests/vcl/dbctrls/db_controls_fixture.h"
#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/dbctrls/db_check_box.h"
#include "vcl/dbctrls/db_edit.h"
#include "vcl/dbctrls/db_grid.h"
#include "vcl/dbctrls/db_navigator.h"
#include "vcl/dbctrls/db_text.h"

using namespace vcl;

// Puts the data-aware controls on one form, writes the form as text, reads it into a second form
// and writes that again. Place builds and binds a control, and Find gets its counterpart from the
// copy by name. The copy works on a table and source of its own, so its controls show data only if
// the bindings and the open table came through the text.
QORV_DB_CONTROLS_SUITE(DBFormFileTest);

namespace {

template <class C>
C* Place(TForm* Form, const std::string& Name, TDataSource* Source, const TRect& Bounds)
{
    auto* control = new C(Form);
    control->SetName(Name);
    control->SetParent(Form);
    control->SetBoundsRect(Bounds);
    control->SetDataSource(Source);
    return control;
}

// An absent component and one of another class both give null and a recorded failure with the
// name; the test goes on, so the table and the grid are checked before use.
template <class C>
C* Find(TComponent* Root, const std::string& Name)
{
    auto* control = dynamic_cast<C*>(Root->FindComponent(Name));
    EXPECT_NE(control, nullptr) << Name;
    return control;
}

}   // namespace

TEST_P(DBFormFileTest, EveryControlIsWrittenAndReadBackBoundToItsSource)
{
    MakeOrders(5);
    Exec("alter table orders add column paid boolean");
    Exec(IsSQLite() ? "update orders set paid = 1 where id = 1" : "update orders set paid = true where id = 1");
    OpenOrders();
    Form()->SetName("OrdersForm");
    auto* grid = Place<TDBGrid>(Form(), "Grid", Source(), {8, 8, 400, 120});
    grid->Columns()->Add({"note", "Note", 100});
    grid->Columns()->Add({"amount", "", 0});
    auto* navigator = Place<TDBNavigator>(Form(), "Navigator", Source(), {8, 132, 240, 25});
    navigator->SetVisibleButtons({nbFirst, nbPrior, nbNext, nbLast, nbPost, nbCancel});
    // Differs from the value a new navigator has, so reading it back shows that it was written.
    navigator->SetConfirmDelete(false);
    auto* edit = Place<TDBEdit>(Form(), "Amount", Source(), {8, 164, 100, 24});
    edit->SetDataField("amount");
    edit->SetDisplayFormat("0.00");
    auto* text = Place<TDBText>(Form(), "Note", Source(), {120, 164, 100, 20});
    text->SetDataField("note");
    auto* box = Place<TDBCheckBox>(Form(), "Paid", Source(), {8, 196, 100, 20});
    box->SetDataField("paid");
    box->SetCaption("Paid");
    const std::string written = WriteComponentToText(Form());
    for (const char* absent : {"Checked", "'n1'", "'10.00'"})   // values of the record, not of the form
        EXPECT_EQ(written.find(absent), std::string::npos) << absent << "\n" << written;

    TForm copy(nullptr);
    ReadComponentInto(&copy, written);
    // Nothing may be lost, added or reordered on the way: the second writing must give the same
    // text.
    EXPECT_EQ(WriteComponentToText(&copy), written);
    auto* table = Find<TTable>(&copy, "Orders");
    ASSERT_TRUE(table && table->Active());
    auto* readGrid = Find<TDBGrid>(&copy, "Grid");
    ASSERT_NE(readGrid, nullptr);
    EXPECT_EQ(readGrid->ColumnCount(), 2);
    EXPECT_EQ(readGrid->SelectedField()->FieldName(), "note");
    EXPECT_EQ(Find<TDBEdit>(&copy, "Amount")->Text(), "10.00");
    EXPECT_EQ(Find<TDBText>(&copy, "Note")->Caption(), "n1");
    EXPECT_TRUE(Find<TDBCheckBox>(&copy, "Paid")->Checked());
    auto* readNavigator = Find<TDBNavigator>(&copy, "Navigator");
    EXPECT_FALSE(readNavigator->ConfirmDelete());
    // Moves the copy's table to record 5, whose paid is null because the update touched record 1
    // alone, hence the unchecked box.
    readNavigator->BtnClick(nbLast);
    EXPECT_EQ(Find<TDBText>(&copy, "Note")->Caption(), "n5");
    EXPECT_FALSE(Find<TDBCheckBox>(&copy, "Paid")->Checked());
}
