#pragma once
// The sample database of orders that the demo and the orders application
// share: where it is kept and how it is made.
#include <string>

#include "vcl/sysutils/datetime.h"

namespace apps {

// Where the sample orders are kept: $XDG_DATA_HOME/qorv-calendar/orders.db,
// else ~/.local/share/qorv-calendar/orders.db, else orders.db here.
std::string DefaultOrdersDatabase();
// Makes the sample in Database (a SQLite file, created when it is not there,
// or a postgresql:// address) unless it holds a table orders already:
// orders(id, customer, shipdate) with one to three orders on about one day
// in three, from 18 months before Today to 18 months after it. A customer
// must be named: the database refuses an order whose customer is empty.
void MakeSampleOrders(const std::string& Database, vcl::TDateTime Today);

}   // namespace apps
