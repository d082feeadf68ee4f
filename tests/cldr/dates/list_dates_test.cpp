/*
 * Tests a list of dates that stores whole days, first with short sequences worked out by hand and
 * then with random ones mirrored on a plain model. AddDate and SortAsDate leave the list
 * ascending, while AddDateFast and PutDate can break that order, and PutDate can also bring in
 * duplicates. Lookups and removals have to give the same answers in either state. Entries reads
 * the list out by index, so comparisons cover order and duplicates as well as membership.
 */
#include "cldr/dates/list_dates.h"

#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "vcl/sysutils/exceptions.h"

namespace {

using cldr::TListDates;

std::vector<double> Entries(const TListDates& List)
{
    std::vector<double> entries;
    for (int i = 0; i < List.Count(); ++i)
        entries.push_back(List.GetDate(i));
    return entries;
}

TEST(ListDates, KeepsWholeDays)
{
    TListDates list;
    list.AddDate(100.75);                    // day 100 at 18:00
    EXPECT_TRUE(list.DateIsInList(100.1));   // the same day at 02:24
    EXPECT_FALSE(list.DateIsInList(101));
    EXPECT_EQ(list.GetDate(0), 100.0);
    list.AddDate(100.2);
    EXPECT_EQ(Entries(list), std::vector<double>({100}));
    list.AddDate(-1.25);   // Floor: day -2, before 0 and every later day
    list.AddDate(0.5);
    EXPECT_EQ(Entries(list), std::vector<double>({-2, 0, 100}));
    // -1.9 rounds down to day -2, which is stored. Cutting off the fraction would make it -1, the
    // day the next check expects to be absent.
    EXPECT_TRUE(list.DateIsInList(-1.9));
    EXPECT_FALSE(list.DateIsInList(-1));
}

TEST(ListDates, AddDateSortsAndAddDateFastDoesNot)
{
    TListDates list;
    for (double day : {110, 101, 105})
        list.AddDate(day);
    EXPECT_EQ(Entries(list), std::vector<double>({101, 105, 110}));

    list.Clear();
    list.AddDateFast(110);
    list.AddDateFast(101);
    // Day 110 is already there, so this adds nothing: AddDateFast skips the sorting but still
    // refuses duplicates.
    list.AddDateFast(110.5);
    EXPECT_EQ(Entries(list), std::vector<double>({110, 101}));
    // 110 now stands before 101, so a search that took the entries to be ascending could miss one
    // of them.
    EXPECT_TRUE(list.DateIsInList(101) && list.DateIsInList(110));
    list.RemoveDate(50);   // absent: nothing happens, order stays lost
    EXPECT_EQ(Entries(list), std::vector<double>({110, 101}));
    EXPECT_TRUE(list.DateIsInList(101) && list.DateIsInList(110));
    list.SortAsDate();
    EXPECT_EQ(Entries(list), std::vector<double>({101, 110}));
    EXPECT_TRUE(list.DateIsInList(101) && list.DateIsInList(110));
}

TEST(ListDates, PutDateDuplicatesGoLowestIndexFirst)
{
    TListDates list;
    for (double day : {1, 2, 3, 4})
        list.AddDate(day);
    // PutDate overwrites the entry in place and neither looks for the same day elsewhere nor
    // sorts, so day 2 now stands at indexes 1 and 3.
    list.PutDate(3, 2);   // 1 2 3 2
    list.RemoveDate(2);   // the entry at index 1 goes
    EXPECT_EQ(Entries(list), std::vector<double>({1, 3, 2}));
    EXPECT_TRUE(list.DateIsInList(2));

    list.PutDate(0, 3);   // 3 3 2
    list.SortAsDate();    // 2 3 3: a sorted list holding a duplicate
    // One call takes out one entry, so of 2 3 3 there remains 2 3, and the AddDate that follows
    // finds its day present.
    list.RemoveDate(3);
    EXPECT_EQ(Entries(list), std::vector<double>({2, 3}));
    list.AddDate(3);
    EXPECT_EQ(Entries(list), std::vector<double>({2, 3}));
}

TEST(ListDates, BadIndexesRaiseAndChangeNothing)
{
    TListDates list;
    list.AddDate(7);
    // With one entry in the list, index 1 is the first one past the end.
    for (int index : {1, -1, 1000}) {
        SCOPED_TRACE(index);
        try {
            list.GetDate(index);
            ADD_FAILURE() << "no EListError";
        } catch (const vcl::EListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(index) + ")");
        }
        EXPECT_THROW(list.PutDate(index, 9), vcl::EListError);
    }
    EXPECT_THROW(list.AddDate(1e12), vcl::EConvertError);   // beyond 32-bit day keys
    // Index 0 is valid here, so the exception comes from the date. The 7 must survive, which means
    // the date is converted before the entry is overwritten.
    EXPECT_THROW(list.PutDate(0, -1e12), vcl::EConvertError);
    EXPECT_EQ(Entries(list), std::vector<double>({7}));
}

