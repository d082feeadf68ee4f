// Two users on one record, each through a session of their own, on both
// engines: what a post compares (UpdateMode) decides whether the second
// post goes through or fails, and the row is read back by a third session
// after each case, so that nothing is lost, doubled or overwritten unseen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "tests/vcl/data/data_fixture.h"
#include "vcl/data/query.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"
#include "vcl/sysutils/exceptions.h"

using namespace vcl;

namespace {

using TRow = std::vector<TDbValue>;   // id, note, amount, price, ratio, shipdate, created

enum class TOutcome { Posted, Changed, Gone };

const char* OutcomeName(TOutcome Outcome)
{
    switch (Outcome) {
    case TOutcome::Posted: return "posted";
    case TOutcome::Changed: return "changed by another user";
    default: return "gone";
    }
}

// A post, and what it met.
TOutcome PostOutcome(TDataSet& DataSet)
{
    try {
        DataSet.Post();
        return TOutcome::Posted;
    } catch (const EDatabaseError& e) {
        const std::string message = e.what();
        if (message.find("the record was changed by another user") != std::string::npos)
            return TOutcome::Changed;
        if (message.find("not found again") != std::string::npos)
            return TOutcome::Gone;
        throw;
    }
}

void Write(TTable& Table, const char* Column, const TDbValue& Value)
{
    Table.Edit();
    Table.FieldByName(Column)->SetValue(Value);
    Table.Post();
}

TRow FieldValues(const TDataSet& DataSet)
{
    TRow row;
    for (int i = 0; i < DataSet.FieldCount(); ++i)
        row.push_back(DataSet.Fields(i)->Value());
    return row;
}

}   // namespace

class TwoUsersTest : public TDbTest {
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        if (IsSkipped())
            return;
        for (auto [session, name] : {std::pair{&FUserA, "UserA"}, {&FUserB, "UserB"}, {&FReader, "Reader"}}) {
            *session = std::make_unique<TSession>(nullptr);
            (*session)->SetSessionName(name);
        }
    }
    void TearDown() override
    {
        FUserA.reset();
        FUserB.reset();
        FReader.reset();
        TDbTest::TearDown();
    }

    // Two rows; row 1 has a null timestamp, a float and numerics that no
    // binary fraction holds exactly, one of more digits than a double holds.
    void MakeRecords()
    {
        Exec("drop table if exists rec");
        Exec("create table rec (id integer primary key, note text, amount double precision, price numeric(8,2), "
             "ratio numeric(30,20), shipdate date, created timestamp)");
        Exec("insert into rec values (1, 'n1', 0.1, 0.30, 0.12345678901234567890, '2001-12-01', null), "
             "(2, 'n2', 0.2, 0.60, 0.5, '2001-12-02', '2001-12-02 10:00:00')");
    }
    std::unique_ptr<TTable> Open(const char* SessionName, TUpdateMode Mode = upWhereAll)
    {
        auto table = std::make_unique<TTable>(nullptr);
        table->SetName("Rec");
        table->SetDatabaseName(Database());
        table->SetSessionName(SessionName);
        table->SetTableName("rec");
        table->SetUpdateMode(Mode);
        table->Open();
        return table;
    }
    // Row 1 as a third session reads it from disk; nullopt when it is gone.
    std::optional<TRow> OnDisk()
    {
        TQuery query(nullptr);
        query.SetDatabaseName(Database());
        query.SetSessionName("Reader");
        query.SQL()->Add("select * from rec where id = 1");
        query.Open();
        std::optional<TRow> row;
        if (!query.IsEmpty())
            row = FieldValues(query);
        return row;
    }
    std::string RowCount() { return Scalar("select count(*) from rec", *FReader); }

private:
    std::unique_ptr<TSession> FUserA, FUserB, FReader;
};

INSTANTIATE_TEST_SUITE_P(Engines, TwoUsersTest, testing::Values(enSQLite, enPostgreSQL), EngineName);

