// The orders application's form as a person uses it, on the sample orders
// in SQLite and in PostgreSQL: orders picked in the grid, ship dates moved
// with the calendar and posted with the navigator, a customer the database
// refuses, the anchors through a resize, the designer opening the form file,
// and another form file run in the same host.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "apps/orders/orders_form.h"
#include "apps/shared/sample_orders.h"
#include "cldr/db/db_full_calendar_light.h"
#include "cldr/db/package_classes.h"
#include "cldr/db/dbq_full_calendar_light.h"
#include "tests/support/form_test.h"
#include "tests/vcl/data/data_fixture.h"
#include "vcl/data/field.h"
#include "vcl/data/table.h"
#include "vcl/dbctrls/db_edit.h"
#include "vcl/dbctrls/db_grid.h"
#include "vcl/dbctrls/db_navigator.h"
#include "vcl/dbctrls/dbctrls_classes.h"
#include "vcl/designer/form_designer.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/file_io.h"
#include "vcl/widgets/label.h"

using namespace vcl;
using cldr::TDBFullCalendarLight;
using cldr::TDBQFullCalendarLight;

namespace {

class TOrdersTest : public TFormTest {
protected:
    void SetUp() override { SetUp(enSQLite); }
    void SetUp(TEngine Engine)
    {
        TFormTest::SetUp();   // today is 15 May 2024
        FDb.Create(Engine, "orders");
        if (IsSkipped())
            return;
        apps::MakeSampleOrders(FDb.Name, Date());
        FOrders = orders::CreateOrdersForm(FDb.Name);
        FOrders->Show();
        ProcessMessages();
        AwaitDatabase();
    }
    // On a server the table opens and the busy days come in the background:
    // the loop runs until both are there.
    void AwaitDatabase()
    {
        ASSERT_TRUE(LoopUntil([this] { return Orders()->Active(); }));
        ProcessMessages();   // the month of the first order is asked
        ASSERT_TRUE(LoopUntil([this] { return !Busy()->Querying(); }));
    }
    void TearDown() override
    {
        FOrders.reset();
        FDb.Drop();
        TFormTest::TearDown();
    }

    template <class T>
    T* Part(const std::string& Name)
    {
        auto* part = dynamic_cast<T*>(FOrders->FindComponent(Name));
        EXPECT_NE(part, nullptr) << Name;
        return part;
    }
    TTable* Orders() { return Part<TTable>("Orders"); }
    TDBGrid* Grid() { return Part<TDBGrid>("OrdersGrid"); }
    TDBNavigator* Navigator() { return Part<TDBNavigator>("Navigator"); }
    TDBFullCalendarLight* Ship() { return Part<TDBFullCalendarLight>("ShipCalendar"); }
    TDBQFullCalendarLight* Busy() { return Part<TDBQFullCalendarLight>("BusyCalendar"); }

