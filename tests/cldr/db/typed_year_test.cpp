// A year typed into a bound calendar's spin edit, outside the range the
// spin edit offered, is the year written into the field and posted to disk
// when the person goes on to the next record.
#include <functional>
#include <string>

#include "cldr/db/db_full_calendar_light.h"
#include "cldr/db/dbq_full_calendar_light.h"
#include "tests/cldr/db/db_calendar_fixture.h"
#include "vcl/sysutils/date_format.h"
#include "vcl/widgets/edit.h"

using namespace vcl;

namespace {

QORV_DB_CALENDAR_SUITE(TypedYearTest);

}   // namespace

TEST_P(TypedYearTest, ReachesDiskFromBothBoundCalendars)
{
    struct Case {
        const char* Name;
        std::function<cldr::TFullCalendarAncestor*()> Make;
    };
    const Case cases[] = {
        {"TDBFullCalendarLight", [this] { return MakeCalendar<cldr::TDBFullCalendarLight>(); }},
        {"TDBQFullCalendarLight", [this] { return MakeCalendar<cldr::TDBQFullCalendarLight>(); }},
    };
    auto* elsewhere = new TEdit(Form());
    elsewhere->SetParent(Form());
    elsewhere->SetBounds(300, 8, 100, 24);
    MakeOrders({"2021-01-20", "2021-02-10"});
    OpenOrders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Exec("update orders set shipdate = " + std::string(IsSQLite() ? "'2021-01-20'" : "date '2021-01-20'") +
             " where id = 1");
        Orders()->Close();
        Orders()->Open();
        cldr::TFullCalendarAncestor* calendar = c.Make();
        ASSERT_EQ(calendar->Date(), EncodeDate(2021, 1, 20));
        ASSERT_LT(1999, calendar->YearSpin()->MinValue());   // outside what the spin edit offered
        TypeInto(calendar->YearSpin(), "1999");
        Clock().Advance(1000);
        ClickAt(elsewhere, 5, 5);
        ProcessMessages();
        EXPECT_EQ(calendar->Date(), EncodeDate(1999, 1, 20));
        EXPECT_EQ(calendar->YearSpin()->Text(), "1999");
        Orders()->Next();   // the next order: the typed one is posted
        ProcessMessages();
        EXPECT_EQ(ReadBack("select shipdate from orders where id = 1"), "1999-01-20");
        EXPECT_EQ(ReadBack("select shipdate from orders where id = 2"), "2021-02-10");
        delete calendar;
    }
}
