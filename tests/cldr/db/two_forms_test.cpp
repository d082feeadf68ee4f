// The field-bound calendar on two forms, bound to the same row through two
// sessions, as two people would see it: the one who posts second is told
// that the record changed, and neither date is lost without a word.
#include <memory>
#include <string>

#include "cldr/db/db_full_calendar_light.h"
#include "tests/cldr/db/db_calendar_fixture.h"
#include "vcl/controls/form.h"
#include "vcl/sysutils/exceptions.h"

using namespace vcl;
using cldr::TDBFullCalendarLight;

QORV_DB_CALENDAR_SUITE(TwoFormsTest);

TEST_P(TwoFormsTest, TheSecondPostOfAMovedDateFailsAndKeepsBothDates)
{
    MakeOrders({"2001-12-17"});
    OpenOrders();
    auto* first = MakeCalendar<TDBFullCalendarLight>();

    TSession session(nullptr);
    session.SetSessionName("SecondPerson");
    auto otherForm = std::make_unique<TForm>(nullptr);
    otherForm->SetBounds(0, 0, 420, 320);
    otherForm->Show();
    auto* otherOrders = new TTable(otherForm.get());
    otherOrders->SetName("orders");
    otherOrders->SetDatabaseName(Database());
    otherOrders->SetSessionName("SecondPerson");
    otherOrders->SetTableName("orders");
    otherOrders->Open();
    auto* otherSource = new TDataSource(otherForm.get());
    otherSource->SetDataSet(otherOrders);
    auto* second = new TDBFullCalendarLight(otherForm.get());
    second->SetParent(otherForm.get());
    second->SetBounds(8, 8, 240, 240);
    second->SetDataSource(otherSource);
    second->SetDataField("shipdate");
    ProcessMessages();
    ASSERT_EQ(second->Date(), EncodeDate(2001, 12, 17));

    ClickDay(first, 20);
    Orders()->Post();
    ClickDay(second, 24);
    try {
        otherOrders->Post();
        FAIL() << "the second post overwrote the first one's date";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("the record was changed by another user"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadBack("select shipdate from orders"), "2001-12-20");   // the first date, on disk
    EXPECT_EQ(otherOrders->State(), dsEdit);                            // the second, still shown
    EXPECT_EQ(second->Date(), EncodeDate(2001, 12, 24));
    EXPECT_EQ(otherOrders->FieldByName("shipdate")->AsDateTime(), EncodeDate(2001, 12, 24));

    otherOrders->Cancel();   // given up: the second form shows the date now on disk
    EXPECT_EQ(second->Date(), EncodeDate(2001, 12, 20));
}
