// SQLite tables whose key is not what it seems: a column that takes the
// rowid's name, a text primary key holding nulls, a table with nothing to
// find a row again by; and a post that committed while another writer
// takes the lock before the table reads its rows again; a row holding a blob.
#include <gtest/gtest.h>

#include <memory>

#include "tests/vcl/data/data_fixture.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"
#include "vcl/sysutils/exceptions.h"

using namespace vcl;

class SQLiteKeysTest : public TDbTest {
protected:
    std::unique_ptr<TTable> Open(const char* TableName, const char* SessionName = "")
    {
        auto table = std::make_unique<TTable>(nullptr);
        table->SetDatabaseName(Database());
        table->SetSessionName(SessionName);
        table->SetTableName(TableName);
        table->Open();
        return table;
    }
    // Rows rows into Table's Columns, their Values SQL expressions of n = 1..Rows.
    void Fill(const std::string& Table, const std::string& Columns, const std::string& Values, int Rows)
    {
        Exec("with recursive s(n) as (select 1 union all select n + 1 from s where n < " + std::to_string(Rows) +
             ") insert into " + Table + " (" + Columns + ") select " + Values + " from s");
    }
    // Walks the whole table forward and back, checking RecNo; gives the rows
    // reached forward.
    int WalkBothWays(TTable& Table)
    {
        int forward = 0;
        for (Table.First(); !Table.Eof(); Table.Next())
            EXPECT_EQ(Table.RecNo(), ++forward);
        int backward = 0;
        for (Table.Last(); !Table.Bof(); Table.Prior())
            ++backward;
        EXPECT_EQ(backward, forward);
        return forward;
    }
};

// Keys that hold no null, and rowid names, are SQLite's own rules.
INSTANTIATE_TEST_SUITE_P(SQLite, SQLiteKeysTest, testing::Values(enSQLite), EngineName);

TEST_P(SQLiteKeysTest, AColumnNamedRowidIsNotTakenForTheKey)
{
    for (const char* name : {"rowid", "ROWID", "_rowid_"}) {
        SCOPED_TRACE(name);
        Exec("drop table if exists log");
        Exec(std::string("create table log (") + name + " integer, what text)");
        Exec(std::string("insert into log (") + name + ", what) values (7, 'a'), (7, 'b'), (7, 'c')");
        auto table = Open("log");
        ASSERT_TRUE(table->CanModify());
        table->Next();
        table->Edit();
        table->FieldByName("what")->SetAsString("x");
        table->Post();
        EXPECT_EQ(Scalar("select group_concat(what, '') from (select what from log order by oid)", Session()), "axc");
        EXPECT_EQ(WalkBothWays(*table), 3);
    }
}

TEST_P(SQLiteKeysTest, ATableWithAllThreeRowidNamesTakenIsReadByPlaceAndNotWritten)
{
    Exec("create table odd (rowid text, _rowid_ text, oid text, n integer)");
    const int rows = TTable::WindowSize + 44;
    Fill("odd", "rowid, _rowid_, oid, n", "'same', 'same', 'same', n", rows);
    auto table = Open("odd");
    EXPECT_FALSE(table->CanModify());
    EXPECT_THROW(table->Edit(), EDatabaseError);
    EXPECT_EQ(table->RecordCount(), rows);
    int expected = 1;
    for (; !table->Eof(); table->Next())
        ASSERT_EQ(table->FieldByName("n")->AsInteger(), expected++);
    EXPECT_EQ(expected, rows + 1);
    EXPECT_EQ(WalkBothWays(*table), rows);
    table->Last();
    EXPECT_EQ(table->RecNo(), rows);
    EXPECT_EQ(table->MoveBy(-(TTable::WindowSize + 1)), -(TTable::WindowSize + 1));
    EXPECT_EQ(table->FieldByName("n")->AsInteger(), rows - TTable::WindowSize - 1);
}

