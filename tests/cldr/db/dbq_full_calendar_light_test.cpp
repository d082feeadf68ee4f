// The query-highlighted calendar on real tables: the month query's texts,
// one query per month counted where the engine runs it, the cache, the
// fallback to quoted names, and the cases where no query may run.
#include <cmath>

#include "cldr/db/dbq_full_calendar_light.h"
#include "tests/cldr/db/db_calendar_fixture.h"
#include "vcl/widgets/memo.h"

using namespace vcl;
using cldr::TDBQFullCalendarLight;

namespace {

// Gives midnight of the day as a whole number, so an added fraction is a time of day: Day(2001, 3,
// 31) + 0.9 is 21:36 on that day.
TDateTime Day(int Year, int Month, int DayOfMonth) { return EncodeDate(Year, Month, DayOfMonth); }

// Copies the lit dates in list order, so one comparison with a vector checks their number, their
// order and their exact values, time of day included.
std::vector<TDateTime> Lit(const TDBQFullCalendarLight& Calendar)
{
    std::vector<TDateTime> dates;
    for (int i = 0; i < Calendar.CountDate(); ++i)
        dates.push_back(Calendar.GetDateFromList(i));
    return dates;
}

// Spells the flags as day numbers with spaces between. Index 0 is the 1st, so set flags at 2 and
// 16 read "3 17", and a month without flags reads as an empty string.
std::string Flags(const cldr::TDayFlags& Days)
{
    std::string text;
    for (int day = 1; day <= 31; ++day) {
        if (Days[static_cast<size_t>(day - 1)])
            text += (text.empty() ? "" : " ") + std::to_string(day);
    }
    return text;
}

} // namespace

// The TEST_P cases below belong to this suite. They ask IsSQLite() wherever the engines differ in
// literals, column types or the moment a bad text is refused.
QORV_DB_CALENDAR_SUITE(DBQCalendarTest);

// Kept apart from the engine suite because these cases only compare texts and set up no database.
class DBQTextTest : public TFormTest {};

TEST_F(DBQTextTest, TheMonthQueryTextsAreThePlainAndTheQuotedForm)
{
    // The table gets a name but no database and is not opened here: QueryText builds its text from
    // the table's name, the field and the date.
    auto* table = new TTable(Form());
    auto* calendar = new TDBQFullCalendarLight(Form());
    calendar->SetLookUpTable(table);
    struct Case {
        const char* Table;
        const char* Field;
        TDateTime Date;
        const char* Plain;
        const char* Quoted;
    };
    // The range is half open, from the first of the month up to but without the first of the next.
    // 17 December 2001 gives 12/1/2001 and 1/1/2002, so the year rolls over; 31 March gives 3/1
    // and 4/1, so the day within the month plays no part. Dates are month/day/year without leading
    // zeros, and a quote inside a name is doubled.
    const Case cases[] = {
        {"ORDERS", "SHIPDATE", Day(2001, 12, 17),
         R"(select distinct w.SHIPDATE from ORDERS w where (w.SHIPDATE>="12/1/2001")and((w.SHIPDATE<"1/1/2002")))",
         R"(select distinct w."SHIPDATE" from "ORDERS" w where (w."SHIPDATE">="12/1/2001")and((w."SHIPDATE"<"1/1/2002")))"},
        {"ORDERS", "SHIPDATE", Day(2002, 3, 31),
         R"(select distinct w.SHIPDATE from ORDERS w where (w.SHIPDATE>="3/1/2002")and((w.SHIPDATE<"4/1/2002")))",
         R"(select distinct w."SHIPDATE" from "ORDERS" w where (w."SHIPDATE">="3/1/2002")and((w."SHIPDATE"<"4/1/2002")))"},
        // Names that are no plain identifiers never stand bare.
        {"Order Lines", "ship\"date", Day(2001, 12, 17),
         R"(select distinct w."ship""date" from "Order Lines" w where (w."ship""date">="12/1/2001")and((w."ship""date"<"1/1/2002")))",
         R"(select distinct w."ship""date" from "Order Lines" w where (w."ship""date">="12/1/2001")and((w."ship""date"<"1/1/2002")))"},
        {"x; drop table t", "d", Day(2001, 12, 17),
         R"(select distinct w.d from "x; drop table t" w where (w.d>="12/1/2001")and((w.d<"1/1/2002")))",
         R"(select distinct w."d" from "x; drop table t" w where (w."d">="12/1/2001")and((w."d"<"1/1/2002")))"},
    };
    // One calendar serves all the rows, so each row sets table, field and date before it asks for
    // both forms.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Table);
        table->SetTableName(c.Table);
        calendar->SetLookUpField(c.Field);
        calendar->SetDate(c.Date);
        EXPECT_EQ(calendar->QueryText(false), c.Plain);
        EXPECT_EQ(calendar->QueryText(true), c.Quoted);
    }
}

