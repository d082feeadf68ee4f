// The SQLite engine: a database file opened through the sqlite3 C interface.
#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "vcl/data/connection.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

namespace {

// The field type of a declared column type, by the words SQLite's own
// affinity rules look for, the date words first.
TFieldType FieldTypeOfDeclared(const char* Declared)
{
    // SQLite gives no declared type for an expression such as count(*), only for a column taken
    // straight from a table.
    if (!Declared)
        return ftUnknown;
    std::string upper(Declared);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto has = [&](const char* Word) { return upper.find(Word) != std::string::npos; };
    // The order of the tests decides: DATETIME also contains DATE and TIME, and TIMESTAMP contains
    // TIME, so the longer words must be tried before the shorter ones.
    if (has("DATETIME") || has("TIMESTAMP"))
        return ftDateTime;
    if (has("DATE"))
        return ftDate;
    if (has("TIME"))
        return ftTime;
    if (has("BOOL"))
        return ftBoolean;
    if (has("INT"))
        return ftInteger;
    if (has("CHAR") || has("CLOB") || has("TEXT"))
        return ftString;
    if (has("REAL") || has("FLOA") || has("DOUB") || has("NUMERIC") || has("DECIMAL"))
        return ftFloat;
    // A declared type with none of the words, BLOB for instance, is treated as a string; only a
    // missing or empty declaration is unknown.
    return upper.empty() ? ftUnknown : ftString;
}

class TSQLiteConnection;

// A prepared statement, finalized with its owner.
class TStatement {
public:
    TStatement(sqlite3* Db, const std::string& Sql);
    ~TStatement() { sqlite3_finalize(FStmt); }
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    void Bind(const std::vector<TDbValue>& Params);
    // SQLITE_ROW or SQLITE_DONE; raises for every other result.
    int Step();
    sqlite3_stmt* Handle() const { return FStmt; }

private:
    // Borrowed, and used for error messages; whoever makes the statement keeps the database open
    // for as long as the statement lives.
    sqlite3* FDb;
    sqlite3_stmt* FStmt = nullptr;
};

// Call this straight after the failing call, since sqlite3_errmsg describes the most recent one on
// the connection.
[[noreturn]] void RaiseEngineError(sqlite3* Db)
{
    throw EDatabaseError(sqlite3_errmsg(Db));
}

TStatement::TStatement(sqlite3* Db, const std::string& Sql) : FDb(Db)
{
    const char* tail = nullptr;
    // Only the first statement is compiled; tail is left pointing at whatever text follows it.
    if (sqlite3_prepare_v2(Db, Sql.c_str(), static_cast<int>(Sql.size()), &FStmt, &tail) != SQLITE_OK)
        RaiseEngineError(Db);
    // Empty text or a lone comment prepares without an error but yields no statement.
    if (!FStmt)
        throw EDatabaseError("the SQL text holds no statement");
    // Blanks and semicolons may follow, so "select 1; " is accepted, while "select 1; select 2"
    // stops at the second select.
    for (; tail && *tail; ++tail) {
        if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';') {
            // The destructor does not run for an object whose constructor throws, so the statement
            // has to be finalized by hand here.
            sqlite3_finalize(FStmt);
            FStmt = nullptr;
            throw EDatabaseError("the SQL text holds more than one statement");
        }
    }
}

