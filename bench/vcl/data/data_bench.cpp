// The data layer against the bare sqlite3 interface, on indexed tables of
// 100 000 and 1 000 000 rows made once per run in a temporary folder:
//  - the calendar's month query (distinct dates of one month, through the
//    date index) by TQuery and by sqlite3 directly, the same text and the
//    same conversion of each value to a date serial (compare the two times);
//  - opening a table, and scrolling it to its end with Next, with the
//    resident memory the scroll added (which should not grow with the rows).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "bench/support/resident_memory.h"
#include "bench/support/sample_orders.h"
#include "vcl/data/field.h"
#include "vcl/data/query.h"
#include "vcl/data/session.h"
#include "vcl/data/sql_text.h"
#include "vcl/data/table.h"
#include "vcl/sysutils/format.h"

using namespace vcl;

namespace {

// A database of Rows orders, about 111 a day from 1 January 2000 on (a month
// holds some 3 400 of them), with an index on the date; removed at exit.
const std::string& Database(int Rows)
{
    static std::map<int, std::string> made;
    auto& path = made[Rows];
    if (path.empty()) {
        path = bench::TemporaryFolder() + "/orders" + std::to_string(Rows) + ".db";
        bench::MakeSampleOrders(path, Rows);
    }
    return path;
}

std::string MonthText(int Month, int Year)
{
    const int nextMonth = Month == 12 ? 1 : Month + 1;
    const int nextYear = Month == 12 ? Year + 1 : Year;
    return Format(R"(select distinct w.%s from %s w where (w.%s>="%d/%d/%d")and((w.%s<"%d/%d/%d")))",
                  {"shipdate", "orders", "shipdate", Month, 1, Year, "shipdate", nextMonth, 1, nextYear});
}

void BM_MonthQuery_TQuery(benchmark::State& State)
{
    TQuery query(nullptr);
    query.SetDatabaseName(Database(1000000));
    query.SQL()->Add(MonthText(12, 2001));
    int64_t rows = 0;
    for (auto _ : State) {
        query.Open();
        for (; !query.Eof(); query.Next()) {
            benchmark::DoNotOptimize(query.Fields(0)->AsDateTime());
            ++rows;
        }
        query.Close();
    }
    State.counters["rows"] = benchmark::Counter(static_cast<double>(rows) / static_cast<double>(State.iterations()));
}
BENCHMARK(BM_MonthQuery_TQuery)->Unit(benchmark::kMicrosecond);

void BM_MonthQuery_BareSqlite(benchmark::State& State)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(Database(1000000).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const std::string text = RewriteDateLiterals(MonthText(12, 2001), enSQLite);
    int64_t rows = 0;
    for (auto _ : State) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            benchmark::DoNotOptimize(IsoToDateTime(value));
            ++rows;
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    State.counters["rows"] = benchmark::Counter(static_cast<double>(rows) / static_cast<double>(State.iterations()));
}
BENCHMARK(BM_MonthQuery_BareSqlite)->Unit(benchmark::kMicrosecond);

// The two in turns within one loop, so that the load of a shared machine
// falls on both alike: the counter ratio is TQuery's time over sqlite3's.
void BM_MonthQuery_Ratio(benchmark::State& State)
{
    using Clock = std::chrono::steady_clock;
    TQuery query(nullptr);
    query.SetDatabaseName(Database(1000000));
    query.SQL()->Add(MonthText(12, 2001));
    sqlite3* db = nullptr;
    sqlite3_open_v2(Database(1000000).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const std::string text = RewriteDateLiterals(MonthText(12, 2001), enSQLite);
    Clock::duration ours{}, bare{};
    for (auto _ : State) {
        const auto start = Clock::now();
        query.Open();
        for (; !query.Eof(); query.Next())
            benchmark::DoNotOptimize(query.Fields(0)->AsDateTime());
        query.Close();
        const auto middle = Clock::now();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            benchmark::DoNotOptimize(IsoToDateTime(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
        sqlite3_finalize(stmt);
        const auto end = Clock::now();
        ours += middle - start;
        bare += end - middle;
    }
    sqlite3_close(db);
    const double iterations = static_cast<double>(State.iterations());
    State.counters["tquery_us"] = std::chrono::duration<double, std::micro>(ours).count() / iterations;
    State.counters["sqlite3_us"] = std::chrono::duration<double, std::micro>(bare).count() / iterations;
    State.counters["ratio"] = static_cast<double>(ours.count()) / static_cast<double>(bare.count());
}
BENCHMARK(BM_MonthQuery_Ratio)->Unit(benchmark::kMicrosecond);

void BM_TableOpen(benchmark::State& State)
{
    const std::string& path = Database(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        TTable table(nullptr);
        table.SetDatabaseName(path);
        table.SetTableName("orders");
        table.Open();
        benchmark::DoNotOptimize(table.Fields(0)->AsInteger());
    }
}
BENCHMARK(BM_TableOpen)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_TableScrollToEnd(benchmark::State& State)
{
    const int rows = static_cast<int>(State.range(0));
    const std::string& path = Database(rows);
    long growth = 0;
    for (auto _ : State) {
        TTable table(nullptr);
        table.SetDatabaseName(path);
        table.SetTableName("orders");
        table.Open();
        const long before = bench::ResidentKilobytes();
        long peak = before;
        int seen = 0;
        for (; !table.Eof(); table.Next()) {
            if (++seen % 8192 == 0)
                peak = std::max(peak, bench::ResidentKilobytes());
        }
        peak = std::max(peak, bench::ResidentKilobytes());
        growth = std::max(growth, peak - before);
        if (seen != rows)
            State.SkipWithError("the scroll missed rows");
    }
    State.counters["rows"] = rows;
    State.counters["rss_growth_kb"] = static_cast<double>(growth);
    State.counters["ns_per_row"] = benchmark::Counter(static_cast<double>(rows),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_TableScrollToEnd)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}   // namespace
