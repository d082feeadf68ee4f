// Tables on both engines: fields by declared type, moving through rows
// fetched a window at a time, editing, posting, cancelling, inserting and
// deleting, each checked on disk through a second connection.
#include <gtest/gtest.h>

#include <memory>

#include "tests/vcl/data/data_fixture.h"
#include "vcl/data/query.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"
#include "vcl/sysutils/datetime.h"
#include "vcl/sysutils/exceptions.h"

using namespace vcl;

// Each TEST_P of this suite runs twice, once per engine; a case that differs between them asks
// IsSQLite().
QORV_DB_SUITE(TableTest);

namespace {

// Opens the orders table of a test's database, with the names set before Open, which works from
// them. The table gets no owner, so the returned pointer alone deletes it. Tests that pass
// "Second" first create the session of that name.
std::unique_ptr<TTable> OpenOrders(const std::string& Database, const std::string& Session = "")
{
    auto table = std::make_unique<TTable>(nullptr);
    table->SetName("Orders");
    table->SetDatabaseName(Database);
    table->SetSessionName(Session);
    table->SetTableName("orders");
    table->Open();
    return table;
}

}   // namespace

TEST_P(TableTest, FieldsFollowTheDeclaredColumnTypes)
{
    MakeOrders(1);
    auto table = OpenOrders(Database());
    struct Case {
        const char* Name;
        TFieldType Type;
        bool IsDateTimeField;
    };
    // Listed in the order in which MakeOrders declares the columns, since the loop below compares
    // them with the fields by index.
    const Case cases[] = {
        {"id", ftInteger, false},      {"shipdate", ftDate, true}, {"note", ftString, false},
        {"created", ftDateTime, true}, {"amount", ftFloat, false}, {"paid", ftBoolean, false},
    };
    ASSERT_EQ(table->FieldCount(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(cases[i].Name);
        TField* field = table->Fields(i);
        EXPECT_EQ(field->FieldName(), cases[i].Name);
        EXPECT_EQ(field->DataType(), cases[i].Type);
        // A ftDate field must pass this cast as well as a ftDateTime one, so code that handles any
        // date column can test for TDateTimeField alone.
        EXPECT_EQ(dynamic_cast<TDateTimeField*>(field) != nullptr, cases[i].IsDateTimeField);
    }
    // The column is declared in lower case: the lookup by name ignores case.
    EXPECT_NE(dynamic_cast<TDateField*>(table->FieldByName("SHIPDATE")), nullptr);
    // Row 1 of MakeOrders: 2001-11-28 plus 1 day, note "n1", amount 1 * 1.5, and paid true because
    // 1 % 2 is 1.
    EXPECT_EQ(table->FieldByName("shipdate")->AsDateTime(), EncodeDate(2001, 11, 29));
    EXPECT_EQ(table->FieldByName("note")->AsString(), "n1");
    EXPECT_DOUBLE_EQ(table->FieldByName("amount")->AsFloat(), 1.5);
    EXPECT_TRUE(table->FieldByName("paid")->AsBoolean());
    // A null date reads as 0, and IsNull tells it from 30 December 1899.
    EXPECT_TRUE(table->FieldByName("created")->IsNull());
    EXPECT_EQ(table->FieldByName("created")->AsDateTime(), 0.0);
}

TEST_P(TableTest, MovesBothWaysAcrossFetchWindows)
{
    // Two full windows and ten rows more, so a walk from end to end needs rows beyond the second
    // window in either direction.
    const int rows = TTable::WindowSize * 2 + 10;
    MakeOrders(rows);
    auto table = OpenOrders(Database());
    EXPECT_TRUE(table->Bof());
    EXPECT_FALSE(table->Eof());
    EXPECT_EQ(table->RecordCount(), rows);

    int seen = 0;
    // Next on the last record doesn't move but sets Eof, which ends the loop. The body has then
    // run once for each record, so seen equals rows.
    for (; !table->Eof(); table->Next()) {
        ++seen;
        ASSERT_EQ(table->FieldByName("id")->AsInteger(), seen);
        ASSERT_EQ(table->RecNo(), seen);
    }
    EXPECT_EQ(seen, rows);
    EXPECT_EQ(table->FieldByName("id")->AsInteger(), rows);   // Eof stays on the last record

    // Starts on the last record, where the loop above stopped. Bof turns true only when Prior
    // finds nothing before record 1, so id 1 is checked too.
    for (int id = rows; !table->Bof(); table->Prior(), --id)
        ASSERT_EQ(table->FieldByName("id")->AsInteger(), id);
    EXPECT_EQ(table->FieldByName("id")->AsInteger(), 1);

    table->Last();
    EXPECT_TRUE(table->Eof());
    EXPECT_EQ(table->FieldByName("id")->AsInteger(), rows);
    EXPECT_EQ(table->RecNo(), rows);
    // MoveBy returns the distance really moved, negative for backwards. This one is longer than a
    // window: with W for WindowSize, it goes from record 2W + 10 to record W + 5.
    EXPECT_EQ(table->MoveBy(-(TTable::WindowSize + 5)), -(TTable::WindowSize + 5));
    EXPECT_EQ(table->FieldByName("id")->AsInteger(), rows - TTable::WindowSize - 5);
    EXPECT_EQ(table->RecNo(), rows - TTable::WindowSize - 5);
    table->First();
    // No record lies before the first, so the move covers 0 of the 3 asked for and sets Bof.
    EXPECT_EQ(table->MoveBy(-3), 0);
    EXPECT_TRUE(table->Bof());
}

TEST_P(TableTest, AnEmptyTableIsBothBofAndEof)
{
    MakeOrders(0);
    auto table = OpenOrders(Database());
    EXPECT_TRUE(table->Bof());
    EXPECT_TRUE(table->Eof());
    EXPECT_TRUE(table->IsEmpty());
    EXPECT_EQ(table->RecordCount(), 0);
    // Records count from 1, so 0 stands for having no current record.
    EXPECT_EQ(table->RecNo(), 0);
    // Moving in an empty table must not raise, and its fields can still be read, as null.
    table->Next();
    EXPECT_TRUE(table->FieldByName("shipdate")->IsNull());
}

TEST_P(TableTest, APostedDateIsReadBackByASecondConnection)
{
    MakeOrders(3);
    auto table = OpenOrders(Database());
    table->Next();
    table->Edit();
    EXPECT_EQ(table->State(), dsEdit);
    table->FieldByName("shipdate")->SetAsDateTime(EncodeDate(2001, 12, 17) + 0.5);   // the day is kept, not the time
    // A TDateTime counts days, with the time as the fraction, so date and time are simply added:
    // 14:30 is 14.5 / 24, about 0.604.
    table->FieldByName("created")->SetAsDateTime(EncodeDate(2001, 12, 17) + EncodeTime(14, 30, 0, 0));
    table->Post();
    EXPECT_EQ(table->State(), dsBrowse);

    // Reads through a connection of its own, so it sees the new values only once Post has
    // committed them. It is declared before reader and therefore outlives the table that works
    // through it.
    TSession second(nullptr);
    second.SetSessionName("Second");
    EXPECT_EQ(Scalar("select shipdate from orders where id = 2", second), "2001-12-17");
    EXPECT_EQ(Scalar("select created from orders where id = 2", second), "2001-12-17 14:30:00");
    auto reader = OpenOrders(Database(), "Second");
    reader->Next();
    EXPECT_EQ(reader->FieldByName("shipdate")->AsDateTime(), EncodeDate(2001, 12, 17));
    EXPECT_EQ(reader->FieldByName("created")->AsDateTime(), EncodeDate(2001, 12, 17) + EncodeTime(14, 30, 0, 0));
}

// An edit ends here in three ways: Cancel brings back the old value, a move posts a changed
// record, and a move away from an untouched one leaves the row as it was.
TEST_P(TableTest, CancelRestoresAndScrollingAwayPosts)
{
    MakeOrders(3);
    auto table = OpenOrders(Database());
    table->Edit();
    table->FieldByName("note")->SetAsString("changed");
    table->Cancel();
    EXPECT_EQ(table->FieldByName("note")->AsString(), "n1");
    EXPECT_EQ(Scalar("select note from orders where id = 1", Session()), "n1");

    table->Edit();
    table->FieldByName("note")->SetAsString("kept");
    table->Next();   // posts the edited record first
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(table->FieldByName("id")->AsInteger(), 2);
    EXPECT_EQ(Scalar("select note from orders where id = 1", Session()), "kept");

    table->Edit();   // nothing written: the move gives the record up unchanged
    table->Next();
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(Scalar("select note from orders where id = 2", Session()), "n2");
}

TEST_P(TableTest, InsertTakesTheEnginesKeyAndDefaultsDeleteMovesOn)
{
    MakeOrders(3);
    auto table = OpenOrders(Database());
    table->Append();
    EXPECT_EQ(table->State(), dsInsert);
    // The key stays null until Post, as only the engine knows the next number. Ids 1 to 3 are
    // taken by MakeOrders, so the new row gets 4.
    EXPECT_TRUE(table->FieldByName("id")->IsNull());
    table->FieldByName("note")->SetAsString("new");
    table->FieldByName("shipdate")->SetAsString("2002-01-05");
    table->Post();
    EXPECT_EQ(table->FieldByName("id")->AsInteger(), 4);   // given by the engine, read back
    EXPECT_EQ(table->FieldByName("note")->AsString(), "new");
    EXPECT_EQ(table->RecordCount(), 4);
    EXPECT_EQ(table->RecNo(), 4);
    EXPECT_EQ(Scalar("select shipdate from orders where id = 4", Session()), "2002-01-05");

    table->First();
    table->Next();
    // The records are 1, 2, 3 and 4. This deletes 2 and lands on 3; the next, after Last, deletes
    // 4 and falls back to 3; two more remove 3 and 1. A fifth Delete has no record to work on and
    // raises.
    table->Delete();
    EXPECT_EQ(table->FieldByName("id")->AsInteger(), 3);   // the next record takes its place
    EXPECT_EQ(table->RecordCount(), 3);
    EXPECT_EQ(Scalar("select count(*) from orders where id = 2", Session()), "0");
    table->Last();
    table->Delete();
    EXPECT_EQ(table->FieldByName("id")->AsInteger(), 3);   // the last gone: the one before it
    table->Delete();
    table->Delete();
    EXPECT_TRUE(table->IsEmpty());
    EXPECT_THROW(table->Delete(), EDatabaseError);

    // Edit on an empty table begins a new record.
    table->Edit();
    EXPECT_EQ(table->State(), dsInsert);
    // The record begun by Edit was never posted, so giving it up leaves the table empty.
    table->Cancel();
    EXPECT_TRUE(table->IsEmpty());
}

TEST_P(TableTest, ExistsAsksTheDatabase)
{
    MakeOrders(0);
    // Never opened in this test: Exists needs only the database and table names, and a changed
    // name is asked about afresh.
    TTable table(nullptr);
    table.SetDatabaseName(Database());
    table.SetTableName("orders");
    EXPECT_TRUE(table.Exists());
    table.SetTableName("nosuch");
    EXPECT_FALSE(table.Exists());
}

TEST_P(TableTest, ATableWithoutPrimaryKeyIsKeyedByTheEngine)
{
    // No primary key is declared, so the table has to tell its rows apart by something the engine
    // itself provides.
    Exec("create table log (at date, what text)");
    Exec("insert into log values ('2001-12-01', 'a'), ('2001-12-02', 'b')");
    auto table = std::make_unique<TTable>(nullptr);
    table->SetDatabaseName(Database());
    table->SetTableName("log");
    table->Open();
    EXPECT_EQ(table->RecordCount(), 2);
    table->Last();
    EXPECT_EQ(table->FieldByName("what")->AsString(), "b");
    // SQLite keys by rowid, which a write keeps; a PostgreSQL row's ctid moves
    // with every write, so there such a table can only be read.
    EXPECT_EQ(table->CanModify(), IsSQLite());
    if (IsSQLite()) {
        table->Edit();
        table->FieldByName("what")->SetAsString("c");
        table->Post();
        // Looks the row up by its date, to show that the post reached the second row, the one Last
        // had moved to.
        EXPECT_EQ(Scalar("select what from log where at = '2001-12-02'", Session()), "c");
    }
}

TEST_P(TableTest, FieldsConvertWhereTheValueAllowsAndRaiseWhereNot)
{
    MakeOrders(1);
    auto table = OpenOrders(Database());
    table->Edit();
    // Each of the three values is given in a type other than its column's own: an integer for a
    // float, a word for a boolean, and text with a T between date and time for a timestamp.
    table->FieldByName("amount")->SetAsInteger(3);
    table->FieldByName("paid")->SetAsString("no");
    table->FieldByName("created")->SetAsString("2001-12-24T08:15:30");
    table->Post();
    EXPECT_DOUBLE_EQ(table->FieldByName("amount")->AsFloat(), 3.0);
    EXPECT_EQ(table->FieldByName("amount")->AsInteger(), 3);
    EXPECT_EQ(table->FieldByName("paid")->AsString(), "False");
    EXPECT_EQ(table->FieldByName("created")->AsDateTime(), EncodeDate(2001, 12, 24) + EncodeTime(8, 15, 30, 0));
    EXPECT_EQ(table->FieldByName("id")->AsString(), "1");

    table->Edit();
    EXPECT_THROW(table->FieldByName("id")->SetAsString("abc"), EConvertError);
    // Text has to convert as a whole: the leading 1.5 is not taken while the x is dropped.
    EXPECT_THROW(table->FieldByName("amount")->SetAsString("1.5x"), EConvertError);
    EXPECT_THROW(table->FieldByName("paid")->SetAsString("perhaps"), EConvertError);
    EXPECT_THROW(table->FieldByName("shipdate")->SetAsString("2001-13-01"), EConvertError);
    // A fraction is refused by an integer field, not rounded or cut off.
    EXPECT_THROW(table->FieldByName("id")->SetAsFloat(1.5), EConvertError);
    // The note column takes any text, so here it is the reading that raises, not the writing.
    EXPECT_THROW(table->FieldByName("note")->AsDateTime(), EConvertError);   // "n1" is no date
    EXPECT_THROW(table->FieldByName("note")->AsInteger(), EConvertError);
    table->Cancel();
    EXPECT_FALSE(table->Modified());
}

// What a date column may hold, as SQLite users and PostgreSQL store it:
// each value is read as its moment, or is no date (AsDateTime raises, AsString
// shows it as stored, IsNull stays false), and a date written over one that
// is none is on disk.
TEST_P(TableTest, DateColumnsReadTheFormsStoredAndRefuseWhatIsNoDate)
{
    // Marks a case whose value is no date. It is compared with ==, which is exact because the
    // cases hold this same constant, and it lies far below any date in the list.
    constexpr double NoDate = -1e9;
    const TDateTime day = EncodeDate(2001, 12, 24);
    // The two value texts are SQL expressions and go into the insert as they stand, so string
    // literals carry their own quotes.
    struct TCase {
        const char* Column;
        const char* SQLite;   // nullptr: not a value of this engine
        const char* PostgreSQL;
        double Expected;
    };
    // SQLite may hold a moment as text, a julian day or unix seconds. Noon on 2001-12-24 is julian
    // day 2452268 and its midnight is 1009152000 in unix seconds; both are stored as integers, so
    // only their size tells them apart. On PostgreSQL the timestamptz case needs a session in UTC,
    // since storing it in a timestamp column converts it to the session's zone.
    const TCase cases[] = {
        {"shipdate", "'2001-12-24'", "date '2001-12-24'", day},
        {"created", "'2001-12-24 08:15'", "timestamp '2001-12-24 08:15'", day + EncodeTime(8, 15, 0, 0)},
        {"created", "'2001-12-24T08:15:30.250Z'", "timestamptz '2001-12-24 08:15:30.25+00'",
         day + EncodeTime(8, 15, 30, 250)},
        {"created", "julianday('2001-12-24 12:00')", nullptr, day + 0.5},   // a whole number: stored as INTEGER
        {"shipdate", "julianday('2001-12-24')", nullptr, day},
        {"created", "unixepoch('2001-12-24 06:00')", nullptr, day + 0.25},
        {"shipdate", "cast(strftime('%s', '2001-12-24') as integer)", nullptr, day},
        {"shipdate", "'soon'", "'infinity'", NoDate},
        {"shipdate", "'2001-02-30'", "'10000-01-01'", NoDate},
        {"created", "'24/12/2001'", "'0044-03-15 12:00 BC'", NoDate},
        {"shipdate", "45000.5", nullptr, NoDate},   // a day serial, not a julian day
        {"created", "1e15", nullptr, NoDate},       // unix seconds far beyond the year 9999
    };
    MakeOrders(0);
    int rows = 0;
    std::vector<const TCase*> stored;
    std::string firstNoDate;   // the note of its row
    for (const TCase& c : cases) {
        const char* value = IsSQLite() ? c.SQLite : c.PostgreSQL;
        if (!value)
            continue;
        // Only stored cases are numbered, so the notes run without gaps and the rows get their ids
        // in the order of stored.
        const std::string note = "n" + std::to_string(++rows);
        Exec("insert into orders (note, " + std::string(c.Column) + ") values ('" + note + "', " + value + ")");
        stored.push_back(&c);
        // 'soon' is the eighth SQLite case, note "n8"; PostgreSQL skips four cases before
        // 'infinity', note "n4". The write at the end goes to shipdate, so the first NoDate case
        // must be one of that column.
        if (c.Expected == NoDate && firstNoDate.empty())
            firstNoDate = note;
    }
    auto table = OpenOrders(Database());
    // Walks the table and stored in step: the Next at the end of each round must run for both
    // kinds of case, or later rows would be checked against the wrong one.
    for (const TCase* c : stored) {
        SCOPED_TRACE(IsSQLite() ? c->SQLite : c->PostgreSQL);
        TField* field = table->FieldByName(c->Column);
        EXPECT_FALSE(field->IsNull());
        // A value that is no date must raise yet still show as text. For the others the tolerance
        // of 1e-8 days is about 0.86 ms.
        if (c->Expected == NoDate) {
            EXPECT_THROW(field->AsDateTime(), EConvertError);
            EXPECT_FALSE(field->AsString().empty());
        } else
            EXPECT_NEAR(field->AsDateTime(), c->Expected, 1e-8);   // a julian day's double carries no exact millisecond
        table->Next();
    }
    // A date written over the first value that is none ('soon', 'infinity').
    table->First();
    // Eof stops the search if no note matches, as Next would otherwise stay on the last record for
    // ever.
    while (!table->Eof() && table->FieldByName("note")->AsString() != firstNoDate)
        table->Next();
    table->Edit();
    table->FieldByName("shipdate")->SetAsDateTime(day);
    table->Post();
    TSession second(nullptr);
    second.SetSessionName("Second");
    EXPECT_EQ(Scalar("select shipdate from orders where note = '" + firstNoDate + "'", second), "2001-12-24");
}

TEST_P(TableTest, APostIsOnDiskWhileAQueryOfTheSameDatabaseIsStillReading)
{
    MakeOrders(50);
    TQuery reading(nullptr);
    reading.SetDatabaseName(Database());
    reading.SQL()->Add("select id from orders order by id");
    reading.Open();
    // Moves to id 2 and leaves the query open, with 48 rows still ahead, while the table posts.
    reading.Next();   // part-way through its rows

    auto table = OpenOrders(Database());
    table->Edit();
    table->FieldByName("note")->SetAsString("during");
    table->Post();
    TSession second(nullptr);
    second.SetSessionName("Second");
    // Asked through the second session's own connection, so the open query must not hold back the
    // commit of the post.
    EXPECT_EQ(Scalar("select note from orders where id = 1", second), "during");

    // The query goes on where it was, to its last row.
    int64_t expected = 2;
    for (; !reading.Eof(); reading.Next())
        ASSERT_EQ(reading.Fields(0)->AsInteger(), expected++);
    // Ids 2 to 50 each raised expected by one, so 51 shows that the query lost no row and ended at
    // the last.
    EXPECT_EQ(expected, 51);
}
