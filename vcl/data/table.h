#pragma once
// TTable: the rows of one table, in the order of its key (the primary key,
// or SQLite's rowid where there is none). Rows are fetched on demand, a
// window of them at a time, so a table of a million rows opens at once and
// scrolls to its end holding one window; no read lock of the engine is held
// between moves. Post, Insert and Delete write through statements whose
// values are bound parameters and whose row is found by its key (and, as
// UpdateMode says, by the values it was read with); a posted record has been
// committed when Post returns. Rows whose primary key holds null (SQLite
// allows it) are told apart, and written one by one, by their rowid.
//
// TableName is written as it is in the database (quoted in every statement,
// so any name works); in PostgreSQL, where a quoted name keeps its case, a
// name that matches one table only when case is ignored finds that table.
// A PostgreSQL table without a primary key can be browsed and not changed;
// so can a SQLite table where nothing finds a row again (no primary key, and
// columns named rowid, _rowid_ and oid), read in the engine's order.
//
// OpenInBackground opens without waiting (dataset.h): the worker of the
// table's database connects, describes the table and reads its first
// window; the table then opens on the loop with that connection, its own
// from then on. Moves past the window and writes wait for the engine, as
// after Open, each within the session's StatementTimeout.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vcl/data/connection.h"
#include "vcl/data/dataset.h"

namespace vcl {

class TTable : public TDataSet {
public:
    explicit TTable(TComponent* AOwner);
    ~TTable() override;

    // Each raises EDatabaseError while the table is open.
    const std::string& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const std::string& Value);
    const std::string& SessionName() const { return FSessionName; }
    void SetSessionName(const std::string& Value);
    const std::string& TableName() const { return FTableName; }
    void SetTableName(const std::string& Value);

    // Whether the table is there (opens the database to ask).
    bool Exists();
    void OpenInBackground();
    // Rows fetched per statement while moving.
    static constexpr int WindowSize = 256;

protected:
    std::vector<TColumnInfo> InternalOpen() override;
    void InternalClose() override;
    bool InternalFirst(TRecord& Record) override;
    bool InternalLast(TRecord& Record) override;
    bool InternalNext(TRecord& Record) override;
    bool InternalPrior(TRecord& Record) override;
    int InternalRecordCount() override;
    int InternalRecNo() override;
    bool InternalCanModify() const override;
    void InternalPost(TRecord& Record, const TRecord& Original, const std::vector<bool>& Assigned,
                      bool Inserting) override;
    bool InternalRefresh(TRecord& Record) override;
    bool InternalDelete(TRecord& Record) override;

private:
    // How the table's rows are read and found again, from the engine's
    // description of it.
    struct TLayout {
        std::string QuotedTable;
        std::string SelectList;   // the columns, then the implicit key if used
        std::string KeyList;      // the key's columns, quoted, for ORDER BY
        std::string KeyListDesc;
        std::vector<std::string> ColumnNames;
        std::vector<bool> Comparable;        // by column: compared by a post (UpdateMode)
        std::vector<std::string> KeyNames;   // quoted
        std::vector<int> KeyColumns;         // place of each key column in the row; -1: the implicit key
        bool StableKey = true;
        bool NullableKey = false;   // a key column may hold null: compared null-safely
    };
    // What opening reads, on the loop or on a worker's thread.
    struct TOpening {
        std::shared_ptr<TDbConnection> Connection;
        bool Found = false;   // the table is there
        std::vector<TColumnInfo> Columns;
        TLayout Layout;
        std::vector<TRecord> FirstWindow;
    };
    // Touches no table object, so that a worker's thread may run it.
    static void ReadOpening(const std::shared_ptr<TDbConnection>& Connection, const std::string& TableName,
                            TOpening& Opening);
    static TLayout LayoutOf(const TTableInfo& Info, TEngine Engine);
    static std::string FirstWindowSql(const TLayout& Layout);
    static TRecord ReadRow(const TLayout& Layout, const TDbCursor& Cursor);
    static std::vector<TRecord> ReadRows(TDbConnection& Connection, const TLayout& Layout, const std::string& Sql,
                                         const std::vector<TDbValue>& Params, size_t Expected);
    bool TakeFirstWindow(std::vector<TRecord> Rows);

    enum class TSeek { Last, After, Before, AtOrAfter };
    // Fills the window from the key in the direction of Seek; false when no row is there.
    bool Fetch(TSeek Seek, const std::vector<TDbValue>& Key);
    bool FetchByPlace(TSeek Seek);
    bool Current(TRecord& Record) const;
    std::vector<TRecord> ReadRows(const std::string& Sql, const std::vector<TDbValue>& Params, size_t Expected) const;
    // The row of Key as it is now; nullopt when it is gone.
    std::optional<TRecord> ReadByKey(const std::vector<TDbValue>& Key) const;
    // The key compared (=, <, >, <=, >=) with parameters from FirstParam on.
    std::string KeyCondition(std::string_view Operator, int FirstParam) const;
    std::string NullableKeyCondition(std::string_view Operator, int FirstParam) const;
    std::string UnchangedCondition(const TRecord& Original, const std::vector<bool>& Assigned,
                                   std::vector<TDbValue>& Params) const;
    [[noreturn]] void RaiseNotWritten(const std::vector<TDbValue>& Key) const;
    void CheckInactive(const char* Property) const;
    TDbConnection& Connection() const { return *FConnection; }

    std::string FDatabaseName;
    std::string FSessionName;
    std::string FTableName;

    std::shared_ptr<TDbConnection> FConnection;
    std::unique_ptr<TOpening> FOpening;   // what the open being done takes, read before it
    TLayout FLayout;
    std::vector<TRecord> FWindow;   // ascending by key
    size_t FPos = 0;
    size_t FWindowOffset = 0;           // tables read by place: the window's first row
    bool FWindowReachesEnd = false;     // no row after the window's last
    bool FWindowReachesStart = false;   // no row before the window's first
    mutable int FRecordCount = -1;      // -1: count again
};

}   // namespace vcl