TEST_P(DBQCalendarTest, OneQueryPerMonthAndTheCacheReplaysItsDaysAtMidnight)
{
    MakeOrders({"2001-03-03", "2001-03-17", "2001-03-17", "2001-04-09", "2001-05-01"});
    auto* table = OpenOrders();
    // Counting starts once the table is open, so what opening it sends does not count.
    CountQueries();
    auto* calendar = MakeCalendar<TDBQFullCalendarLight>("");
    calendar->SetLookUpTable(table);
    calendar->SetLookUpField("shipdate");
    calendar->SetDate(Day(2001, 3, 10));
    // Setting the table and the field asked nothing; the one query comes from the move to March.
    EXPECT_EQ(Queries(), 1);
    EXPECT_EQ(calendar->Query()->SQL()->Count(), 1);
    // Two orders ship on the 17th, yet it is lit once, as the query selects distinct values.
    EXPECT_EQ(Lit(*calendar), (std::vector<TDateTime>{Day(2001, 3, 3), Day(2001, 3, 17)}));
    calendar->SetDate(Day(2001, 3, 20));   // the same month
    // The move to 20 March stays within a cached month, so the second query counted below is the
    // one for April.
    ClickAt(calendar->NextMonthBtn(), 4, 4);
    EXPECT_EQ(Queries(), 2);
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 4, 9)));
    // Clear empties the list of lit dates but leaves the month cache alone; otherwise the clicks
    // below would have to query again.
    calendar->Clear();
    for (int i = 0; i < 3; ++i) {   // March again, and April, however often
        ClickAt(calendar->PrevMonthBtn(), 4, 4);
        ClickAt(calendar->NextMonthBtn(), 4, 4);
    }
    EXPECT_EQ(Queries(), 2);
    // After three rounds of replay each date stands in the list once: a replayed month does not
    // add its days a second time.
    EXPECT_EQ(Lit(*calendar), (std::vector<TDateTime>{Day(2001, 3, 3), Day(2001, 3, 17), Day(2001, 4, 9)}));
    cldr::TDayFlags march{};
    // A moment late on the 31st still finds March's entry, since the cache is asked by month and
    // not by exact date.
    ASSERT_TRUE(calendar->MonthCache().DateState(Day(2001, 3, 31) + 0.9, march));
    EXPECT_EQ(Flags(march), "3 17");
    EXPECT_EQ(calendar->Query()->State(), dsInactive);   // closed between runs
}

// The field holds moments: each is lit as it is, flagged by its day; a
// value in the last 8.64 seconds of the 31st counts as the next month's
// and lights nothing here.
TEST_P(DBQCalendarTest, MomentsLightTheirDaysAndNothingOutsideTheMonth)
{
    MakeOrders({"2001-12-01"});
    // PostgreSQL takes a typed timestamp literal; SQLite has no such literal and gets the bare
    // string.
    const std::string ts = IsSQLite() ? "" : "timestamp ";
    Exec("insert into orders (shipped) values (" + ts + "'2001-12-05 14:30:00')");
    // This row passes the query's own bound, below 1/1/2002, so it is the calendar that leaves it
    // out after the fetch. 8.64 seconds are 0.0001 of a day, and this value lies one second before
    // midnight.
    Exec("insert into orders (shipped) values (" + ts + "'2001-12-31 23:59:59')");
    Exec("insert into orders (shipped) values (" + ts + "'2001-12-01 00:00:00')");
    auto* table = OpenOrders();
    auto* calendar = MakeCalendar<TDBQFullCalendarLight>("");
    calendar->SetLookUpTable(table);
    calendar->SetLookUpField("shipped");
    calendar->SetDate(Day(2001, 12, 10));
    // 14.5 / 24 is 14:30, so the list holds the full moment, while the flags checked below keep
    // only the day.
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 12, 5) + (14.5 / 24)));
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 12, 1)));
    EXPECT_EQ(calendar->CountDate(), 2);
    cldr::TDayFlags december{};
    ASSERT_TRUE(calendar->MonthCache().DateState(Day(2001, 12, 1), december));
    EXPECT_EQ(Flags(december), "1 5");
}

