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
    enum class TSeek { First, Last, After, Before, AtOrAfter };
    // Fills the window from the key in the direction of Seek; false when no row is there.
    bool Fetch(TSeek Seek, const std::vector<TDbValue>& Key);
    bool FetchByPlace(TSeek Seek);
    bool Current(TRecord& Record) const;
    // A record from the current row of a cursor over SelectList().
    TRecord ReadRow(const TDbCursor& Cursor) const;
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
    std::string FQuotedTable;
    std::string FSelectList;              // the columns, then the implicit key if used
    std::string FKeyList;                 // the key's columns, quoted, for ORDER BY
    std::string FKeyListDesc;
    std::vector<std::string> FColumnNames;
    std::vector<bool> FComparable;        // by column: compared by a post (UpdateMode)
    std::vector<std::string> FKeyNames;   // quoted
    std::vector<int> FKeyColumns;         // place of each key column in the row; -1: the implicit key
    bool FStableKey = true;
    bool FNullableKey = false;            // a key column may hold null: compared null-safely
    std::vector<TRecord> FWindow;         // ascending by key
    size_t FPos = 0;
    size_t FWindowOffset = 0;             // tables read by place: the window's first row
    bool FWindowReachesEnd = false;       // no row after the window's last
    bool FWindowReachesStart = false;     // no row before the window's first
    mutable int FRecordCount = -1;        // -1: count again
};

} // namespace vcl
