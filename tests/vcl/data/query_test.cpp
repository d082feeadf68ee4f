// Queries on both engines: the text as lines, parameters by name, and the
// month query of the query-highlighted calendar in its two forms, compared
// as real dates through the date column's index.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <memory>

#include "tests/vcl/data/data_fixture.h"
#include "vcl/data/query.h"
#include "vcl/data/session.h"
#include "vcl/sysutils/datetime.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/format.h"

using namespace vcl;

QORV_DB_SUITE(QueryTest);

namespace {

// The calendar's month query, as it builds it: plain or with quoted names.
std::string MonthQuery(bool Quoted, const std::string& Field, const std::string& Table, int Month, int Year)
{
    // The upper bound is the first day of the following month, itself left out, so month lengths
    // don't matter. December rolls over: month 12 of 2001 gives >= 12/1/2001 and < 1/1/2002.
    const int nextMonth = Month == 12 ? 1 : Month + 1;
    const int nextYear = Month == 12 ? Year + 1 : Year;
    const char* plain = R"(select distinct w.%s from %s w where (w.%s>="%d/%d/%d")and((w.%s<"%d/%d/%d")))";
    // Quotes the field and table names but takes the same ten arguments in the same order as the
    // plain text, so one Format call serves both.
    const char* quoted = R"(select distinct w."%s" from "%s" w where (w."%s">="%d/%d/%d")and((w."%s"<"%d/%d/%d")))";
    return Format(Quoted ? quoted : plain, {Field, Table, Field, Month, 1, Year, Field, nextMonth, 1, nextYear});
}

// Reads from the current record to the end and leaves the query at Eof. The month query has no
// "order by", so the dates are sorted here to be comparable.
std::vector<TDateTime> ReadDates(TQuery& Query)
{
    std::vector<TDateTime> dates;
    for (; !Query.Eof(); Query.Next())
        dates.push_back(Query.Fields(0)->AsDateTime());
    std::sort(dates.begin(), dates.end());
    return dates;
}

}   // namespace

TEST_P(QueryTest, RunsItsLinesWithParametersBoundByName)
{
    MakeOrders(40);
    TQuery query(nullptr);
    query.SetDatabaseName(Database());
    query.SQL()->Add("select id, note from orders");
    query.SQL()->Add("where id >= :Low and note <> :Skip and shipdate < :Before order by id");
    // The parameters are known as soon as the text is set, before the query is opened.
    ASSERT_EQ(query.ParamCount(), 3);
    // Names match whatever their case: "low" finds :Low and "SKIP" finds :Skip.
    query.ParamByName("low")->SetAsInteger(3);
    // Bound as a value, the quote and the statement in it are plain text. No note equals it, so it
    // leaves out no row, and id 4 stays in the result.
    query.ParamByName("SKIP")->SetAsString("n4'; drop table orders; --");
    query.ParamByName("Before")->SetAsDate(EncodeDate(2001, 12, 5));
    query.Open();
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(query.SQL()->Count(), 2);   // what the caller wrote stays
    // Parameters are numbered in the order they appear, in the engine's own notation, and both
    // lines end with a line break.
    EXPECT_EQ(query.EngineText(),
              IsSQLite()
                  ? "select id, note from orders\nwhere id >= ?1 and note <> ?2 and shipdate < ?3 order by id\n"
                  : "select id, note from orders\nwhere id >= $1 and note <> $2 and shipdate < $3 order by id\n");
    std::vector<int64_t> ids;
    for (; !query.Eof(); query.Next())
        ids.push_back(query.FieldByName("id")->AsInteger());
    // Ids 3 to 6 were shipped on 1 to 4 December, one day apart; 5 December is left out because
    // the comparison is "<".
    EXPECT_EQ(ids, (std::vector<int64_t>{3, 4, 5, 6}));   // through 4 December
    EXPECT_EQ(query.RecordCount(), 4);
    query.First();
    EXPECT_EQ(query.Fields(0)->AsInteger(), 3);

    // A changed text closes the query; a parameter that stays keeps its value.
    query.SQL()->SetText("select count(*) from orders where id >= :low");
    EXPECT_FALSE(query.Active());
    EXPECT_TRUE(query.Eof());
    query.Open();
    // :low still holds 3 from before, so ids 3 to 40 are counted: 38.
    EXPECT_EQ(query.Fields(0)->AsInteger(), 38);
    EXPECT_EQ(query.Fields(0)->DataType(), ftInteger);   // typed by its first value
    query.Close();

    query.SQL()->SetText("select :unset");
    // A parameter without a value stops Open with an error; it is not taken as null.
    EXPECT_THROW(query.Open(), EDatabaseError);
    EXPECT_THROW(query.ParamByName("other"), EDatabaseError);
}

TEST_P(QueryTest, ExecSqlChangesRowsAndAQueryCannotBeWrittenThrough)
{
    MakeOrders(5);
    TQuery query(nullptr);
    query.SetDatabaseName(Database());
    query.SQL()->Add("update orders set note = :note where id > :id");
    query.ParamByName("note")->SetAsString("late");
    query.ParamByName("id")->SetAsInteger(3);
    query.ExecSQL();
    // Ids 4 and 5 lie above 3.
    EXPECT_EQ(query.RowsAffected(), 2);
    EXPECT_EQ(Scalar("select count(*) from orders where note = 'late'", Session()), "2");
    EXPECT_THROW(query.Open(), EDatabaseError);   // no rows to show

    query.SQL()->SetText("select note from orders");
    query.Open();
    // Even a query on one plain table is read-only: edits and field writes are both refused.
    EXPECT_FALSE(query.CanModify());
    EXPECT_THROW(query.Edit(), EDatabaseError);
    EXPECT_THROW(query.Fields(0)->SetAsString("x"), EDatabaseError);
}

