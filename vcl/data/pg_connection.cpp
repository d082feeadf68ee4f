// The PostgreSQL engine: a server reached through libpq. Values travel as
// text both ways; the server infers each parameter's type from where it
// stands, and results are turned into integers, doubles and ISO texts by
// their column types.
#include <libpq-fe.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string>

#include "vcl/data/connection.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/strutils.h"

namespace vcl {

namespace {

// Type numbers of the server's built-in types.
TFieldType FieldTypeOfOid(Oid Type)
{
    switch (Type) {
    case 16: return ftBoolean;   // bool
    case 20:
    case 21:
    case 23:
    case 26: return ftInteger;   // int8, int2, int4, oid
    case 700:
    case 701:
    case 1700: return ftFloat;   // float4, float8, numeric
    case 1082: return ftDate;    // date
    case 1083:
    case 1266: return ftTime;   // time, timetz
    case 1114:
    case 1184: return ftDateTime;   // timestamp, timestamptz
    default: return ftString;
    }
}

// Built-in types with no "=" operator: json, xml, point, polygon.
bool HasEquality(Oid Type)
{
    return Type != 114 && Type != 142 && Type != 600 && Type != 604;
}

std::string Trimmed(const char* Text)
{
    return Trim(Text ? Text : "");
}

// Owns one result.
struct TResult {
    explicit TResult(PGresult* R) : Handle(R) {}
    ~TResult() { PQclear(Handle); }
    TResult(const TResult&) = delete;
    TResult& operator=(const TResult&) = delete;
    PGresult* Handle;
};

class TPgCursor : public TDbCursor {
public:
    explicit TPgCursor(PGresult* Result) : FResult(Result)
    {
        if (PQresultStatus(Result) != PGRES_TUPLES_OK)
            return;
        FRows = PQntuples(Result);
        for (int i = 0; i < PQnfields(Result); ++i)
            FColumns.push_back({PQfname(Result, i), FieldTypeOfOid(PQftype(Result, i))});
    }
    const std::vector<TColumnInfo>& Columns() const override { return FColumns; }
    bool Next() override { return ++FRow < FRows; }
    TDbValue Value(int Column) const override
    {
        if (PQgetisnull(FResult.Handle, FRow, Column))
            return std::monostate();
        const char* text = PQgetvalue(FResult.Handle, FRow, Column);
        switch (FColumns[static_cast<size_t>(Column)].DataType) {
        case ftBoolean: return static_cast<int64_t>(text[0] == 't' ? 1 : 0);
        case ftInteger: return static_cast<int64_t>(std::strtoll(text, nullptr, 10));
        case ftFloat: return std::strtod(text, nullptr);
        default: return std::string(text, static_cast<size_t>(PQgetlength(FResult.Handle, FRow, Column)));
        }
    }

private:
    TResult FResult;
    std::vector<TColumnInfo> FColumns;
    int FRows = 0;
    int FRow = -1;
};

class TPgConnection : public TDbConnection {
public:
    TPgConnection(const std::string& Address, int AnswerTimeout);
    ~TPgConnection() override
    {
        Disconnect();
        ::close(FInterruptSignal);
    }

    TEngine Engine() const override { return enPostgreSQL; }
    const std::string& Target() const override { return FAddress; }
    std::unique_ptr<TDbCursor> Open(const std::string& Sql, const std::vector<TDbValue>& Params) override
    {
        return std::make_unique<TPgCursor>(Run(Sql, Params));
    }
    int64_t Execute(const std::string& Sql, const std::vector<TDbValue>& Params) override
    {
        TResult result(Run(Sql, Params));
        const char* count = PQcmdTuples(result.Handle);
        return count && *count ? std::strtoll(count, nullptr, 10) : 0;
    }
    std::optional<TTableInfo> DescribeTable(const std::string& Table) override;
    // The server's current snapshot (the transactions in progress and the
    // next transaction number): one round trip that reads no table, takes no
    // lock and starts no transaction number of its own. Every write needs a
    // transaction number, which shows in the snapshot while it runs or as
    // the next number moving on, so no committed change is missed. The price
    // is that it follows the whole server: a write to any table, in any
    // database, also reads as a change. PostgreSQL offers nothing cheaper
    // per table: its statistics lag up to seconds behind commits, and the
    // rows' own transaction marks are read only by scanning the table.
    std::string DataVersion() override
    {
        const char* sql = PQserverVersion(FConn) >= 130000 ? "select pg_current_snapshot()::text"
                                                           : "select txid_current_snapshot()::text";
        TResult result(Run(sql, {}));
        return PQntuples(result.Handle) == 1 ? PQgetvalue(result.Handle, 0, 0) : std::string();
    }
    // Wakes the wait for the answer, which then asks the server to cancel
    // the statement (PQcancel, done there: it connects to the server anew,
    // which takes round trips this thread must not wait for).
    void Interrupt() override
    {
        if (!FRunning)
            return;
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(FInterruptSignal, &one, sizeof one);
    }

private:
    // Runs a statement and gives its successful result; raises with the
    // server's message (or libpq's, when the connection failed).
    PGresult* Run(const std::string& Sql, const std::vector<TDbValue>& Params);
    // The result of the statement sent last, within the answer timeout.
    PGresult* AwaitResult();
    // Waits for the server to send something; false when the time is up. An
    // interrupt meanwhile asks the server to stop the statement.
    bool AwaitReadable(std::chrono::steady_clock::time_point Deadline);
    [[noreturn]] void RaiseFailure(PGresult* Result);
    void Connect();
    void Disconnect();
    // An interrupt came while the statement ran: the server is asked to stop it.
    void CancelOnServer();