TEST_P(SQLiteKeysTest, NullsInATextPrimaryKeyAreReachedAndWrittenOneByOne)
{
    // More null keys than a window holds, then text keys after them.
    Exec("create table codes (code text primary key, n integer)");
    const int nulls = TTable::WindowSize + 4;
    Fill("codes", "code, n", "null, n", nulls);
    Fill("codes", "code, n", "'c' || n, " + std::to_string(nulls) + " + n", 40);
    auto table = Open("codes");
    EXPECT_EQ(table->RecordCount(), nulls + 40);
    EXPECT_EQ(WalkBothWays(*table), nulls + 40);

    table->First();
    table->MoveBy(TTable::WindowSize + 1);   // a null-keyed row past the first window
    ASSERT_TRUE(table->FieldByName("code")->IsNull());
    const int64_t n = table->FieldByName("n")->AsInteger();
    table->Edit();
    table->FieldByName("n")->SetAsInteger(-n);
    table->Post();
    EXPECT_EQ(Scalar("select count(*) from codes where n < 0", Session()), "1");
    EXPECT_EQ(table->FieldByName("n")->AsInteger(), -n);
    table->Delete();
    EXPECT_EQ(Scalar("select count(*) from codes", Session()), std::to_string(nulls + 39));
}

// Another connection takes the write lock between the commit of a post (or
// a delete) and the table's reading of its rows again, which then fails with
// "database is locked": the write has committed all the same, and says so.
TEST_P(SQLiteKeysTest, AWriteThatCommittedSucceedsWhenReadingItsRowsAgainMeetsALock)
{
    Exec("create table notes (id integer primary key, note text)");
    Exec("insert into notes (note) values ('first')");
    TSession writer(nullptr);
    writer.SetSessionName("Writer");
    writer.SetBusyTimeout(0);
    TSession other(nullptr);
    other.SetSessionName("Other");
    const auto locker = other.Connection(Database());
    bool locked = false;
    // The first select after a statement that writes takes the lock away.
    const auto lockAfterTheWrite = [&] {
        locked = false;
        writer.Connection(Database())->SetTrace([&, wrote = false](const std::string& Sql) mutable {
            wrote = wrote || !Sql.starts_with("select");
            if (wrote && !locked && Sql.starts_with("select")) {
                locker->Execute("begin exclusive");
                locked = true;
            }
        });
    };

    for (const bool inserting : {true, false}) {
        SCOPED_TRACE(inserting ? "insert" : "edit");
        auto table = Open("notes", "Writer");
        lockAfterTheWrite();
        if (inserting)
            table->Append();
        else
            table->Edit();
        const std::string note = inserting ? "inserted" : "edited";
        table->FieldByName("note")->SetAsString(note);
        table->Post();
        writer.Connection(Database())->SetTrace(nullptr);
        EXPECT_TRUE(locked);
        EXPECT_EQ(table->State(), dsBrowse);
        EXPECT_EQ(table->FieldByName("note")->AsString(), note);
        locker->Execute("commit");
        EXPECT_EQ(Scalar("select count(*) from notes where note = '" + note + "'", other), "1");
        EXPECT_EQ(Scalar("select count(*) from notes", other), "2");   // once, not twice
        table->First();                                                // reads its rows again once the lock is gone
        EXPECT_EQ(WalkBothWays(*table), 2);
    }

    auto table = Open("notes", "Writer");
    table->Last();
    lockAfterTheWrite();
    table->Delete();
    writer.Connection(Database())->SetTrace(nullptr);
    EXPECT_TRUE(locked);
    EXPECT_EQ(table->FieldByName("note")->AsString(), "edited");   // the row before the one deleted
    locker->Execute("commit");
    EXPECT_EQ(Scalar("select count(*) from notes", other), "1");
}

// A blob (a picture, say) reads back as text that never equals it on disk:
// its column is left out of what a post compares, so the row's other
// columns can still be edited, and the blob is kept as it was.
TEST_P(SQLiteKeysTest, ARowHoldingABlobIsEditedAndItsBlobKept)
{
    Exec("create table pictures (id integer primary key, title text, image blob)");
    Exec("insert into pictures (title, image) values ('logo', x'89504e470d0a1a0a0000')");
    auto table = Open("pictures");
    table->Edit();
    table->FieldByName("title")->SetAsString("new logo");
    table->Post();
    TSession other(nullptr);
    other.SetSessionName("Other");
    EXPECT_EQ(Scalar("select title || ' ' || hex(image) from pictures", other), "new logo 89504E470D0A1A0A0000");
}
