// DateIsInList on lists of 10, 1 000 and 1 000 000 days: the month grid asks
// it once per painted day cell. A list of N holds the even days 0..2N-2; the
// probes are random days in 0..2N-1, so half of them are found.
//
// The lists are filled without the quadratic cost of adding to an unsorted
// list day by day (each AddDateFast scans the list for the day first):
//   AddDate     AddDate in ascending order (known ascending: halving search)
//   SortAsDate  the shuffled list, then SortAsDate (known ascending again)
//   Unsorted    the days written in random order through PutDate (scans)
#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "cldr/dates/list_dates.h"

namespace {

using cldr::TListDates;

TListDates AscendingList(int Count)
{
    TListDates list;
    for (int i = 0; i < Count; ++i)
        list.AddDate(2.0 * i);
    return list;
}

TListDates ShuffledList(int Count)
{
    TListDates list = AscendingList(Count);
    std::vector<int> order(static_cast<size_t>(Count));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(42));
    for (int i = 0; i < Count; ++i)
        list.PutDate(i, 2.0 * order[static_cast<size_t>(i)]);
    return list;
}

TListDates SortedList(int Count)
{
    TListDates list = ShuffledList(Count);
    list.SortAsDate();
    return list;
}

void Lookups(benchmark::State& State, const TListDates& List)
{
    const int count = List.Count();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> days(0, 2 * count - 1);
    std::vector<double> probes(1024);
    for (double& probe : probes)
        probe = days(random) + 0.5;
    size_t next = 0;
    for (auto _ : State) {
        benchmark::DoNotOptimize(List.DateIsInList(probes[next]));
        next = (next + 1) % probes.size();
    }
}

void BM_DateIsInList_AddDate(benchmark::State& State)
{
    Lookups(State, AscendingList(static_cast<int>(State.range(0))));
}

void BM_DateIsInList_SortAsDate(benchmark::State& State)
{
    Lookups(State, SortedList(static_cast<int>(State.range(0))));
}

void BM_DateIsInList_Unsorted(benchmark::State& State)
{
    Lookups(State, ShuffledList(static_cast<int>(State.range(0))));
}

BENCHMARK(BM_DateIsInList_AddDate)->Arg(10)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_DateIsInList_SortAsDate)->Arg(10)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_DateIsInList_Unsorted)->Arg(10)->Arg(1000)->Arg(1000000);

}   // namespace