// A reads row 1 and writes one column; B, meanwhile, changes the row (or
// deletes it) and posts first; then A posts.
TEST_P(TwoUsersTest, TheSecondPostGoesThroughOnlyWhereItsModeFindsTheRowAsItWasRead)
{
    using enum TOutcome;
    struct Case {
        const char* Name;
        std::function<void(TTable&)> Other;   // B's change, posted before A's
        const char* Column;                   // what A writes
        TDbValue Value;
        TOutcome Outcome[3];   // upWhereAll, upWhereChanged, upWhereKeyOnly
    };
    const Case cases[] = {
        {"nobody else: null, float, numeric and date columns compare equal to themselves",
         [](TTable&) {},
         "amount",
         0.7,
         {Posted, Posted, Posted}},
        {"same column",
         [](TTable& B) { Write(B, "note", std::string("B")); },
         "note",
         std::string("A"),
         {Changed, Changed, Posted}},
        {"other column",
         [](TTable& B) { Write(B, "amount", 0.25); },
         "note",
         std::string("A"),
         {Changed, Posted, Posted}},
        {"null before: B fills the null column",
         [](TTable& B) { Write(B, "created", std::string("2001-12-05 09:00:00")); },
         "created",
         std::string("2001-12-06 10:30:00"),
         {Changed, Changed, Posted}},
        {"null after: B empties the column",
         [](TTable& B) { Write(B, "note", std::monostate()); },
         "note",
         std::string("A"),
         {Changed, Changed, Posted}},
        {"a float column", [](TTable& B) { Write(B, "amount", 0.3); }, "amount", 0.7, {Changed, Changed, Posted}},
        {"a numeric column", [](TTable& B) { Write(B, "price", 0.9); }, "price", 1.1, {Changed, Changed, Posted}},
        {"a date column",
         [](TTable& B) { Write(B, "shipdate", std::string("2001-12-24")); },
         "shipdate",
         std::string("2001-12-25"),
         {Changed, Changed, Posted}},
        {"a date beside another column",
         [](TTable& B) { Write(B, "note", std::string("B")); },
         "shipdate",
         std::string("2001-12-25"),
         {Changed, Posted, Posted}},
        {"deleted row", [](TTable& B) { B.Delete(); }, "note", std::string("A"), {Gone, Gone, Gone}},
    };
    const TUpdateMode modes[] = {upWhereAll, upWhereChanged, upWhereKeyOnly};
    for (int m = 0; m < 3; ++m) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << m << ", " << c.Name);
            MakeRecords();
            auto a = Open("UserA", modes[m]);
            auto b = Open("UserB");
            a->Edit();
            a->FieldByName(c.Column)->SetValue(c.Value);
            c.Other(*b);
            const std::optional<TRow> afterB = OnDisk();

            const TOutcome outcome = PostOutcome(*a);
            EXPECT_EQ(OutcomeName(outcome), std::string(OutcomeName(c.Outcome[m])));
            EXPECT_EQ(RowCount(), afterB ? "2" : "1");   // nothing inserted, nothing lost
            if (outcome == Posted) {
                ASSERT_TRUE(afterB);
                TRow expected = *afterB;   // B's change stays beside A's write
                expected[static_cast<size_t>(a->FieldByName(c.Column)->Index())] = c.Value;
                EXPECT_EQ(OnDisk(), expected);
                EXPECT_EQ(FieldValues(*a), expected);
                continue;
            }
            // Refused: the disk holds B's row, A keeps the edit, and giving it
            // up shows the row as it is now.
            EXPECT_EQ(OnDisk(), afterB);
            EXPECT_EQ(a->State(), dsEdit);
            EXPECT_EQ(a->FieldByName(c.Column)->Value(), c.Value);
            if (outcome == Changed) {
                a->Cancel();
                EXPECT_EQ(FieldValues(*a), *afterB);
            }
        }
    }
}

// A deletes row 1 after B changed or deleted it: the delete compares what
// a post that writes no column would.
TEST_P(TwoUsersTest, ADeleteOfARowChangedSinceItWasReadIsRefusedUnderUpWhereAll)
{
    struct Case {
        TUpdateMode Mode;
        bool OtherDeletes;
        const char* Refusal;   // nullptr: deleted
    };
    const Case cases[] = {
        {upWhereAll, false, "the record was changed by another user"},
        {upWhereChanged, false, nullptr},
        {upWhereKeyOnly, false, nullptr},
        {upWhereAll, true, "not found again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.Mode)
                                        << (c.OtherDeletes ? ", B deletes" : ""));
        MakeRecords();
        auto a = Open("UserA", c.Mode);
        auto b = Open("UserB");
        if (c.OtherDeletes)
            b->Delete();
        else
            Write(*b, "note", std::string("B"));
        const std::optional<TRow> afterB = OnDisk();
        if (!c.Refusal) {
            a->Delete();
            EXPECT_FALSE(OnDisk());
            continue;
        }
        try {
            a->Delete();
            ADD_FAILURE() << "the delete went through";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Refusal), std::string::npos) << e.what();
        }
        EXPECT_EQ(OnDisk(), afterB);   // B's row as B left it
        EXPECT_EQ(RowCount(), c.OtherDeletes ? "1" : "2");
    }
}

TEST_P(TwoUsersTest, ARefreshAfterARefusedPostTakesTheOtherUsersRowAndPostsOverIt)
{
    MakeRecords();
    auto a = Open("UserA");
    auto b = Open("UserB");
    a->Edit();
    a->FieldByName("note")->SetAsString("A");
    Write(*b, "amount", 0.25);
    EXPECT_EQ(PostOutcome(*a), TOutcome::Changed);

    a->Refresh();   // the person has seen B's amount beside their own note
    EXPECT_EQ(a->State(), dsEdit);
    EXPECT_EQ(a->FieldByName("note")->AsString(), "A");
    EXPECT_EQ(a->FieldByName("amount")->AsFloat(), 0.25);
    a->Post();
    const std::optional<TRow> row = OnDisk();
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[1], TDbValue(std::string("A")));
    EXPECT_EQ((*row)[2], TDbValue(0.25));

    // Browsing, a refresh shows what another user posted since (B first
    // takes in A's post, which B's own next post would otherwise refuse).
    b->Refresh();
    Write(*b, "note", std::string("B"));
    a->Refresh();
    EXPECT_EQ(a->FieldByName("note")->AsString(), "B");

    // A row gone meanwhile cannot be refreshed; the edit stays.
    a->Edit();
    a->FieldByName("note")->SetAsString("again");
    b->First();
    b->Delete();
    EXPECT_THROW(a->Refresh(), EDatabaseError);
    EXPECT_EQ(a->State(), dsEdit);
    EXPECT_EQ(PostOutcome(*a), TOutcome::Gone);
    EXPECT_EQ(RowCount(), "1");
}

TEST_P(TwoUsersTest, ColumnsTheEngineCannotCompareDoNotStopAPost)
{
    // PostgreSQL has no "=" for json, xml, point and polygon.
    Exec("create table docs (id integer primary key, doc json, spot point, shape polygon, note text)");
    Exec("insert into docs values (1, '{\"a\": 1}', '(1,2)', '((0,0),(1,0),(0,1))', 'n1')");
    auto table = std::make_unique<TTable>(nullptr);
    table->SetDatabaseName(Database());
    table->SetTableName("docs");
    table->Open();
    table->Edit();
    table->FieldByName("note")->SetAsString("kept");
    table->Post();
    EXPECT_EQ(Scalar("select note from docs", Session()), "kept");
}
