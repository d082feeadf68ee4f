// Orders on PostgreSQL: the table of orders shared by many users, the
// query-highlighted calendar that lights the days on which an order ships,
// and the field-bound calendar on the current order's ship date. The form is
// drawn to a PNG.
//
//   postgresql_orders ADDRESS [PICTURE]
//
// ADDRESS is a libpq address that starts postgresql:// (or postgres://),
// e.g. "postgresql://clerk@db.example:5432/orders?connect_timeout=5"; any
// other text names a SQLite file. Keep a password in
// ~/.pgpass rather than in the address: a form file stores the address as it
// stands (messages show a password of an address as ***). The alias
// "orders" names the address, so the data sets below need not repeat it.
#include <iostream>
#include <memory>
#include <string>

#include "cldr/cldr.h"

namespace {

// A table of this example's own, filled anew on every run: four orders in
// May 2024, two on the same day. PostgreSQL keeps them as real dates.
void MakeOrders()
{
    vcl::TQuery make(nullptr);
    make.SetDatabaseName("orders");
    for (const char* statement : {"create table if not exists example_orders "
                                  "(id serial primary key, customer text, shipdate date)",
                                  "delete from example_orders"}) {
        make.SQL()->SetText(statement);
        make.ExecSQL();
    }
    make.SQL()->SetText("insert into example_orders (customer, shipdate) values (:customer, :shipdate)");
    const char* customers[] = {"Abel", "Brandt", "Chen", "Dumont"};
    int next = 0;
    for (int day : {6, 14, 14, 27}) {
        make.ParamByName("customer")->SetAsString(customers[next++]);
        make.ParamByName("shipdate")->SetAsDate(vcl::EncodeDate(2024, 5, day));
        make.ExecSQL();
    }
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: postgresql_orders ADDRESS [PICTURE]\n";
        return 2;
    }
    const std::string picturePath = argc > 2 ? argv[2] : "postgresql_orders.png";
    vcl::Session().AddAlias("orders", argv[1]);
    try {
        MakeOrders();
    } catch (const vcl::EDatabaseError& e) {   // no server, a refused login, a missing database
        std::cerr << "postgresql_orders: " << e.Message() << "\n";
        return 1;
    }

    auto form = std::make_unique<vcl::TForm>(nullptr);
    form->SetBounds(0, 0, 420, 250);
    auto* orders = new vcl::TTable(form.get());   // owned: freed with the form
    orders->SetDatabaseName("orders");
    orders->SetTableName("example_orders");
    orders->Open();
    auto* source = new vcl::TDataSource(form.get());
    source->SetDataSet(orders);

    auto* busyDays = new cldr::TDBQFullCalendarLight(form.get());
    busyDays->SetParent(form.get());
    busyDays->SetBounds(8, 8, 100, 230);
    busyDays->SetLookUpTable(orders);
    busyDays->SetLookUpField("shipdate");
    busyDays->SetDate(vcl::EncodeDate(2024, 5, 1));
    // Writes of other programs show within a second: the database's data
    // version is looked at that often, and a new one asks the month again.
    busyDays->SetAutoRefresh(1000);

    auto* shipDate = new cldr::TDBFullCalendarLight(form.get());
    shipDate->SetParent(form.get());
    shipDate->SetBounds(busyDays->Left() + busyDays->Width() + 8, 8, 100, 230);
    shipDate->SetDataSource(source);
    shipDate->SetDataField("shipdate");
    form->SetClientWidth(shipDate->Left() + shipDate->Width() + 8);

    form->Show();
    vcl::Application()->ProcessMessages();   // asks May, paints the form
    std::cout << "May 2024: " << busyDays->CountDate() << " days with orders; order "
              << orders->FieldByName("id")->AsString() << " ships "
              << vcl::FormatDateTime("yyyy-mm-dd", shipDate->Date()) << "\n";
    form->SaveToFile(picturePath);
    std::cout << "wrote " << picturePath << "\n";
    return 0;
}
