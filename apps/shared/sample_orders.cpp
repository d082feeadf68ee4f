/*
 * Chooses the path of the sample database and fills a database that has no orders table. The same
 * Today gives the same rows, since each day's count is computed from its serial number and the
 * customers are taken in turn.
 */
#include "apps/shared/sample_orders.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "vcl/data/field.h"
#include "vcl/data/session.h"
#include "vcl/data/sql_text.h"

namespace apps {

namespace {

// About one day in three has orders, one to three of them.
int OrdersOnDay(int Serial)
{
    // The product wraps modulo 2^32, which scatters neighbouring days but is repeatable. Serial
    // 45000 gives 2273775944: shifted by 16 it is 34695, divisible by 3, so the day has orders;
    // shifted by 8 it leaves remainder 2, so three of them.
    const unsigned mixed = static_cast<unsigned>(Serial) * 2654435761u;
    return (mixed >> 16) % 3 == 0 ? 1 + static_cast<int>((mixed >> 8) % 3) : 0;
}

}   // namespace

std::string DefaultOrdersDatabase()
{
    namespace fs = std::filesystem;
    fs::path folder;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        folder = fs::path(data) / "qorv-calendar";
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = fs::path(home) / ".local" / "share" / "qorv-calendar";
    std::error_code failed;
    // When the folder cannot be made, the result is the current directory's orders.db; HOME is not
    // tried after XDG_DATA_HOME.
    if (!folder.empty() && (fs::create_directories(folder, failed), !failed))
        return (folder / "orders.db").string();
    return "orders.db";
}

void MakeSampleOrders(const std::string& Database, vcl::TDateTime Today)
{
    using namespace vcl;
    TSession maker(nullptr);   // the default session never creates a file; this one is asked to
    maker.SetMissingFile(mfCreate);
    const auto connection = maker.Connection(Database);
    if (connection->DescribeTable("orders"))
        return;
    const bool server = connection->Engine() == enPostgreSQL;
    // The inserts leave out id, so the column must number rows itself on either engine.
    connection->Execute(std::string("create table orders (id ") + (server ? "serial" : "integer") +
                        " primary key, customer text not null check (customer <> ''), shipdate date)");
    const char* customers[] = {"Abel", "Brandt", "Chen", "Dumont", "Eriksen", "Fabre", "Gallo", "Haas"};
    const int today = static_cast<int>(std::floor(Today));
    const std::string insert = "insert into orders (customer, shipdate) values (" +
                               SqlPlaceholder(connection->Engine(), 1) + ", " +
                               SqlPlaceholder(connection->Engine(), 2) + ")";
    // One transaction for all the inserts spares a commit per row.
    connection->Execute("begin");
    int made = 0;
    for (int serial = today - 548; serial <= today + 548; ++serial) {
        for (int i = 0; i < OrdersOnDay(serial); ++i)
            connection->Execute(insert, {std::string(customers[made++ % 8]), DateTimeToIso(serial, ftDate)});
    }
    connection->Execute("commit");
}

}   // namespace apps
