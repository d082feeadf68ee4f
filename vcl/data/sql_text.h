#pragma once
// The SQL text of a query on its way to the engine. Two things are changed,
// outside string literals, comments and quoted names, and nothing else:
//  - a double-quoted month/day/year date, "12/1/2001" (month and day of one
//    or two digits, the year of four; a day the calendar has), becomes the
//    engine's own date literal, so that comparing a date column with it is
//    a real date comparison that can use an index:
//        w.SHIPDATE>="12/1/2001"  ->  SQLite:     w.SHIPDATE>='2001-12-01'
//                                     PostgreSQL: w.SHIPDATE>=DATE '2001-12-01'
//    Every other double-quoted token ("SHIPDATE", "2/30/2001") stays a
//    quoted name;
//  - (PrepareSqlText only) a parameter :name becomes the engine's numbered
//    marker, and its name is listed; "::" (a PostgreSQL cast) is no parameter.
#include <string>
#include <string_view>
#include <vector>

#include "vcl/data/connection.h"

namespace vcl {

// The engine's marker for the n-th parameter (1-based): "?1", "$1".
std::string SqlPlaceholder(TEngine Engine, int Index);
// The engine's literal for a day: "'2001-12-01'" (SQLite, where dates are
// ISO text), "DATE '2001-12-01'" (PostgreSQL).
std::string SqlDateLiteral(TEngine Engine, int Year, int Month, int Day);

// Sql with its double-quoted month/day/year dates rewritten.
std::string RewriteDateLiterals(std::string_view Sql, TEngine Engine);

// A query text as the engine is sent it, with the parameter behind each marker.
struct TSqlText {
    std::string Text;                      // what the engine is sent
    std::vector<std::string> ParamNames;   // the parameter of each marker, in marker order
};
// Sql with its dates rewritten and its :name parameters made markers.
TSqlText PrepareSqlText(std::string_view Sql, TEngine Engine);

}   // namespace vcl