    // A click on the first cell of a row of records (1: the top one).
    void ClickRow(int Row)
    {
        const TRect cell = Grid()->CellRect(0, Row - 1);
        Clock().Advance(1000);   // a single click, not the second of a double one
        ClickAt(Grid(), (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    }
    void ClickButton(TNavigateBtn Button)
    {
        const TRect r = Navigator()->ButtonRect(Button);
        ClickAt(Navigator(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // The first column of the first row, read through a connection of its
    // own: what is on disk.
    std::string ReadBack(const std::string& Sql)
    {
        TSession other(nullptr);
        return ScalarText(*other.Connection(FDb.Name), Sql);
    }

    TTestDatabase FDb;
    std::unique_ptr<TForm> FOrders;
};

class OrdersTest : public TOrdersTest, public testing::WithParamInterface<TEngine> {
protected:
    void SetUp() override { TOrdersTest::SetUp(GetParam()); }
};
INSTANTIATE_TEST_SUITE_P(Engines, OrdersTest, testing::Values(enSQLite, enPostgreSQL), EngineName);

// The grid, both calendars and the disk agree as a person moves through the
// orders and moves one: the ship date follows the order picked, the busy
// days are those of its month, and a day moved with the calendar's arrow
// and posted is on disk and lit.
TEST_P(OrdersTest, AShipDateMovedWithTheCalendarAndPostedIsOnDiskAndLit)
{
    ClickRow(3);
    ASSERT_EQ(Orders()->FieldByName("id")->AsInteger(), 3);
    const TDateTime shipped = Orders()->FieldByName("shipdate")->AsDateTime();
    EXPECT_EQ(Ship()->Date(), shipped);
    EXPECT_EQ(DecodeDate(Busy()->Date()).Month, DecodeDate(shipped).Month) << "the busy days of the order's month";

    PressMouse(Ship()->Arrow(1));   // the next day
    ReleaseMouse(Ship()->Arrow(1));
    EXPECT_EQ(Orders()->State(), dsEdit);
    ClickButton(nbPost);
    ProcessMessages();   // the busy calendar asks for its month again
    AwaitDatabase();
    EXPECT_EQ(Orders()->State(), dsBrowse);
    EXPECT_EQ(ReadBack("select shipdate from orders where id = 3"), DateTimeToIso(shipped + 1, ftDate));
    EXPECT_TRUE(Busy()->DateIsInList(shipped + 1)) << "the new day ships an order";
}

// The database refuses an order whose customer was emptied: the post fails
// with the engine's words, the edit stays for the person to mend, and the
// disk keeps the name.
TEST_P(OrdersTest, AnEmptiedCustomerIsRefusedAndTheDiskKeepsTheName)
{
    ClickRow(2);
    const std::string customer = Orders()->FieldByName("customer")->AsString();
    ASSERT_FALSE(customer.empty());
    TypeInto(Part<TDBEdit>("CustomerEdit"), "");
    PressKey(VK_BACK);
    EXPECT_THROW(Navigator()->BtnClick(nbPost), EDatabaseError);
    EXPECT_EQ(Orders()->State(), dsEdit);
    EXPECT_EQ(ReadBack("select customer from orders where id = 2"), customer);
    TypeInto(Part<TDBEdit>("CustomerEdit"), "Ivanova");
    ClickButton(nbPost);
    EXPECT_EQ(ReadBack("select customer from orders where id = 2"), "Ivanova");
}

// Closing the window with an edited order asks "Save changes to the
// order?": each answer, what the window and the edit do, and what is on disk.
TEST_P(OrdersTest, ClosingWithAnEditedOrderAsksAndDoesWhatThePersonAnswers)
{
    struct TCase {
        const char* Answer;     // the dialog's button
        const char* Customer;   // typed into the order
        bool Closed;
        const char* OnDisk;   // "" for the name as it was
    };
    const TCase cases[] = {
        {"Yes", "Novak", true, "Novak"},
        {"No", "Novak", true, ""},
        {"Cancel", "Novak", false, ""},
        {"Yes", "", false, ""},   // refused by the database: the window stays and says why
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Answer) + " with '" + c.Customer + "'");
        if (!FOrders->Visible())
            FOrders->Show();
        ClickRow(2);
        const std::string before = Orders()->FieldByName("customer")->AsString();
        TypeInto(Part<TDBEdit>("CustomerEdit"), c.Customer);
        if (!*c.Customer)
            PressKey(VK_BACK);
        std::string asked, refusal;
        std::vector<std::function<void()>> steps = {[&] {
            asked = dynamic_cast<TLabel*>(Application()->ModalForm()->FindComponent("Message"))->Caption();
            Application()->Click(dynamic_cast<TControl*>(Application()->ModalForm()->FindComponent(c.Answer)), 10, 10);
        }};
        if (!c.Closed && std::string(c.Answer) == "Yes")
            steps.push_back([&] {
                refusal = dynamic_cast<TLabel*>(Application()->ModalForm()->FindComponent("Message"))->Caption();
                Application()->PressKey(VK_RETURN);
            });
        RunModal(
            [&] {
                FOrders->Close();
                return mrNone;
            },
            steps);
        EXPECT_EQ(asked, "Save changes to the order?");
        EXPECT_EQ(FOrders->Visible(), !c.Closed);
        EXPECT_EQ(Orders()->State(), c.Closed ? dsBrowse : dsEdit);
        EXPECT_EQ(ReadBack("select customer from orders where id = 2"), *c.OnDisk ? c.OnDisk : before);
        if (!c.Closed && std::string(c.Answer) == "Yes") {
            EXPECT_FALSE(refusal.empty()) << "the engine's words are shown";
        }
        if (!c.Closed)
            Orders()->Cancel();
    }
    // Nothing edited, or an edit that wrote nothing: the window closes without a question.
    FOrders->Show();
    FOrders->Close();
    EXPECT_FALSE(FOrders->Visible());
    FOrders->Show();
    Orders()->Edit();
    FOrders->Close();
    EXPECT_FALSE(FOrders->Visible());
    EXPECT_EQ(Orders()->State(), dsBrowse);
}

// Grown or shrunk, the form keeps the grid's distances to all four edges,
// the navigator's to the left and top, and the right column's (the
// customer, both calendars) to the right and top; it is never made smaller
// than its Constraints allow, where the right column still clears the grid.
TEST_F(TOrdersTest, TheAnchorsKeepEachControlsDistancesToItsEdges)
{
    struct TEdges {
        int Left, Top, Right, Bottom;
    };
    const auto edges = [&](const std::string& Name) {
        const TRect r = Part<TControl>(Name)->BoundsRect();
        return TEdges{r.Left, r.Top, FOrders->ClientWidth() - r.Right, FOrders->ClientHeight() - r.Bottom};
    };
    const char* rightColumn[] = {"CustomerLabel", "CustomerEdit", "ShipCalendar", "BusyCalendar"};
    std::map<std::string, TEdges> before;
    for (const char* name :
         {"OrdersGrid", "Navigator", "CustomerLabel", "CustomerEdit", "ShipCalendar", "BusyCalendar"})
        before[name] = edges(name);
    struct TCase {
        TSize Asked, Taken;
    };
    const TCase cases[] = {{{1000, 700}, {1000, 700}},
                           {{900, 540}, {900, 540}},
                           {{800, 800}, {800, 800}},
                           {{500, 400}, {640, 540}},
                           {{800, 540}, {800, 540}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Asked.cx << " x " << c.Asked.cy);
        FOrders->SetBounds(FOrders->Left(), FOrders->Top(), c.Asked.cx, c.Asked.cy);
        ProcessMessages();
        EXPECT_EQ(FOrders->Width(), c.Taken.cx);
        EXPECT_EQ(FOrders->Height(), c.Taken.cy);
        const TEdges grid = edges("OrdersGrid"), was = before["OrdersGrid"];
        EXPECT_EQ(std::tie(grid.Left, grid.Top, grid.Right, grid.Bottom),
                  std::tie(was.Left, was.Top, was.Right, was.Bottom));
        EXPECT_EQ(edges("Navigator").Left, before["Navigator"].Left);
        EXPECT_EQ(edges("Navigator").Top, before["Navigator"].Top);
        for (const char* name : rightColumn) {
            EXPECT_EQ(edges(name).Right, before[name].Right) << name;
            EXPECT_EQ(edges(name).Top, before[name].Top) << name;
            EXPECT_GT(edges(name).Left, Part<TControl>("OrdersGrid")->BoundsRect().Right) << name;
        }
    }
}

// The form file is as the designer writes it: opened there and saved
// unchanged, it gives back its own text.
TEST(OrdersFormFile, TheDesignerOpensItAndWritesItBackAsItIs)
{
    cldr::RegisterPackageClasses();
    RegisterDBControlsClasses();
    const std::string path = TestOutputPath("OrdersFormFile.orders.dfm");
    WriteFileText(path, orders::OrdersFormText);
    TFormDesigner designer;
    designer.OpenFile(path);
    const std::string written = designer.FormText();
    EXPECT_EQ(written, orders::OrdersFormText);
    if (written != orders::OrdersFormText)   // beside the other, for a diff
        WriteFileText(TestOutputPath("OrdersFormFile.designer.dfm"), written);
}

// Another form file runs in the same host: its table on the alias opens on
// the database and a calendar bound to it shows the first order's ship
// date. A file that holds no form is refused.
TEST_F(TOrdersTest, AnotherFormFileRunsInTheSameHostAndOneWithoutAFormIsRefused)
{
    const std::string form = TestOutputPath("OrdersHost.form.dfm");
    WriteFileText(form, "object Small: TForm\n"
                        "  object T: TTable\n    DatabaseName = 'QorvOrders'\n    TableName = 'orders'\n  end\n"
                        "  object S: TDataSource\n    DataSet = T\n  end\n"
                        "  object C: TDBFullCalendarLight\n    Width = 200\n    Height = 160\n"
                        "    DataField = 'shipdate'\n    DataSource = S\n  end\n"
                        "end\n");
    const std::unique_ptr<TForm> small = orders::CreateOrdersForm(FDb.Name, form);
    auto* table = dynamic_cast<TTable*>(small->FindComponent("T"));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->Active());
    auto* calendar = dynamic_cast<TDBFullCalendarLight*>(small->FindComponent("C"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->Date(), table->FieldByName("shipdate")->AsDateTime());

    const std::string noForm = TestOutputPath("OrdersHost.table.dfm");
    WriteFileText(noForm, "object T: TTable\n  TableName = 'orders'\nend\n");
    EXPECT_THROW(orders::CreateOrdersForm(FDb.Name, noForm), EReadError);
}

}   // namespace
