#pragma once
// The demo's gallery: the package's calendars on one form, as a person
// would put them there, and a log of what they report.
#include <memory>
#include <string>

#include "vcl/controls/form.h"
#include "vcl/sysutils/datetime.h"

namespace demo {

// The gallery form, showing Today with five days of its month lighted in
// every calendar. Its children, by name:
//   Calendar        the large self-fitting calendar (TFullCalendarLight)
//   MediumCalendar  the same at a middle size
//   SmallCalendar   the same at a small size
//   Grid            the lighted month grid alone (TCalendarLighted)
//   Log             the memo that lists what happened (newest line in view,
//                   the newest 200 lines kept)
//   OrdersCalendar  a query-highlighted calendar lighting the days on which
//                   orders ship (TDBQFullCalendarLight on the table Orders)
//   ShipCalendar    a field-bound calendar showing the ship date of the
//                   order chosen in OrderList (TDBFullCalendarLight)
//   OrderList       the orders, one a line; the arrow keys step through them
//   Orders, OrdersSource  the table of orders and its data source
//   CalendarMenu    the calendars' right-click menu: Today (the calendar goes
//                   back to Today), Show hints (the arrows' hints on or off)
//   OpenOrders      the button that opens the orders application's form on
//                   the same orders, in a window of its own; closing the
//                   gallery closes that window first (which asks about an
//                   edited order), and the gallery stays while it stays
// The orders live in OrdersDatabase, a SQLite file or a postgresql://
// address, given sample orders around Today when it holds none yet (apps::DefaultOrdersDatabase()
// when none is given, apps/shared/sample_orders.h).
// On a server, OrdersCalendar asks its months in the background (qmBackground).
// Inside each calendar its parts are named too, reached as "Calendar.DateEdit":
//   DateEdit, MonthGrid, MonthCombo, YearSpin,
//   PrevDay, NextDay, PrevMonth, NextMonth, PrevYear, NextYear
std::unique_ptr<vcl::TForm> CreateGalleryForm(vcl::TDateTime Today, const std::string& OrdersDatabase = "");

// The child at Path ("Log", "Calendar.NextMonth"), nullptr when there is none.
vcl::TComponent* GalleryChild(const vcl::TForm& Gallery, const std::string& Path);

}   // namespace demo
