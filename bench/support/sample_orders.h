#pragma once
// The benchmarks' sample database: ORDERS(id, shipdate date, note) with an
// index on the ship date, made through sqlite3 itself in a temporary folder
// that is removed at exit, so that every side opens a finished file.
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace bench {

// One temporary folder per benchmark program.
inline const std::string& TemporaryFolder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qorv-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        return pattern;
    }();
    // Registered once the folder's name exists, so it runs before that name is destroyed.
    static const bool removedAtExit = (std::atexit([] {
                                           std::error_code ignored;
                                           std::filesystem::remove_all(folder, ignored);
                                       }),
                                       true);
    (void)removedAtExit;
    return folder;
}

// Makes Path with Rows orders; row i ships on 2000-01-01 plus (i mod 9000) days.
inline void MakeSampleOrders(const std::string& Path, int Rows)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(Path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::string fill =
        "create table orders (id integer primary key, shipdate date, note text);"
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
        std::to_string(Rows) +
        ") insert into orders (shipdate, note) select date('2000-01-01', '+' || (i % 9000) || ' days'), "
        "'note ' || i from n;"
        "create index orders_shipdate on orders (shipdate); analyze;";
    char* error = nullptr;
    const bool filled = sqlite3_exec(db, fill.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    const std::string message = error ? error : "cannot fill the database";
    sqlite3_free(error);
    sqlite3_close(db);
    if (!filled)
        throw std::runtime_error(message);
}

}   // namespace bench