void TStatement::Bind(const std::vector<TDbValue>& Params)
{
    // SQLite reports the highest marker number, and a marker left unbound would silently count as
    // null, so too few values are refused before anything is bound.
    if (static_cast<int>(Params.size()) < sqlite3_bind_parameter_count(FStmt))
        throw EDatabaseError("the statement expects " + std::to_string(sqlite3_bind_parameter_count(FStmt)) +
                             " parameters, " + std::to_string(Params.size()) + " given");
    for (size_t i = 0; i < Params.size(); ++i) {
        // SQLite numbers its markers from 1, the vector from 0.
        const int index = static_cast<int>(i) + 1;
        const TDbValue& value = Params[i];
        int rc = SQLITE_OK;
        if (IsNullValue(value))
            rc = sqlite3_bind_null(FStmt, index);
        else if (const auto* integer = std::get_if<int64_t>(&value))
            rc = sqlite3_bind_int64(FStmt, index, *integer);
        else if (const auto* real = std::get_if<double>(&value))
            rc = sqlite3_bind_double(FStmt, index, *real);
        else {
            // The last alternative left is a string. SQLITE_TRANSIENT makes SQLite take its own
            // copy, because a cursor is stepped after the caller's values may be gone.
            const std::string& text = std::get<std::string>(value);
            rc = sqlite3_bind_text(FStmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        // Surplus values are tolerated: with three values for a statement that has ?1 and ?2, the
        // third bind returns SQLITE_RANGE and is passed over.
        if (rc != SQLITE_OK && rc != SQLITE_RANGE)
            RaiseEngineError(FDb);
    }
}

int TStatement::Step()
{
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return rc;
    // The text is copied first because the reset, which ends the failed statement and lets go of
    // its locks, may replace the connection's message.
    const std::string message = sqlite3_errmsg(FDb);
    sqlite3_reset(FStmt);
    throw EDatabaseError(message);
}

class TSQLiteCursor : public TDbCursor {
public:
    TSQLiteCursor(std::shared_ptr<TDbConnection> Owner, sqlite3* Db, const std::string& Sql,
                  const std::vector<TDbValue>& Params)
        : FOwner(std::move(Owner)), FStatement(Db, Sql)
    {
        FStatement.Bind(Params);
        const int count = sqlite3_column_count(FStatement.Handle());
        for (int i = 0; i < count; ++i) {
            const char* name = sqlite3_column_name(FStatement.Handle(), i);
            FColumns.push_back(
                {name ? name : "", FieldTypeOfDeclared(sqlite3_column_decltype(FStatement.Handle(), i))});
        }
        FDone = count == 0;   // no result set: not run here (Execute runs such statements)
    }
    const std::vector<TColumnInfo>& Columns() const override { return FColumns; }
    bool Next() override
    {
        if (FDone)
            return false;
        if (FStatement.Step() == SQLITE_ROW)
            return true;
        sqlite3_reset(FStatement.Handle());   // gives up the read lock at once
        FDone = true;
        return false;
    }
    TDbValue Value(int Column) const override
    {
        sqlite3_stmt* stmt = FStatement.Handle();
        switch (sqlite3_column_type(stmt, Column)) {
        case SQLITE_INTEGER: return static_cast<int64_t>(sqlite3_column_int64(stmt, Column));
        case SQLITE_FLOAT: return sqlite3_column_double(stmt, Column);
        case SQLITE_NULL: return std::monostate();
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, Column));
            return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, Column)));
        }
        }
    }

private:
    // Members are destroyed in reverse order, so this must stay declared above FStatement: the
    // statement is finalized first and only then may the last reference to the connection go.
    std::shared_ptr<TDbConnection> FOwner;   // the database outlives its statements
    TStatement FStatement;
    std::vector<TColumnInfo> FColumns;
    bool FDone = false;
};

class TSQLiteConnection : public TDbConnection, public std::enable_shared_from_this<TSQLiteConnection> {
public:
    TSQLiteConnection(const std::string& Path, int BusyTimeout, TMissingFile Missing);
    ~TSQLiteConnection() override
    {
        sqlite3_finalize(FVersion);
        sqlite3_close_v2(FDb);
    }

    TEngine Engine() const override { return enSQLite; }
    const std::string& Target() const override { return FPath; }
    std::unique_ptr<TDbCursor> Open(const std::string& Sql, const std::vector<TDbValue>& Params) override
    {
        return std::make_unique<TSQLiteCursor>(shared_from_this(), FDb, Sql, Params);
    }
    int64_t Execute(const std::string& Sql, const std::vector<TDbValue>& Params) override
    {
        TStatement statement(FDb, Sql);
        statement.Bind(Params);
        while (statement.Step() == SQLITE_ROW) {
        }
        return sqlite3_changes64(FDb);
    }
    std::optional<TTableInfo> DescribeTable(const std::string& Table) override;
    // PRAGMA data_version moves with every commit of another connection
    // (of any process), the connection's own change count with each of its
    // own writes; the statement is prepared once, as it runs often.
    std::string DataVersion() override
    {
        if (!FVersion && sqlite3_prepare_v2(FDb, "PRAGMA data_version", -1, &FVersion, nullptr) != SQLITE_OK)
            RaiseEngineError(FDb);
        const int rc = sqlite3_step(FVersion);
        const int64_t others = rc == SQLITE_ROW ? sqlite3_column_int64(FVersion, 0) : -1;
        sqlite3_reset(FVersion);
        if (rc != SQLITE_ROW)
            RaiseEngineError(FDb);
        return std::to_string(others) + ":" + std::to_string(sqlite3_total_changes64(FDb));
    }
    // SQLite's own: safe on any thread, a no-op while no statement runs.
    void Interrupt() override { sqlite3_interrupt(FDb); }
    void SetTrace(TStatementTrace Value) override
    {
        FTrace = std::move(Value);
        if (FTrace)
            sqlite3_trace_v2(FDb, SQLITE_TRACE_STMT, &TSQLiteConnection::Traced, this);
        else
            sqlite3_trace_v2(FDb, 0, nullptr, nullptr);
    }

private:
    // The engine's trace: P is the statement, X its text as prepared (a
    // trigger's statements come as "-- ..." comments and are left out).
    static int Traced(unsigned, void* Context, void* P, void* X)
    {
        auto* self = static_cast<TSQLiteConnection*>(Context);
        const char* text = static_cast<const char*>(X);
        if (!self->FTrace || !text || (text[0] == '-' && text[1] == '-'))
            return 0;
        // The text with its markers unexpanded, so bound values do not appear in the trace.
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(P));
        self->FTrace(sql ? sql : text);
        return 0;
    }

    std::string FPath;
    sqlite3* FDb = nullptr;
    sqlite3_stmt* FVersion = nullptr;   // PRAGMA data_version, once needed
};

