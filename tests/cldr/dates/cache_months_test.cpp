/*
 * Puts a cache of per-month day flags through hand-written cases and one random run. Flags go in
 * through AddDate under some date of a month and come back through DateState or RemoveDate for
 * another date of that month, with DateIsInList and Items showing what is held. The rules checked
 * are that the first flags given for a month stay until it is removed, that entries stay ascending
 * by MonthStart, and that a failed lookup leaves the caller's flags as they were. The random run
 * holds the cache against a std::map that follows the same rules.
 */
#include "cldr/dates/cache_months.h"

#include <map>
#include <random>
#include <utility>

#include <gtest/gtest.h>

#include "vcl/sysutils/exceptions.h"

namespace {

using namespace cldr;
using vcl::EncodeDate;

TDayFlags Lit(std::initializer_list<int> Days)
{
    // Days count from 1 and slots from 0, so day 1 sets slot 0 and day 31 slot 30. A day of 0
    // would become a huge size_t index, so callers must pass 1 or more.
    TDayFlags flags{};
    for (int day : Days)
        flags[static_cast<size_t>(day - 1)] = 1;
    return flags;
}

TEST(CacheMonths, AnyDateOfACachedMonthFindsItsFlags)
{
    TCacheMonths cache;
    // Starting from day 9 rather than from zeros lets the test notice a miss that clears the
    // output as well as one that fills it.
    TDayFlags untouched = Lit({9});
    EXPECT_FALSE(cache.DateIsInList(EncodeDate(2024, 3, 1)));
    EXPECT_FALSE(cache.DateState(EncodeDate(2024, 3, 1), untouched));
    EXPECT_EQ(untouched, Lit({9}));

    // Neither the 17th nor the time of day may matter to the entry: it stands for the whole of
    // March 2024.
    cache.AddDate(EncodeDate(2024, 3, 17) + 0.4, Lit({3, 17}));
    EXPECT_TRUE(cache.DateIsInList(EncodeDate(2024, 3, 1)));
    EXPECT_TRUE(cache.DateIsInList(EncodeDate(2024, 3, 31) + 23.0 / 24));
    EXPECT_FALSE(cache.DateIsInList(EncodeDate(2024, 4, 1)));
    // 0.999 of a day is about 23:58 on 29 February, so a lookup that rounded up would land in
    // March and wrongly succeed.
    EXPECT_FALSE(cache.DateIsInList(EncodeDate(2024, 2, 29) + 0.999));
    TDayFlags flags{};
    EXPECT_TRUE(cache.DateState(EncodeDate(2024, 3, 25), flags));
    EXPECT_EQ(flags, Lit({3, 17}));

    cache.AddDate(EncodeDate(2024, 3, 2), Lit({1, 2}));   // cached already: ignored
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_TRUE(cache.DateState(EncodeDate(2024, 3, 2), flags));
    EXPECT_EQ(flags, Lit({3, 17}));
}

TEST(CacheMonths, KeepsMonthsAscendingAndTestsTheRangeFirst)
{
    TCacheMonths cache;
    cache.AddDate(EncodeDate(2024, 5, 10), Lit({5}));
    cache.AddDate(EncodeDate(2024, 1, 10), Lit({1}));
    cache.AddDate(EncodeDate(2024, 3, 10), Lit({3}));
    ASSERT_EQ(cache.Count(), 3);
    EXPECT_EQ(cache.Items(0).MonthStart, EncodeDate(2024, 1, 1));
    EXPECT_EQ(cache.Items(1).MonthStart, EncodeDate(2024, 3, 1));
    EXPECT_EQ(cache.Items(2).MonthStart, EncodeDate(2024, 5, 1));
    // March was added last but belongs between the other two, so its flags have to be inserted at
    // the same place as its month.
    EXPECT_EQ(cache.Items(1).Days, Lit({3}));
    EXPECT_FALSE(cache.DateIsInList(EncodeDate(2024, 2, 14)));    // inside the range, not cached
    EXPECT_FALSE(cache.DateIsInList(EncodeDate(2024, 6, 1)));     // after the last
    EXPECT_FALSE(cache.DateIsInList(EncodeDate(2023, 12, 31)));   // before the first
    TDayFlags flags = Lit({30});
    EXPECT_FALSE(cache.DateState(EncodeDate(2024, 2, 14), flags));
    EXPECT_EQ(flags, Lit({30}));
    EXPECT_THROW(cache.Items(3), vcl::EListError);

    // 10 March was cached and lay inside the old range, so finding it now would mean that an entry
    // or the old range had survived.
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_FALSE(cache.DateIsInList(EncodeDate(2024, 3, 10)));
}

// Dropping the first, a middle or the last month keeps the others found,
// and the range test follows the new ends.
TEST(CacheMonths, RemovingAMonthGivesItsFlagsAndKeepsTheOthersFound)
{
    for (int dropped : {1, 3, 5}) {
        SCOPED_TRACE(dropped);
        TCacheMonths cache;
        for (int month : {5, 1, 3})
            cache.AddDate(EncodeDate(2024, month, 10), Lit({month}));
        TDayFlags flags{};
        // The month was added under its 10th and is removed under its 28th at noon, so removal too
        // has to go by month.
        ASSERT_TRUE(cache.RemoveDate(EncodeDate(2024, dropped, 28) + 0.5, flags));
        EXPECT_EQ(flags, Lit({dropped}));
        EXPECT_FALSE(cache.DateIsInList(EncodeDate(2024, dropped, 1)));
        for (int month : {1, 3, 5}) {
            if (month != dropped) {
                EXPECT_TRUE(cache.DateState(EncodeDate(2024, month, 2), flags) && flags == Lit({month}));
            }
        }
        TDayFlags untouched = Lit({9});
        EXPECT_FALSE(cache.RemoveDate(EncodeDate(2024, dropped, 1), untouched));
        EXPECT_EQ(untouched, Lit({9}));
        EXPECT_EQ(cache.Count(), 2);
        // The new flags differ from the old on purpose. Had the month stayed in the cache, this
        // call would be ignored and the lookup below would still give the old day.
        cache.AddDate(EncodeDate(2024, dropped, 1), Lit({20}));   // asked again: cached anew
        EXPECT_TRUE(cache.DateState(EncodeDate(2024, dropped, 1), flags));
        EXPECT_EQ(flags, Lit({20}));
    }
}

TEST(CacheMonths, StoresFlagsOfDaysTheMonthLacks)
{
    TCacheMonths cache;
    // February 2023 has 28 days, yet flags for 29 to 31 are expected back: the cache does not trim
    // them to the month's length.
    cache.AddDate(EncodeDate(2023, 2, 1), Lit({29, 30, 31}));
    TDayFlags flags{};
    ASSERT_TRUE(cache.DateState(EncodeDate(2023, 2, 28), flags));
    EXPECT_EQ(flags, Lit({29, 30, 31}));
    TDayFlags raw{};
    raw[0] = 0xFF;   // non-zero flags come back byte for byte
    raw[30] = 2;
    cache.AddDate(EncodeDate(2023, 4, 1), raw);
    ASSERT_TRUE(cache.DateState(EncodeDate(2023, 4, 30), flags));
    EXPECT_EQ(flags, raw);
}

TEST(CacheMonths, DatesOutsideTheYearsRaiseAndChangeNothing)
{
    TCacheMonths cache;
    cache.AddDate(EncodeDate(2024, 1, 1), Lit({1}));
    TDayFlags flags{};
    // A billion days is more than two million years, far past the last year a date can have, so
    // the conversion to a month fails before anything is stored.
    EXPECT_THROW(cache.AddDate(1e9, Lit({2})), vcl::EConvertError);
    EXPECT_THROW(cache.DateIsInList(-1e9), vcl::EConvertError);
    EXPECT_THROW(cache.DateState(1e9, flags), vcl::EConvertError);
    EXPECT_EQ(cache.Count(), 1);
}

// Random months added in random order must behave as a map from month to
// the first flags given for it, with the entries kept ascending.
TEST(CacheMonths, RandomMonthsMatchAMap)
{
    std::mt19937 random(1999);
    // Five years of twelve months make 60 possible months for 400 additions, so repeats are
    // certain. Days stop at 28 to be valid in February too, and the upper bound of bits gives 31
    // random bits, one for each day flag.
    std::uniform_int_distribution<int> years(1998, 2002), months(1, 12), days(1, 28), bits(0, 0x7FFFFFFF);
    TCacheMonths cache;
    std::map<std::pair<int, int>, TDayFlags> reference;
    for (int step = 0; step < 400; ++step) {
        const int year = years(random), month = months(random);
        TDayFlags flags{};
        const int pattern = bits(random);
        for (size_t day = 0; day < flags.size(); ++day)
            flags[day] = static_cast<uint8_t>((pattern >> day) & 1);
        cache.AddDate(EncodeDate(year, month, days(random)) + 0.5, flags);
        // emplace leaves an existing key alone, which is the same rule as AddDate ignoring a month
        // already cached.
        reference.emplace(std::make_pair(year, month), flags);

        ASSERT_EQ(cache.Count(), static_cast<int>(reference.size()));
        // The strict comparison also rules out two entries for the same month.
        for (int i = 1; i < cache.Count(); ++i)
            ASSERT_LT(cache.Items(i - 1).MonthStart, cache.Items(i).MonthStart);
        // The probe is drawn apart from the month just added, so it can hit an older entry or miss
        // altogether.
        const int probeYear = years(random), probeMonth = months(random);
        const auto expected = reference.find({probeYear, probeMonth});
        TDayFlags found{};
        const bool cached = cache.DateState(EncodeDate(probeYear, probeMonth, 15), found);
        ASSERT_EQ(cached, expected != reference.end());
        if (cached) {
            ASSERT_EQ(found, expected->second);
        }
    }
}

}   // namespace