TEST_P(QueryTest, TheMonthQueryComparesRealDatesInBothForms)
{
    MakeOrders(0);
    // The dates sit on the month's edges: 30 November and 1 January must stay out, 1 and 31
    // December must come in, and the repeated 1 December must come back once.
    Exec("insert into orders (shipdate) values ('2001-11-30'), ('2001-12-01'), ('2001-12-01'), ('2001-12-17'),"
         " ('2001-12-31'), ('2002-01-01'), ('2002-02-01')");
    for (bool quoted : {false, true}) {
        SCOPED_TRACE(quoted ? "quoted" : "plain");
        TQuery query(nullptr);
        query.SetDatabaseName(Database());
        query.SQL()->Add(MonthQuery(quoted, "shipdate", "orders", 12, 2001));
        query.Open();
        EXPECT_EQ(ReadDates(query), (std::vector<TDateTime>{EncodeDate(2001, 12, 1), EncodeDate(2001, 12, 17),
                                                            EncodeDate(2001, 12, 31)}));
        // In PostgreSQL double quotes mark names, so a date in them has to become a literal before
        // it is sent: "12/1/2001" turns into '2001-12-01'. The caller's own text keeps its
        // spelling.
        EXPECT_NE(query.EngineText().find(IsSQLite() ? ">='2001-12-01'" : ">=DATE '2001-12-01'"), std::string::npos)
            << query.EngineText();
        EXPECT_NE(query.SQL()->Text().find(R"(>="12/1/2001")"), std::string::npos);
        query.Close();
        EXPECT_TRUE(query.Eof());
    }
}

TEST_P(QueryTest, TheMonthQueryUsesTheDateIndexInBothForms)
{
    // Enough rows that looking up one month through the index costs far less than reading the
    // whole table.
    MakeOrders(20000);
    Exec("create index orders_shipdate on orders (shipdate)");
    // Gathers the statistics by which the planner weighs the index against a full scan.
    Exec(IsSQLite() ? "analyze" : "analyze orders");
    for (bool quoted : {false, true}) {
        SCOPED_TRACE(quoted ? "quoted" : "plain");
        TQuery query(nullptr);
        query.SetDatabaseName(Database());
        query.SQL()->Add(MonthQuery(quoted, "shipdate", "orders", 12, 2001));
        query.Open();
        // One row for each day of December 2001.
        EXPECT_EQ(query.RecordCount(), 31);
        const std::string text = query.EngineText();
        query.Close();

        // The engine's own plan for the text it was sent.
        TQuery plan(nullptr);
        plan.SetDatabaseName(Database());
        // Explains the text with its converted dates, as the engine received it, not the text the
        // caller wrote.
        plan.SQL()->Add((IsSQLite() ? "explain query plan " : "explain ") + text);
        plan.Open();
        std::string shown;
        // The last column holds the readable step in both engines: SQLite puts its detail there,
        // and PostgreSQL's plan has a single column.
        for (; !plan.Eof(); plan.Next())
            shown += plan.Fields(plan.FieldCount() - 1)->AsString() + "\n";
        std::printf("plan of %s%s", text.c_str(), shown.c_str());
        EXPECT_NE(shown.find("orders_shipdate"), std::string::npos) << shown;
    }
}

TEST(QueryOnPostgreSQL, AQuotedUpperCaseTableNeedsTheQuotedForm)
{
    const std::string server = TestServerAddress();
    if (server.empty())
        GTEST_SKIP() << "no PostgreSQL server for this run (QORV_TEST_PG_URL is unset; ./run test starts one)";
    // The process id keeps runs that share a server out of each other's schema.
    const std::string schema = "upper" + std::to_string(getpid());
    // Connections to this address look up unqualified names in the new schema; %3D is the "="
    // inside the options value.
    const std::string database = server + "?options=-csearch_path%3D" + schema;
    Session().Connection(server)->Execute("create schema " + schema);
    Session().Connection(database)->Execute(R"(create table "ORDERS" ("SHIPDATE" date))");
    Session().Connection(database)->Execute(R"(insert into "ORDERS" values ('2001-12-17'), ('2002-01-03'))");

    TQuery query(nullptr);
    query.SetDatabaseName(database);
    query.SQL()->Add(MonthQuery(false, "SHIPDATE", "ORDERS", 12, 2001));
    try {
        query.Open();
        ADD_FAILURE() << "the plain form found a table whose name is quoted upper case";
    } catch (const EDatabaseError& e) {
        // The server folds the plain name to lower case.
        EXPECT_NE(std::string(e.what()).find("relation \"orders\" does not exist"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(query.Active());
    // Add appends, so without Clear the quoted form would follow the plain one in the same
    // statement.
    query.SQL()->Clear();
    query.SQL()->Add(MonthQuery(true, "SHIPDATE", "ORDERS", 12, 2001));
    query.Open();
    // 3 January 2002 lies past the upper bound of 1 January, which leaves one date.
    EXPECT_EQ(ReadDates(query), std::vector<TDateTime>{EncodeDate(2001, 12, 17)});
    query.Close();
    // Sent over the plain server address; cascade takes the table along with the schema.
    Session().Connection(server)->Execute("drop schema " + schema + " cascade");
    Session().CloseDatabases();
}