TEST_P(DBQCalendarTest, ABlankMemoCoversTheGridWhileTheQueryRuns)
{
    MakeOrders({"2001-12-17"});
    auto* table = OpenOrders();
    auto* calendar = MakeCalendar<TDBQFullCalendarLight>("");
    calendar->SetLookUpTable(table);
    calendar->SetLookUpField("shipdate");
    // The checks sit in a handler, which might not be called at all. The flag is set only after
    // the memo was found, because a failed ASSERT_NE leaves just the lambda and not the test.
    bool seen = false;
    // The list changes while the memo is still up, which makes this event the place to look at it
    // from inside SetDate.
    calendar->SetOnListChange([&](TObject*) {
        TWinControl* memo = calendar->QueryMemo();
        ASSERT_NE(memo, nullptr);
        seen = true;
        EXPECT_EQ(memo->Parent(), calendar);
        EXPECT_TRUE(memo->Visible());
        EXPECT_EQ(memo->BoundsRect(), calendar->Calendar()->BoundsRect());
        EXPECT_EQ(static_cast<TMemo*>(memo)->Text(), "");
        TBitmap shot;
        Form()->PaintTo(shot);   // what the window shows meanwhile: the memo's blank face over the grid
        // The grid's rectangle is relative to the calendar, so the calendar's own Left and Top are
        // added to reach the same point in the picture of the form.
        const TRect grid = calendar->Calendar()->BoundsRect();
        EXPECT_TRUE(PixelIs(shot, calendar->Left() + grid.Left + grid.Width() / 2,
                            calendar->Top() + grid.Top + grid.Height() / 2, clWindow));
    });
    calendar->SetDate(Day(2001, 12, 10));
    EXPECT_TRUE(seen);
    EXPECT_EQ(calendar->QueryMemo(), nullptr);
    // QueryMemo could be null while the memo was still a child, so the children are searched as
    // well.
    for (int i = 0; i < calendar->ControlCount(); ++i)
        EXPECT_EQ(dynamic_cast<TMemo*>(calendar->Controls(i)), nullptr);
}

// PostgreSQL keeps the case of quoted names: the plain form folds ORDERS to
// orders and fails; the calendar flips to the quoted form, which works.
TEST_P(DBQCalendarTest, AFailedPlainQueryFallsBackToQuotedNames)
{
    if (IsSQLite())
        GTEST_SKIP() << "SQLite ignores the case of names: the plain form works there";
    // The quotes keep the names in capitals, so an unquoted ORDERS, folded to orders, does not
    // match this table.
    Exec(R"(create table "ORDERS" (id serial primary key, "SHIPDATE" date))");
    Exec(R"(insert into "ORDERS" ("SHIPDATE") values (date '2001-12-17'), (date '2002-01-09'))");
    auto* table = OpenOrders("ORDERS");
    CountQueries();
    auto* calendar = MakeCalendar<TDBQFullCalendarLight>("");
    calendar->SetLookUpTable(table);
    calendar->SetLookUpField("SHIPDATE");
    calendar->SetDate(Day(2001, 12, 10));
    // One failure turns on the quoted form, but the query is not repeated within the same visit,
    // so December stays unlit for now.
    EXPECT_EQ(calendar->FailCount(), 1);
    EXPECT_TRUE(calendar->Quoted());
    EXPECT_EQ(calendar->CountDate(), 0);
    EXPECT_FALSE(calendar->MonthCache().DateIsInList(Day(2001, 12, 1)));   // failed: asked again next visit
    ClickAt(calendar->NextMonthBtn(), 4, 4);
    EXPECT_TRUE(calendar->DateIsInList(Day(2002, 1, 9)));
    EXPECT_EQ(calendar->Query()->SQL()->Count(), 1);
    ClickAt(calendar->PrevMonthBtn(), 4, 4);
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 12, 17)));
    // The two later successes neither raise the count of failures nor set it back.
    EXPECT_EQ(calendar->FailCount(), 1);
    // The three are the failed plain query for December, the quoted one for January and the quoted
    // one for December on the way back.
    EXPECT_EQ(Queries(), 3);
}

