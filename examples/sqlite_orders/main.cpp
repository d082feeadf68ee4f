// Orders on SQLite: a table of orders with a ship date, the query-highlighted
// calendar that lights every day of the shown month on which an order ships,
// and the field-bound calendar that shows and moves the current order's ship
// date. The form is drawn to a PNG.
//
//   sqlite_orders [DATABASE [PICTURE]]   (orders.db, sqlite_orders.png)
//
// The database is made on the first run. SQLite keeps dates as ISO-8601 text
// ("2024-05-03"); a date field reads that text and writes it back.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "cldr/cldr.h"

namespace {

// Makes the table, with one order shipping on each of the given days of May
// 2024. The default session refuses a path with no file behind it, so that a
// mistyped path never becomes a new empty database; asked to, it creates it.
void MakeOrders(const std::string& Path)
{
    vcl::Session().SetMissingFile(vcl::mfCreate);
    vcl::TQuery make(nullptr);
    make.SetDatabaseName(Path);
    make.SQL()->SetText("create table orders (id integer primary key, customer text, shipdate date)");
    make.ExecSQL();
    make.SQL()->SetText("insert into orders (customer, shipdate) values (:customer, :shipdate)");
    const char* customers[] = {"Abel", "Brandt", "Chen", "Dumont"};
    int next = 0;
    for (int day : {3, 11, 11, 24}) {
        make.ParamByName("customer")->SetAsString(customers[next++]);
        make.ParamByName("shipdate")->SetAsDate(vcl::EncodeDate(2024, 5, day));
        make.ExecSQL();
    }
    vcl::Session().SetMissingFile(vcl::mfRefuse);
}

}   // namespace

int main(int argc, char** argv)
{
    const std::string databasePath = argc > 1 ? argv[1] : "orders.db";
    const std::string picturePath = argc > 2 ? argv[2] : "sqlite_orders.png";
    if (!std::filesystem::exists(databasePath))
        MakeOrders(databasePath);

    auto form = std::make_unique<vcl::TForm>(nullptr);
    form->SetBounds(0, 0, 420, 250);
    auto* orders = new vcl::TTable(form.get());   // owned: freed with the form
    orders->SetDatabaseName(databasePath);
    orders->SetTableName("orders");
    orders->Open();
    auto* source = new vcl::TDataSource(form.get());
    source->SetDataSet(orders);

    // Lights the ship days; asks the table once per month shown.
    auto* busyDays = new cldr::TDBQFullCalendarLight(form.get());
    busyDays->SetParent(form.get());
    busyDays->SetBounds(8, 8, 100, 230);
    busyDays->SetLookUpTable(orders);
    busyDays->SetLookUpField("shipdate");
    busyDays->SetDate(vcl::EncodeDate(2024, 5, 1));

    // Shows the current order's ship date; moving it writes the field.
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
