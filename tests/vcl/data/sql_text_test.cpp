// The text a query sends: date literals rewritten, parameters made markers,
// everything else as written.
#include <gtest/gtest.h>

#include "vcl/data/sql_text.h"

using namespace vcl;

TEST(DateLiteralRewrite, TurnsUsDatesIntoEachEnginesLiteralAndLeavesNamesAlone)
{
    struct Case {
        const char* Sql;
        const char* SQLite;
        const char* PostgreSQL;
    };
    const Case cases[] = {
        // The two forms the query-highlighted calendar sends.
        {R"(select distinct w.SHIPDATE from ORDERS w where (w.SHIPDATE>="12/1/2001")and((w.SHIPDATE<"1/1/2002")))",
         R"(select distinct w.SHIPDATE from ORDERS w where (w.SHIPDATE>='2001-12-01')and((w.SHIPDATE<'2002-01-01')))",
         R"(select distinct w.SHIPDATE from ORDERS w where (w.SHIPDATE>=DATE '2001-12-01')and((w.SHIPDATE<DATE '2002-01-01')))"},
        {R"(select distinct w."SHIPDATE" from "ORDERS" w where (w."SHIPDATE">="2/1/2024"))",
         R"(select distinct w."SHIPDATE" from "ORDERS" w where (w."SHIPDATE">='2024-02-01'))",
         R"(select distinct w."SHIPDATE" from "ORDERS" w where (w."SHIPDATE">=DATE '2024-02-01'))"},
        {R"(x = "02/29/2024")", "x = '2024-02-29'", "x = DATE '2024-02-29'"},
        // Not a day, or not this shape: a quoted name as written.
        {R"(x = "2/30/2001")", R"(x = "2/30/2001")", R"(x = "2/30/2001")"},
        {R"(x = "13/1/2001")", R"(x = "13/1/2001")", R"(x = "13/1/2001")"},
        {R"(x = "12/1/01")", R"(x = "12/1/01")", R"(x = "12/1/01")"},
        {R"(x = "123/1/2001")", R"(x = "123/1/2001")", R"(x = "123/1/2001")"},
        {R"(x = " 12/1/2001")", R"(x = " 12/1/2001")", R"(x = " 12/1/2001")"},
        {R"(x = "12/1/2001x")", R"(x = "12/1/2001x")", R"(x = "12/1/2001x")"},
        {R"(x = "12-1-2001")", R"(x = "12-1-2001")", R"(x = "12-1-2001")"},
        // Strings, comments and doubled quotes keep what they hold.
        {R"(x = '"12/1/2001"')", R"(x = '"12/1/2001"')", R"(x = '"12/1/2001"')"},
        {R"(x = 'it''s' and y = "1/2/2003")", R"(x = 'it''s' and y = '2003-01-02')",
         R"(x = 'it''s' and y = DATE '2003-01-02')"},
        {"-- \"12/1/2001\"\nx", "-- \"12/1/2001\"\nx", "-- \"12/1/2001\"\nx"},
        {R"(/* "12/1/2001" */ x)", R"(/* "12/1/2001" */ x)", R"(/* "12/1/2001" */ x)"},
        {R"("a""12/1/2001")", R"("a""12/1/2001")", R"("a""12/1/2001")"},
        // Unfinished quotes end the text as they stand.
        {R"(x = "12/1/2001)", R"(x = "12/1/2001)", R"(x = "12/1/2001)"},
        {R"(x="1/2/2003")", "x='2003-01-02'", "x=DATE '2003-01-02'"},
        {R"(x"1/2/2003")", "x'2003-01-02'", "x DATE '2003-01-02'"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sql);
        EXPECT_EQ(RewriteDateLiterals(c.Sql, enSQLite), c.SQLite);
        EXPECT_EQ(RewriteDateLiterals(c.Sql, enPostgreSQL), c.PostgreSQL);
    }
}

TEST(DateLiteralRewrite, LeavesParametersToPrepareSqlText)
{
    EXPECT_EQ(RewriteDateLiterals("select :a", enSQLite), "select :a");
}

TEST(PrepareSqlText, NumbersParametersInOrderOfUseAndSkipsCastsAndQuotes)
{
    const TSqlText sqlite = PrepareSqlText("select * from t where a = :First and b > :second and c = :First", enSQLite);
    EXPECT_EQ(sqlite.Text, "select * from t where a = ?1 and b > ?2 and c = ?3");
    EXPECT_EQ(sqlite.ParamNames, (std::vector<std::string>{"First", "second", "First"}));

    const TSqlText pg = PrepareSqlText("select x::date, ':no', \":no\" from t where d >= \"1/31/2000\" and e = :yes",
                                       enPostgreSQL);
    EXPECT_EQ(pg.Text, "select x::date, ':no', \":no\" from t where d >= DATE '2000-01-31' and e = $1");
    EXPECT_EQ(pg.ParamNames, std::vector<std::string>{"yes"});
}