// The list as plainly described: linear scans from index 0, a full sort after
// every AddDate. The list under test must give the same answers.
class TReferenceList {
public:
    void AddDate(int Key)
    {
        // The sort runs even when the day is already present, so AddDate restores the order of a
        // list that had lost it: 110 101 followed by AddDate of 101 gives 101 110.
        AddDateFast(Key);
        std::sort(FKeys.begin(), FKeys.end());
    }
    void AddDateFast(int Key)
    {
        if (IndexOf(Key) < 0)
            FKeys.push_back(Key);
    }
    void RemoveDate(int Key)
    {
        if (const int index = IndexOf(Key); index >= 0)
            FKeys.erase(FKeys.begin() + index);
    }
    void SortAsDate() { std::sort(FKeys.begin(), FKeys.end()); }
    // The index is not checked, so the caller has to keep it within 0 to Count() - 1.
    void PutDate(int Index, int Key) { FKeys[static_cast<size_t>(Index)] = Key; }
    void Clear() { FKeys.clear(); }
    bool DateIsInList(int Key) const { return IndexOf(Key) >= 0; }
    // The iterator pair picks the range constructor, which widens the int keys to double so that
    // the result compares directly with the list's entries.
    std::vector<double> Entries() const { return {FKeys.begin(), FKeys.end()}; }
    int Count() const { return static_cast<int>(FKeys.size()); }

private:
    int IndexOf(int Key) const
    {
        // The scan stops at the lowest index, which is what makes RemoveDate take the first of
        // several equal days.
        const auto found = std::find(FKeys.begin(), FKeys.end(), Key);
        return found == FKeys.end() ? -1 : static_cast<int>(found - FKeys.begin());
    }
    std::vector<int> FKeys;
};

TEST(ListDates, RandomOperationsMatchThePlainScans)
{
    constexpr int lowKey = -12, highKey = 12;   // few keys, so days repeat often
    std::mt19937 random(20240229);
    std::uniform_int_distribution<int> keys(lowKey, highKey);
    // The time stays below a full day, so rounding down gives the key back even for negative ones:
    // -12 + 0.999 is -11.001, which is day -12.
    std::uniform_real_distribution<double> timeOfDay(0.0, 0.999);
    for (int sequence = 0; sequence < 300; ++sequence) {
        TListDates list;
        TReferenceList reference;
        for (int step = 0; step < 60; ++step) {
            const int key = keys(random);
            const double date = key + timeOfDay(random);
            // The case counts set the odds: adding in either way takes 8 of 16, removing 3,
            // overwriting 3 and sorting 1. Clearing needs the last one and a further 1 in 4, so it
            // comes about once in 64 steps and lists have time to grow.
            switch (random() % 16) {
            case 0:
            case 1:
            case 2:
            case 3:
                list.AddDate(date);
                reference.AddDate(key);
                break;
            case 4:
            case 5:
            case 6:
            case 7:
                list.AddDateFast(date);
                reference.AddDateFast(key);
                break;
            case 8:
            case 9:
            case 10:
                list.RemoveDate(date);
                reference.RemoveDate(key);
                break;
            case 11:
            case 12:
            case 13:
                // An empty list has no index to overwrite, and the remainder by a count of 0 below
                // would be undefined.
                if (reference.Count() > 0) {
                    const int index = static_cast<int>(random() % static_cast<unsigned>(reference.Count()));
                    list.PutDate(index, date);
                    reference.PutDate(index, key);
                }
                break;
            case 14:
                list.SortAsDate();
                reference.SortAsDate();
                break;
            default:
                if (random() % 4 == 0) {
                    list.Clear();
                    reference.Clear();
                }
            }
            // ASSERT ends the test at the first difference, because later steps on lists that have
            // drifted apart would say nothing about the cause.
            ASSERT_EQ(Entries(list), reference.Entries()) << "sequence " << sequence << " step " << step;
            // The probes run from -13 to 13, one day past each end of the keys, so days that can
            // never be stored are asked for too. Adding 0.5 keeps each probe within its day.
            for (int probe = lowKey - 1; probe <= highKey + 1; ++probe)
                ASSERT_EQ(list.DateIsInList(probe + 0.5), reference.DateIsInList(probe))
                    << "sequence " << sequence << " step " << step << " day " << probe;
        }
    }
}

}   // namespace
