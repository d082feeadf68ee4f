/*
 * Tests TList, a list of untyped pointers, for its index checks, its editing operations and its
 * sort. The first two tests store pointers into one fixed array through P, and Contents turns a
 * list into a string with one character per item, so a whole list can be compared at a glance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vcl/classes/list.h"
#include "vcl/sysutils/exceptions.h"

using namespace vcl;

namespace {

// Each element equals its index, so the item P(3) prints as 3. The array also keeps the pointed-to
// integers alive for the whole run.
int Values[8] = {0, 1, 2, 3, 4, 5, 6, 7};

void* P(int I)
{
    return &Values[I];
}

// Null items print as a dash. Any other item must point to an int, so this does not fit the list
// of the sort test.
std::string Contents(const TList& List)
{
    std::string text;
    for (int i = 0; i < List.Count(); ++i)
        text += List.Items(i) ? std::to_string(*static_cast<int*>(List.Items(i))) : "-";
    return text;
}

TEST(List, IndexErrorsNameTheIndex)
{
    TList list;
    list.Add(P(0));
    list.Add(P(1));
    struct Case {
        const char* What;
        std::function<void()> Call;
        const char* Message;
    };
    // With two items the valid indexes are 0 and 1, but Insert also accepts 2, the end, so its
    // first bad index is 3. Exchange(0, 5) must name 5, the index at fault.
    const Case cases[] = {
        {"Items(-1)", [&] { list.Items(-1); }, "List index out of bounds (-1)"},
        {"Items(Count)", [&] { list.Items(2); }, "List index out of bounds (2)"},
        {"SetItems", [&] { list.SetItems(2, nullptr); }, "List index out of bounds (2)"},
        {"Delete(Count)", [&] { list.Delete(2); }, "List index out of bounds (2)"},
        {"Insert past end", [&] { list.Insert(3, P(3)); }, "List index out of bounds (3)"},
        {"Exchange", [&] { list.Exchange(0, 5); }, "List index out of bounds (5)"},
        {"Move", [&] { list.Move(-1, 0); }, "List index out of bounds (-1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            c.Call();
            ADD_FAILURE() << "no error";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    EXPECT_EQ(Contents(list), "01");   // no failed call changed anything
    TList empty;
    EXPECT_THROW(empty.First(), EListError);
    EXPECT_THROW(empty.Last(), EListError);
}

TEST(List, EditsShiftTheItemsAfterThem)
{
    TList list;
    for (int i = 0; i < 5; ++i)
        list.Add(P(i));
    list.Delete(1);
    EXPECT_EQ(Contents(list), "0234");
    list.Insert(0, P(7));
    list.Insert(list.Count(), P(6));   // at the end is allowed
    EXPECT_EQ(Contents(list), "702346");
    // The target index applies after the item has been taken out: removing 7 leaves 02346, and
    // position 5 is then the end.
    list.Move(0, 5);
    EXPECT_EQ(Contents(list), "023467");
    list.Add(P(2));
    // The list is 0234672 here, so the 2 at index 1 goes and the one at the end stays.
    EXPECT_EQ(list.Remove(P(2)), 1);   // the first occurrence only
    EXPECT_EQ(Contents(list), "034672");
    EXPECT_EQ(list.Remove(P(5)), -1);
    EXPECT_EQ(list.Extract(P(3)), P(3));
    EXPECT_EQ(list.Extract(P(3)), nullptr);
    // Growing the count from 5 to 7 fills the new places with null, which Pack then removes.
    list.SetCount(7);
    EXPECT_EQ(Contents(list), "04672--");
    list.Pack();
    EXPECT_EQ(Contents(list), "04672");
    // A capacity below the five items held is refused rather than cutting the list short.
    EXPECT_THROW(list.SetCapacity(2), EListError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

// Sorted by key the tags run b, e (1), d (2), a, c (3). Items with equal keys keep the order in
// which they were added, which an unstable sort would not ensure.
TEST(List, SortUsesTheComparisonAndKeepsEqualItemsInOrder)
{
    struct Item {
        int Key;
        char Tag;
    };
    Item items[] = {{3, 'a'}, {1, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'}};
    TList list;
    for (Item& item : items)
        list.Add(&item);
    // The comparison receives the stored pointers themselves, not pointers to them as with qsort.
    // Subtracting is enough for these small keys, where it cannot overflow.
    list.Sort([](void* A, void* B) { return static_cast<Item*>(A)->Key - static_cast<Item*>(B)->Key; });
    std::string order;
    for (int i = 0; i < list.Count(); ++i)
        order += static_cast<Item*>(list.Items(i))->Tag;
    EXPECT_EQ(order, "bedac");
}

}   // namespace
