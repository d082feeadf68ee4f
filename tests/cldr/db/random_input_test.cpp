// A long run of a person's random input on the field-bound calendar, moving
// from order to order as a list beside it would: whatever the calendar shows
// when the person leaves an order is what a second connection reads from
// disk for it (a date, or null for an emptied one), and no handler raised.
#include <random>
#include <string>
#include <vector>

#include "cldr/db/db_full_calendar_light.h"
#include "tests/cldr/db/db_calendar_fixture.h"
#include "vcl/controls/popup_window.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/sysutils/date_format.h"

using namespace vcl;
using cldr::TDBFullCalendarLight;

// A person who does one random thing at a time to a calendar.
class DBRandomInputTest : public TDbCalendarTest {
protected:
    int Pick(int Count) { return static_cast<int>(FRandom() % static_cast<unsigned>(Count)); }

    // One thing done to the calendar; gives what it was.
    std::string Act(TDBFullCalendarLight& Calendar)
    {
        const std::string texts[] = {"12/1/01", "2/29/24", "31/31/31", "", "1999", "6/15/2030", "7/4"};
        Clock().Advance(600);
        switch (Pick(5)) {
        case 0: {
            const int tag = 1 + Pick(6);
            cldr::TButPanel* arrow = Calendar.Arrow(tag);
            ClickAt(arrow, arrow->Width() / 2, arrow->Height() / 2);
            return "arrow " + std::to_string(tag);
        }
        case 1: {
            const int x = 5 + Pick(Calendar.Calendar()->Width() - 10), y = 20 + Pick(100);
            ClickAt(Calendar.Calendar(), x, y);
            return "grid " + std::to_string(x) + "," + std::to_string(y);
        }
        case 2: {
            const std::string& text = texts[Pick(std::size(texts))];
            TypeInto(Calendar.DateEdit(), text);
            const bool enter = Pick(2);
            if (enter)
                PressKey(VK_RETURN);
            return "date '" + text + (enter ? "' Enter" : "'");
        }
        case 3: {
            const std::string years[] = {"1999", "2031", "", "20275"};
            const std::string& year = years[Pick(std::size(years))];
            TypeInto(Calendar.YearSpin(), year);
            return "year '" + year + "'";
        }
        default:
            ClickAt(Calendar.Calendar(), 5, 30);
            PressKey(Pick(2) ? VK_NEXT : VK_END);
            return "grid keys";
        }
    }

private:
    std::mt19937 FRandom{20270103};
};

QORV_DB_CALENDAR_ENGINES(DBRandomInputTest);

TEST_P(DBRandomInputTest, WhatTheCalendarShowsWhenAnOrderIsLeftIsOnDisk)
{
    MakeOrders({"2001-12-17", "", "2024-02-29", "2001-03-15", "", "2030-06-01"});
    OpenOrders();
    auto* calendar = MakeCalendar<TDBFullCalendarLight>();
    auto* list = new TEdit(Form());   // stands for the list the person picks orders from
    list->SetParent(Form());
    list->SetBounds(260, 8, 100, 24);
    Application()->SetOnException([](TObject*, const std::exception& E) { ADD_FAILURE() << "raised: " << E.what(); });
    std::vector<std::string> steps;
    for (int step = 0; step < 150; ++step) {
        steps.push_back(Act(*calendar));
        if (steps.size() > 8)
            steps.erase(steps.begin());
        ClickAt(list, 5, 5);   // the focus leaves the calendar for the list
        ProcessMessages();
        const int id = static_cast<int>(Orders()->FieldByName("id")->AsInteger());
        const std::string shown = calendar->DateEmpty() ? "<null>" : FormatDateTime("yyyy-mm-dd", calendar->Date());
        const int by = Pick(2) ? 1 : -1;
        Orders()->MoveBy(Orders()->RecNo() + by < 1 || Orders()->RecNo() + by > 6 ? -by : by);
        ProcessMessages();
        SCOPED_TRACE(testing::Message() << "step " << step << ", order " << id
                                        << ", the last steps: " << testing::PrintToString(steps));
        ASSERT_EQ(ReadBack("select shipdate from orders where id = " + std::to_string(id)), shown);
        const TField* field = Orders()->FieldByName("shipdate");
        ASSERT_EQ(calendar->DateEmpty(), field->IsNull());
        if (!field->IsNull()) {
            ASSERT_EQ(calendar->Date(), field->AsDateTime());
        }
    }
}
