#pragma once
// A connection to one database, the engine behind TTable and TQuery.
// SQLite (a file, the embedded default) and PostgreSQL (a server, through
// libpq) each implement it; a session (session.h) opens them by database
// name. Every engine failure raises EDatabaseError with the engine's own
// message. A connection runs in autocommit mode: a statement that changed
// rows has been committed when it returns.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/data/db_types.h"

namespace vcl {

enum class TEngine : uint8_t { enSQLite, enPostgreSQL };
using enum TEngine;

// A column of a result or a table.
struct TColumnInfo {
    std::string Name;
    TFieldType DataType = ftString;
    int KeyPosition = 0;      // tables: 1-based place in the primary key, 0 outside it
    bool Comparable = true;   // tables: the engine has "=" for its values (PostgreSQL's json has none)
};

// A table as the engine describes it: its name, columns and row key.
struct TTableInfo {
    std::string Name;
    std::vector<TColumnInfo> Columns;
    // The engine's own name for a row, where a table's primary key is not
    // enough to find one (there is none, or it may hold null): SQLite's
    // rowid under whichever of rowid, _rowid_ and oid no column takes,
    // PostgreSQL's ctid; empty when there is none (a view, a SQLite table
    // without rowid, or one with columns of all three names).
    std::string RowId;
    // The primary key may hold null (SQLite allows it outside an INTEGER key).
    bool KeyMayBeNull = false;
};

// The rows of one statement, read one at a time.
class TDbCursor {
public:
    virtual ~TDbCursor() = default;
    virtual const std::vector<TColumnInfo>& Columns() const = 0;
    // Moves to the next row; false after the last one (the cursor is then
    // finished and holds no lock of the engine).
    virtual bool Next() = 0;
    // The current row's value of a column, 0-based.
    virtual TDbValue Value(int Column) const = 0;
};

// One open connection to a database engine: statements, cursors and what the engine knows of tables.
class TDbConnection {
public:
    virtual ~TDbConnection() = default;
    virtual TEngine Engine() const = 0;
    // The text the connection was opened for: a file path or an address.
    virtual const std::string& Target() const = 0;

    // Runs one statement with positional parameters (SqlPlaceholder, sql_text.h) and
    // gives its rows. A text that holds no result set gives a cursor with no
    // columns and no rows (SQLite does not run it; a PostgreSQL server has
    // run it by then). A write of the same connection while a cursor is
    // open is committed at once all the same.
    virtual std::unique_ptr<TDbCursor> Open(const std::string& Sql, const std::vector<TDbValue>& Params) = 0;
    // Runs one statement; gives the number of rows it changed.
    virtual int64_t Execute(const std::string& Sql, const std::vector<TDbValue>& Params = {}) = 0;

    // A table by its name: its name as the engine spells it, and its
    // columns in their order; nullopt when there is no such table.
    virtual std::optional<TTableInfo> DescribeTable(const std::string& Table) = 0;

    // A mark of what the database holds, to tell cheaply whether it may have
    // changed since an earlier mark: an equal mark means nothing was
    // committed in between, by this connection or any other; a different
    // one that something may have been. Reads no table's rows.
    virtual std::string DataVersion() = 0;

    // Stops the statement that another thread runs on this connection now:
    // it fails there with EDatabaseError, and the connection serves the next
    // one. Safe on any thread; does nothing while no statement runs.
    virtual void Interrupt() = 0;

    // Hears every statement the engine starts, with its text (SQLite: the
    // engine's own trace, statements the data layer runs for itself
    // included; PostgreSQL: each text sent to the server). For diagnostics
    // and for counting what reached the engine; nullptr stops it.
    using TStatementTrace = std::function<void(const std::string& Sql)>;
    virtual void SetTrace(TStatementTrace Value) { FTrace = std::move(Value); }

protected:
    TStatementTrace FTrace;
};

// A name quoted for the text of a statement: "ORDERS", with an inner double
// quote doubled. Raises EDatabaseError for an empty name or one holding a
// NUL character, which no engine can quote.
std::string QuoteName(std::string_view Name);

// What opening a SQLite file that is not there does.
enum class TMissingFile : uint8_t {
    mfRefuse,   // raise EDatabaseError naming the path
    mfCreate,   // create an empty database there (its folder must exist)
};
using enum TMissingFile;

// SQLite: opens a file; raises EDatabaseError naming the path when it is no
// database, or is missing and Missing is mfRefuse. BusyTimeout: how long a
// statement waits for another connection's lock, in milliseconds.
std::shared_ptr<TDbConnection> OpenSQLiteConnection(const std::string& Path, int BusyTimeout,
                                                    TMissingFile Missing = mfRefuse);

// PostgreSQL: a postgresql:// (or postgres://) address in libpq's form.
// Connecting gives up after the address's connect_timeout (libpq's, in
// seconds), else PGCONNECT_TIMEOUT, else DefaultConnectTimeout seconds. A
// statement whose answer does not come within AnswerTimeout milliseconds
// fails, and the connection is made again for the next one; the server
// stops such a statement itself (its statement_timeout is set to the bound).
constexpr int DefaultConnectTimeout = 10;
std::shared_ptr<TDbConnection> OpenPostgreSQLConnection(const std::string& Address, int AnswerTimeout);

}   // namespace vcl