TEST_P(DBQCalendarTest, AfterThreeFailuresAClosedTableOpensNoQuery)
{
    MakeOrders({"2001-12-17"});
    auto* table = OpenOrders();
    CountQueries();
    auto* calendar = MakeCalendar<TDBQFullCalendarLight>("");
    calendar->SetLookUpTable(table);
    calendar->SetLookUpField("nosuchfield");
    calendar->SetDate(Day(2001, 1, 10));
    // SetDate asked for January; the two clicks ask for February and March, which makes three
    // failures.
    for (int i = 0; i < 2; ++i)
        ClickAt(calendar->NextMonthBtn(), 4, 4);
    EXPECT_EQ(calendar->FailCount(), 3);
    EXPECT_EQ(Queries(), IsSQLite() ? 0 : 3);   // SQLite rejects the text before it runs; the server after
    const int sent = Queries();
    // The query count stays at 0 on SQLite even for a rejected text, so the last text given to the
    // engine is kept as a second witness.
    const std::string before = calendar->Query()->EngineText();
    table->Close();
    ClickAt(calendar->NextMonthBtn(), 4, 4);
    EXPECT_EQ(calendar->FailCount(), 3);
    EXPECT_EQ(Queries(), sent);
    EXPECT_EQ(calendar->Query()->EngineText(), before);   // nothing reached the engine
    EXPECT_EQ(calendar->MonthCache().Count(), 0);
    // Three failures do not shut the calendar off for good: with the table open again and a field
    // that exists, the next move queries and lights its day.
    table->Open();
    calendar->SetLookUpField("shipdate");
    calendar->SetDate(Day(2001, 12, 10));
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 12, 17)));
}

TEST_P(DBQCalendarTest, NoQueryWithoutAFieldNorInTheDesigner)
{
    MakeOrders({"2001-12-17"});
    auto* table = OpenOrders();
    CountQueries();
    auto* calendar = MakeCalendar<TDBQFullCalendarLight>("");
    calendar->SetLookUpTable(table);
    // The table is set but the field is still empty, so the move asks nothing and caches nothing.
    calendar->SetDate(Day(2001, 12, 10));
    EXPECT_EQ(calendar->MonthCache().Count(), 0);
    calendar->SetLookUpField("shipdate");
    calendar->SetDesigning(true);
    // Both moves change the month, which outside the designer would run a query each time.
    calendar->SetDate(Day(2002, 1, 10));
    calendar->SetDate(Day(2001, 12, 11));
    // 700 is past the re-check interval of 600, so the timer is due when the messages are
    // processed.
    Clock().Advance(700);
    ProcessMessages();   // the re-check ticks in the designer too, and asks nothing
    EXPECT_EQ(Queries(), 0);
    EXPECT_EQ(calendar->MonthCache().Count(), 0);
    EXPECT_EQ(calendar->CountDate(), 0);
}