    std::string FAddress;
    int FAnswerTimeout;
    PGconn* FConn = nullptr;
    PGcancel* FCancel = nullptr;   // for the connection as made last
    int FInterruptSignal = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    std::atomic<bool> FRunning{false};   // a statement waits for its answer
};

TPgConnection::TPgConnection(const std::string& Address, int AnswerTimeout)
    : FAddress(Address), FAnswerTimeout(AnswerTimeout)
{
    try {
        if (FInterruptSignal < 0)
            throw EDatabaseError("cannot connect to the PostgreSQL server: no event descriptor left");
        Connect();
    } catch (...) {
        Disconnect();   // no destructor runs for a constructor that raised
        ::close(FInterruptSignal);
        throw;
    }
}

void TPgConnection::Disconnect()
{
    PQfreeCancel(FCancel);
    FCancel = nullptr;
    PQfinish(FConn);
    FConn = nullptr;
}

void TPgConnection::Connect()
{
    if (FConn) {
        PQreset(FConn);
    } else {
        // A connect_timeout of our own, placed before the address so that
        // the address's own (and else PGCONNECT_TIMEOUT, read for an empty
        // value) wins: a server that takes the connection and never answers
        // fails the connect in bounded time.
        const std::string timeout = std::getenv("PGCONNECT_TIMEOUT") ? "" : std::to_string(DefaultConnectTimeout);
        const char* const keywords[] = {"connect_timeout", "dbname", nullptr};
        const char* const values[] = {timeout.c_str(), FAddress.c_str(), nullptr};
        FConn = PQconnectdbParams(keywords, values, 1);
    }
    if (!FConn)
        throw EDatabaseError("cannot connect to the PostgreSQL server: out of memory");
    if (PQstatus(FConn) != CONNECTION_OK)
        throw EDatabaseError("cannot connect to the PostgreSQL server: " + Trimmed(PQerrorMessage(FConn)));
    PQfreeCancel(FCancel);
    FCancel = PQgetCancel(FConn);
    // The server's notices ("drop cascades to ...") are no errors and are not
    // written to the program's standard error.
    PQsetNoticeProcessor(
        FConn, [](void*, const char*) {}, nullptr);
    // ISO dates ("2001-12-01") whatever the server's own settings say.
    TResult dates(Run("SET DateStyle = ISO", {}));
    TResult encoding(Run("SET client_encoding = 'UTF8'", {}));
    // The server stops a statement at the same bound as this side gives up
    // waiting for it, so one given up does not run on.
    TResult bound(Run("SET statement_timeout = " + std::to_string(FAnswerTimeout), {}));
}

PGresult* TPgConnection::Run(const std::string& Sql, const std::vector<TDbValue>& Params)
{
    // A connection that broke (a server restarted) is tried once more.
    if (!FConn || PQstatus(FConn) != CONNECTION_OK)
        Connect();
    std::vector<std::string> texts(Params.size());
    std::vector<const char*> values(Params.size(), nullptr);
    for (size_t i = 0; i < Params.size(); ++i) {
        const TDbValue& value = Params[i];
        if (IsNullValue(value))
            continue;
        if (const auto* integer = std::get_if<int64_t>(&value))
            texts[i] = std::to_string(*integer);
        else if (const auto* real = std::get_if<double>(&value)) {
            // The shortest text that reads back as the same double, which a
            // real or numeric column also reads as the value it gave.
            char text[32];
            texts[i].assign(text, std::to_chars(text, text + sizeof text, *real).ptr);
        } else
            texts[i] = std::get<std::string>(value);
        values[i] = texts[i].c_str();
    }
    if (FTrace)
        FTrace(Sql);
    uint64_t stale = 0;   // an interrupt meant for a statement that has ended
    while (::read(FInterruptSignal, &stale, sizeof stale) > 0) {
    }
    if (!PQsendQueryParams(FConn, Sql.c_str(), static_cast<int>(Params.size()), nullptr, values.data(), nullptr,
                           nullptr, 0))
        RaiseFailure(nullptr);
    FRunning = true;
    PGresult* result = nullptr;
    try {
        result = AwaitResult();
    } catch (...) {
        FRunning = false;
        throw;
    }
    FRunning = false;
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        return result;
    RaiseFailure(result);
}

bool TPgConnection::AwaitReadable(std::chrono::steady_clock::time_point Deadline)
{
    using namespace std::chrono;
    for (;;) {
        const auto left = duration_cast<milliseconds>(Deadline - steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd waits[2] = {{PQsocket(FConn), POLLIN, 0}, {FInterruptSignal, POLLIN, 0}};
        if (waits[0].fd < 0)
            return true;   // no connection left: libpq says so
        const int ready = ::poll(waits, 2, static_cast<int>(left));
        if (ready > 0 && (waits[1].revents & POLLIN))
            CancelOnServer();   // then the server's answer, an error, is waited for
        if ((ready > 0 && waits[0].revents) || (ready < 0 && errno != EINTR))
            return true;   // a failed poll is left to libpq to report
    }
}

void TPgConnection::CancelOnServer()
{
    uint64_t count = 0;
    while (::read(FInterruptSignal, &count, sizeof count) > 0) {
    }
    char error[256];
    if (FCancel)
        PQcancel(FCancel, error, sizeof error);   // a server that cannot be reached: the answer's own bound holds
}

PGresult* TPgConnection::AwaitResult()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FAnswerTimeout);
    PGresult* result = nullptr;
    for (;;) {
        while (PQisBusy(FConn)) {
            if (!AwaitReadable(deadline)) {
                // An answer that comes later would be taken for the next
                // statement's: the connection is given up, made again next time.
                PQclear(result);
                Disconnect();
                throw EDatabaseError("the PostgreSQL server did not answer within " + std::to_string(FAnswerTimeout) +
                                     " ms");
            }
            if (!PQconsumeInput(FConn))
                break;
        }
        PGresult* next = PQgetResult(FConn);
        if (!next)
            return result;
        PQclear(result);
        result = next;
    }
}

void TPgConnection::RaiseFailure(PGresult* Result)
{
    std::string message;
    if (Result && PQresultErrorField(Result, PG_DIAG_MESSAGE_PRIMARY) && PQstatus(FConn) == CONNECTION_OK)
        message = PQresultErrorField(Result, PG_DIAG_MESSAGE_PRIMARY);
    else
        message = Trimmed(PQerrorMessage(FConn));
    if (message.empty())
        message = "the PostgreSQL server gave no result";
    PQclear(Result);
    throw EDatabaseError(message);
}

std::optional<TTableInfo> TPgConnection::DescribeTable(const std::string& Table)
{
    // The table by its name as written; failing that, the one table whose
    // name differs only in case, so that TableName "orders" finds a table
    // made as orders whichever way it was spelt.
    static const char* const lookup =
        "select c.oid, c.relname from pg_class c where c.relkind in ('r', 'v', 'm', 'p', 'f') and "
        "pg_table_is_visible(c.oid) "
        "and (c.relname = $1 or (lower(c.relname) = lower($1) and not exists (select 1 from pg_class e where "
        "e.relname = $1 and pg_table_is_visible(e.oid)))) order by c.relname = $1 desc";
    TResult table(Run(lookup, {Table}));
    if (PQntuples(table.Handle) != 1)
        return std::nullopt;
    const std::string oid = PQgetvalue(table.Handle, 0, 0);
    static const char* const columns =
        "select a.attname, a.atttypid, coalesce((select k.n from pg_index i, unnest(i.indkey) with ordinality "
        "as k(attnum, n) where i.indrelid = a.attrelid and i.indisprimary and k.attnum = a.attnum), 0) "
        "from pg_attribute a where a.attrelid = $1::oid and a.attnum > 0 and not a.attisdropped order by a.attnum";
    TResult result(Run(columns, {oid}));
    // A row's ctid changes whenever the row is written: it keys browsing only.
    TTableInfo info{PQgetvalue(table.Handle, 0, 1), {}, "ctid", false};
    for (int i = 0; i < PQntuples(result.Handle); ++i) {
        const auto type = static_cast<Oid>(std::strtoul(PQgetvalue(result.Handle, i, 1), nullptr, 10));
        info.Columns.push_back({PQgetvalue(result.Handle, i, 0), FieldTypeOfOid(type),
                                std::atoi(PQgetvalue(result.Handle, i, 2)), HasEquality(type)});
    }
    return info;
}

}   // namespace

std::shared_ptr<TDbConnection> OpenPostgreSQLConnection(const std::string& Address, int AnswerTimeout)
{
    return std::make_shared<TPgConnection>(Address, AnswerTimeout);
}

}   // namespace vcl
