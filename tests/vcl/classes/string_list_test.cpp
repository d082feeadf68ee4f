/*
 * Checks a string list through its public calls alone: edits by index, sorted order with its
 * handling of duplicates, the text and comma forms, change events and assignment. Each test builds
 * its lists on the stack, changes them, then compares a copy of the strings taken by Items with
 * the expected vector. Tests with a table make a new list for each row, so no row sees what
 * another left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/classes/string_list.h"
#include "vcl/sysutils/exceptions.h"

using namespace vcl;

namespace {

// Reads the strings out in index order, so one comparison covers both their number and their
// order. The objects are not copied and need their own checks.
std::vector<std::string> Items(const TStrings& List)
{
    std::vector<std::string> items;
    for (int i = 0; i < List.Count(); ++i)
        items.push_back(List.Strings(i));
    return items;
}

TEST(StringList, DeleteShiftsStringsWithTheirObjectsAndBadIndexesRaise)
{
    TStringList list;
    // These live on the stack, so the list may only point at them and must not free them.
    TObject a, b, c;
    list.AddObject("a", &a);
    list.AddObject("b", &b);
    list.AddObject("c", &c);
    list.Delete(0);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(list.Objects(0), &b);
    EXPECT_EQ(list.Objects(1), &c);
    // The list holds b, c at this point. Moving index 1 to 0 gives c, b, and the objects must
    // travel along.
    list.Move(1, 0);
    EXPECT_EQ(list.Objects(0), &c);

    try {
        list.Strings(2);
        ADD_FAILURE() << "no error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (2)");
    }
    // Two strings are left, so 0 and 1 can be read or deleted, while an insert may also use 2.
    // That is why 3 is refused here and 2 works below.
    EXPECT_THROW(list.Delete(-1), EListError);
    EXPECT_THROW(list.Insert(3, "x"), EListError);
    EXPECT_THROW(list.SetObjects(2, nullptr), EListError);
    list.Insert(2, "end");               // Count itself is a place to insert
    EXPECT_EQ(list.IndexOf("END"), 2);   // case-insensitive by default
}

TEST(StringList, SortedListKeepsOrderAndHandlesDuplicatesAsTold)
{
    struct Case {
        TDuplicates Duplicates;
        bool Raises;
        std::vector<std::string> After;
    };
    const Case cases[] = {
        {dupIgnore, false, {"apple", "Banana", "cherry"}},
        {dupAccept, false, {"apple", "Banana", "banana", "cherry"}},
        {dupError, true, {"apple", "Banana", "cherry"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Duplicates));
        TStringList list;
        list.SetDuplicates(c.Duplicates);
        list.Add("cherry");
        list.Add("Banana");
        // Turning sorting on has to reorder what is already there: cherry, Banana becomes Banana,
        // cherry. The later "apple" then goes to the front by itself.
        list.SetSorted(true);
        list.Add("apple");
        if (c.Raises)
            EXPECT_THROW(list.Add("banana"), EListError);
        else
            list.Add("banana");
        EXPECT_EQ(Items(list), c.After);
        // With dupAccept both index 1 and index 2 match, and the first of them is the answer.
        EXPECT_EQ(list.IndexOf("BANANA"), 1);
        // A place chosen by the caller could break the order, so a sorted list refuses to insert
        // or replace by index.
        EXPECT_THROW(list.Insert(0, "zebra"), EListError);
        EXPECT_THROW(list.SetStrings(0, "zebra"), EListError);
    }
}

TEST(StringList, CaseSensitiveListsSortAndFindByBytes)
{
    TStringList list;
    list.SetCommaText("b,B,a,A");
    list.SetCaseSensitive(true);
    list.SetSorted(true);
    // Capitals have the lower byte values: A is 65, B 66, a 97 and b 98.
    EXPECT_EQ(Items(list), (std::vector<std::string>{"A", "B", "a", "b"}));
    EXPECT_EQ(list.IndexOf("a"), 2);
    int index = -1;
    EXPECT_FALSE(list.Find("C", index));
    EXPECT_EQ(index, 2);            // where it would go
    list.SetCaseSensitive(false);   // resorts; equal ones keep their order
    EXPECT_EQ(Items(list), (std::vector<std::string>{"A", "a", "B", "b"}));
}

TEST(StringList, CustomSortComparesByIndex)
{
    TStringList list;
    list.SetCommaText("ccc,a,bb");
    // The callback gets two indexes rather than two strings, and a negative result puts the first
    // one earlier.
    list.CustomSort([](const TStringList& L, int I, int J) {
        return static_cast<int>(L.Strings(I).size()) - static_cast<int>(L.Strings(J).size());
    });
    EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "bb", "ccc"}));
    list.SetSorted(true);
    EXPECT_THROW(list.CustomSort([](const TStringList&, int, int) { return 0; }), EListError);
}

TEST(StringList, TextSplitsEveryKindOfLineBreak)
{
    struct Case {
        const char* Text;
        std::vector<std::string> Lines;
    };
    // A break ends a line and does not begin another: "one\n" is one line and "\n" is one empty
    // line. The pair \r\n counts as a single break.
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\ntwo", {"one", "two"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\rtwo", {"one", "two"}},
        {"\n", {""}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"é\nü", {"é", "ü"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TStringList list;
        list.SetText(c.Text);
        EXPECT_EQ(Items(list), c.Lines);
        TStringList again;
        again.SetText(list.Text());
        EXPECT_EQ(Items(again), c.Lines);
    }
    TStringList list;
    list.SetCommaText("a,b");
    EXPECT_EQ(list.Text(), "a\nb\n");
}

TEST(StringList, CommaTextQuotesWhatWouldSplitAndReadsItBack)
{
    struct Case {
        std::vector<std::string> Items;
        const char* Text;
    };
    // An item with a blank, tab, comma or quote is quoted, and a quote inside it is doubled. An
    // empty item is written as a pair of quotes, so it survives the way back.
    const Case cases[] = {
        {{"a", "b", "c"}, "a,b,c"},     {{"two words", "x"}, "\"two words\",x"},
        {{"a,b"}, "\"a,b\""},           {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"", "x", ""}, "\"\",x,\"\""}, {{"tab\there"}, "\"tab\there\""},
        {{"ünïcode"}, "ünïcode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TStringList list;
        for (const std::string& item : c.Items)
            list.Add(item);
        EXPECT_EQ(list.CommaText(), c.Text);
        TStringList back;
        back.SetCommaText(c.Text);
        EXPECT_EQ(Items(back), c.Items);
    }
    struct Loose {
        const char* Text;
        std::vector<std::string> Items;
    };
    const Loose loose[] = {
        {"  a , b  ", {"a", "b"}},
        {"a b", {"a", "b"}},   // an unquoted space separates
        {"a,", {"a", ""}},
        {"", {}},
    };
    for (const Loose& c : loose) {
        SCOPED_TRACE(c.Text);
        TStringList list;
        list.SetCommaText(c.Text);
        EXPECT_EQ(Items(list), c.Items);
    }
}

TEST(StringList, OnChangeFiresOncePerChangeOrOncePerUpdateThatChanged)
{
    TStringList list;
    int changes = 0;
    list.SetOnChange([&](TObject* Sender) {
        EXPECT_EQ(Sender, &list);
        ++changes;
    });
    list.Add("a");
    list.AddObject("b", nullptr);
    EXPECT_EQ(changes, 2);

    changes = 0;
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add("c");
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(changes, 0);   // still inside the outer update
    list.EndUpdate();
    EXPECT_EQ(changes, 1);

    changes = 0;
    list.BeginUpdate();
    list.EndUpdate();
    // The update just closed changed nothing and adds no event, so the single change counted at
    // the end comes from this line.
    list.SetText(list.Text());   // one change for the whole rewrite
    TStringList empty;
    empty.SetOnChange([&](TObject*) { ++changes; });
    empty.Clear();   // nothing to clear, nothing to announce
    EXPECT_EQ(changes, 1);
}

TEST(StringList, AssignCopiesStringsAndObjects)
{
    TObject tag;
    TStringList source;
    source.AddObject("x", &tag);
    source.Add("y");
    TStringList copy;
    copy.Add("old");
    copy.Assign(&source);
    EXPECT_EQ(Items(copy), Items(source));
    EXPECT_EQ(copy.Objects(0), &tag);
    source.SetStrings(0, "changed");
    EXPECT_EQ(copy.Strings(0), "x");
    // Assigning a list to itself must not clear it before the copy is made.
    copy.Assign(&copy);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_THROW(copy.Assign(nullptr), EConvertError);
}

}   // namespace