// A month reached without a query (the table set after the move) is lit by
// the re-check timer.
TEST_P(DBQCalendarTest, TheRecheckLightsAMonthReachedWithoutAQuery)
{
    MakeOrders({"2001-12-17"});
    auto* table = OpenOrders();
    auto* calendar = MakeCalendar<TDBQFullCalendarLight>("");
    // The order matters: the date moves while there is neither table nor field, so December is
    // reached without a query, and setting the two afterwards does not ask for it either.
    calendar->SetDate(Day(2001, 12, 10));
    calendar->SetLookUpTable(table);
    calendar->SetLookUpField("shipdate");
    EXPECT_EQ(calendar->RedrawTimer()->Interval(), 600u);
    EXPECT_FALSE(calendar->DateIsInList(Day(2001, 12, 17)));
    // The tick needs both steps: the test's clock is moved by exactly one interval, then the
    // messages are processed.
    Clock().Advance(600);
    ProcessMessages();
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 12, 17)));
}

TEST_P(DBQCalendarTest, ChangingWhatIsAskedEmptiesTheCacheAndALostTableIsLetGo)
{
    MakeOrders({"2001-12-17"});
    auto* table = OpenOrders();
    auto* calendar = MakeCalendar<TDBQFullCalendarLight>("");
    calendar->SetLookUpTable(table);
    calendar->SetLookUpField("shipdate");
    calendar->SetDate(Day(2001, 12, 10));
    ASSERT_EQ(calendar->MonthCache().Count(), 1);
    // Cached days were read from the old field and would be wrong for the new one, so the cache
    // goes with it.
    calendar->SetLookUpField("shipped");
    EXPECT_EQ(calendar->MonthCache().Count(), 0);
    calendar->SetDate(Day(2002, 1, 10));
    ASSERT_EQ(calendar->MonthCache().Count(), 1);
    // Changing the form of the names changes the query text, and that empties the cache just as a
    // new field does.
    calendar->SetQuoted(true);
    EXPECT_EQ(calendar->MonthCache().Count(), 0);
    // The calendar must notice the deletion by itself; its reference turns null, and the next move
    // takes the path without a table.
    delete table;   // its source lets go of it too
    EXPECT_EQ(calendar->LookUpTable(), nullptr);
    calendar->SetDate(Day(2002, 2, 10));   // no table: nothing asked, nothing dangling
    EXPECT_EQ(calendar->MonthCache().Count(), 0);
}

// Names that are no plain identifiers reach the engine quoted, so even the
// plain form finds them at the first try, and a name that tries to end the
// text early is only a name that no table has.
TEST_P(DBQCalendarTest, NamesThatAreNoIdentifiersAreQuotedForTheEngine)
{
    Exec(std::string(R"(create table "Order Lines" (id )") + (IsSQLite() ? "integer" : "serial") +
         R"( primary key, "ship""date" date))");
    Exec(std::string(R"(insert into "Order Lines" ("ship""date") values )") +
         (IsSQLite() ? "('2001-12-17')" : "(date '2001-12-17')"));
    auto* lines = new TTable(Form());
    lines->SetDatabaseName(Database());
    lines->SetTableName("Order Lines");
    lines->Open();
    CountQueries();
    auto* calendar = MakeCalendar<TDBQFullCalendarLight>("");
    calendar->SetLookUpTable(lines);
    calendar->SetLookUpField("ship\"date");
    calendar->SetDate(Day(2001, 12, 10));
    // No failure and no switch to the quoted form: the plain text already put quotes around these
    // two names.
    EXPECT_EQ(calendar->FailCount(), 0);
    EXPECT_FALSE(calendar->Quoted());
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 12, 17)));

    // The quotes inside this name are doubled, so the whole of it stays one column name. The query
    // fails for want of such a column, and the drop within it is never a statement.
    calendar->SetLookUpField(R"(x" from "Order Lines" w; drop table "Order Lines"; --)");
    calendar->SetDate(Day(2002, 1, 10));
    EXPECT_EQ(calendar->FailCount(), 1);
    calendar->SetLookUpField("ship\"date");
    calendar->SetDate(Day(2001, 12, 10));
    // The table is still there and its day lights again. For these two names the plain and the
    // quoted text are the same, so it makes no difference which form is in force after the
    // failure.
    EXPECT_TRUE(lines->Exists());
    EXPECT_TRUE(calendar->DateIsInList(Day(2001, 12, 17)));
}
