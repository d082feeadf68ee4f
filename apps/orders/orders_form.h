#pragma once
// The orders application's form. Everything on it — the grid of orders,
// the navigator, the customer's edit, the calendar on the ship date and the
// calendar that lights the days on which orders ship, and how they follow
// a resize (Anchors) — is in the form file orders.dfm, which the designer
// opens and changes; the program is built with its text. The code here only
// opens the database and binds the events a form file cannot name:
//   the alias QorvOrders (OrdersAlias), which    -> stands for Database; every
//   the form's table names as its DatabaseName      data set of the form is opened,
//                                                   on a server its tables in the
//                                                   background (the form shows at
//                                                   once, the grid fills later)
//   OrdersSource moves to another order, or its  -> BusyCalendar shows that
//   ship date changes                               order's month
//   every calendar                               -> its parts named and its
//                                                   arrows' hints (calendar_parts.h)
//   the window closed with an edited order       -> "Save changes to the order?"
//   (OrdersSource's data set)                       Yes / No / Cancel
// Another form file runs the same way; of the events, those whose
// components it has are bound.
#include <memory>
#include <string>

#include "vcl/controls/form.h"

namespace orders {

constexpr const char* OrdersAlias = "QorvOrders";

// The text of orders.dfm as the program was built with it.
extern const char* const OrdersFormText;

// Reads FormFile (empty: OrdersFormText) and opens its data sets, with
// OrdersAlias standing for Database (a SQLite file or a postgresql://
// address) in the default session. A text that is no
// form raises EReadError; a database that cannot be opened, EDatabaseError
// (on a server, the table's failure comes later, to the application's
// HandleException).
std::unique_ptr<vcl::TForm> CreateOrdersForm(const std::string& Database, const std::string& FormFile = "");

}   // namespace orders