bool SameAsciiName(std::string_view A, std::string_view B)
{
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
               return std::tolower(static_cast<unsigned char>(X)) == std::tolower(static_cast<unsigned char>(Y));
           });
}

// SQLite's own rule for a declared type of blob affinity (an empty type is
// left comparable: such columns mostly hold plain numbers and texts).
bool ContainsBlob(std::string_view Declared)
{
    std::string upper(Declared);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char C) { return std::toupper(C); });
    return upper.find("BLOB") != std::string::npos;
}

// The first of SQLite's names for the rowid that no column takes (a column
// of that name hides the rowid); empty when all three are taken.
std::string FreeRowIdName(const std::vector<TColumnInfo>& Columns)
{
    for (const char* name : {"rowid", "_rowid_", "oid"}) {
        const bool taken = std::any_of(Columns.begin(), Columns.end(),
                                       [&](const TColumnInfo& Column) { return SameAsciiName(Column.Name, name); });
        if (!taken)
            return name;
    }
    return {};
}

std::optional<TTableInfo> TSQLiteConnection::DescribeTable(const std::string& Table)
{
    TStatement statement(FDb, "select name, type, \"notnull\", pk from pragma_table_info(?1)");
    statement.Bind({Table});
    TTableInfo info{Table, {}, {}, false};
    std::vector<TColumnInfo>& columns = info.Columns;
    int keyColumns = 0;
    bool nullableKey = false;
    bool integerKey = false;   // INTEGER PRIMARY KEY: the rowid itself, never null
    while (statement.Step() == SQLITE_ROW) {
        sqlite3_stmt* stmt = statement.Handle();
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* declared = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const int keyPosition = sqlite3_column_int(stmt, 3);
        TFieldType type = FieldTypeOfDeclared(declared);
        // A blob is read as text, which never equals the blob on disk.
        const bool comparable = !ContainsBlob(declared ? declared : "");
        columns.push_back({name ? name : "", type == ftUnknown ? ftString : type, keyPosition, comparable});
        if (keyPosition > 0) {
            ++keyColumns;
            nullableKey = nullableKey || sqlite3_column_int(stmt, 2) == 0;
            integerKey = SameAsciiName(declared ? declared : "", "integer");
        }
    }
    if (columns.empty())
        return std::nullopt;
    // The rowid matters only where the primary key cannot find a row alone;
    // views and tables made without rowid have none.
    const bool keyMayBeNull = nullableKey && !(keyColumns == 1 && integerKey);
    if (keyColumns > 0 && !keyMayBeNull)
        return info;
    TStatement kind(FDb, "select type = 'table' and not wr from pragma_table_list(?1)");
    kind.Bind({Table});
    if (kind.Step() == SQLITE_ROW && sqlite3_column_int(kind.Handle(), 0) != 0) {
        info.RowId = FreeRowIdName(columns);
        info.KeyMayBeNull = keyMayBeNull;
    }
    return info;
}

TSQLiteConnection::TSQLiteConnection(const std::string& Path, int BusyTimeout, TMissingFile Missing) : FPath(Path)
{
    // A missing file is created only when asked: a mistyped path otherwise
    // became a new empty database.
    struct stat info {};
    const bool missing = Path.empty() || ::stat(Path.c_str(), &info) != 0;
    if (missing && (Missing == mfRefuse || Path.empty()))
        throw EDatabaseError("database file '" + Path + "' does not exist");
    if (!missing && !S_ISREG(info.st_mode))
        throw EDatabaseError("'" + Path + "' is not a database file");
    const int flags = SQLITE_OPEN_READWRITE | (missing ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(Path.c_str(), &FDb, flags, nullptr) != SQLITE_OK) {
        const std::string message = FDb ? sqlite3_errmsg(FDb) : "out of memory";
        sqlite3_close_v2(FDb);
        throw EDatabaseError("cannot open database file '" + Path + "': " + message);
    }
    sqlite3_extended_result_codes(FDb, 1);
    sqlite3_busy_timeout(FDb, BusyTimeout);
    // A double-quoted word is a name and never falls back to a string: an
    // unknown name is an error, as in PostgreSQL.
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // A file that is no database fails here rather than at the first query.
    char* error = nullptr;
    if (sqlite3_exec(FDb, "select count(*) from sqlite_schema", nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(FDb);
        sqlite3_free(error);
        sqlite3_close_v2(FDb);
        FDb = nullptr;
        throw EDatabaseError("cannot open database file '" + Path + "': " + message);
    }
}

}   // namespace

std::shared_ptr<TDbConnection> OpenSQLiteConnection(const std::string& Path, int BusyTimeout, TMissingFile Missing)
{
    return std::make_shared<TSQLiteConnection>(Path, BusyTimeout, Missing);
}

}   // namespace vcl
