/*
 * Browses and edits one table through a window of rows fetched by key, instead of a cursor held
 * open. InternalOpen describes the table and prepares the quoted names, select list and key lists
 * from which the later SQL is built, so it has to succeed first. Moving changes FPos inside
 * FWindow and calls Fetch when it passes an edge that is not known to be the table's own. Posting
 * and deleting address the row by its key and then fetch again around it.
 */
#include "vcl/data/table.h"

#include <algorithm>

#include "vcl/data/session.h"
#include "vcl/data/sql_text.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

namespace {

std::string Join(const std::vector<std::string>& Items, const std::string& Separator)
{
    std::string text;
    for (size_t i = 0; i < Items.size(); ++i)
        text += (i ? Separator : "") + Items[i];
    return text;
}

} // namespace

TTable::TTable(TComponent* AOwner) : TDataSet(AOwner) {}

TTable::~TTable()
{
    // Closing belongs here because virtual calls no longer reach TTable once the base destructor
    // has begun.
    CloseForDestroy();
}

void TTable::CheckInactive(const char* Property) const
{
    // The names are read when the table opens; changed later, they would no longer agree with the
    // connection and SQL in use.
    if (Active())
        DatabaseError(std::string("cannot change ") + Property + " of an open table");
}

void TTable::SetDatabaseName(const std::string& Value)
{
    CheckInactive("DatabaseName");
    FDatabaseName = Value;
}

void TTable::SetSessionName(const std::string& Value)
{
    CheckInactive("SessionName");
    FSessionName = Value;
}

void TTable::SetTableName(const std::string& Value)
{
    CheckInactive("TableName");
    FTableName = Value;
}

bool TTable::Exists()
{
    if (FTableName.empty())
        return false;
    // Works on a closed table as well, through the session's connection, opening it if need be; a
    // database that cannot be reached raises instead of giving false.
    std::shared_ptr<TDbConnection> connection = SessionByName(FSessionName).Connection(FDatabaseName);
    return connection->DescribeTable(FTableName).has_value();
}

std::vector<TColumnInfo> TTable::InternalOpen()
{
    if (FTableName.empty())
        DatabaseError("no TableName given");
    std::shared_ptr<TDbConnection> connection = SessionByName(FSessionName).Connection(FDatabaseName);
    std::optional<TTableInfo> info = connection->DescribeTable(FTableName);
    if (!info)
        DatabaseError("table '" + FTableName + "' does not exist in '" + DatabaseNameForDisplay(FDatabaseName) + "'");

    // Members change only from here on, after the checks, so a missing table leaves them as they
    // were.
    FConnection = std::move(connection);
    FQuotedTable = QuoteName(info->Name);
    FColumnNames.clear();
    FKeyNames.clear();
    FKeyColumns.clear();
    std::vector<std::pair<int, int>> keyed;   // place in key, column
    for (size_t i = 0; i < info->Columns.size(); ++i) {
        FColumnNames.push_back(QuoteName(info->Columns[i].Name));
        if (info->Columns[i].KeyPosition > 0)
            keyed.emplace_back(info->Columns[i].KeyPosition, static_cast<int>(i));
    }
    // Puts the key columns in key order, not table order. With columns a, b, c and primary key (c,
    // a), the pairs {2,0}, {1,2} become {1,2}, {2,0}, and the key list reads c, a.
    std::sort(keyed.begin(), keyed.end());
    FSelectList = Join(FColumnNames, ", ");
    FStableKey = true;
    if (keyed.empty()) {
        const std::string implicit = FConnection->ImplicitKey();
        FKeyNames.push_back(implicit);
        // -1 marks a key that is no column of the table; it is selected after the last column,
        // where ReadRow picks it up.
        FKeyColumns.push_back(-1);
        FSelectList += ", " + implicit;
        // On other engines a table without a primary key can be read but not changed, as
        // InternalCanModify then returns false.
        FStableKey = FConnection->Engine() == enSQLite;
    } else {
        for (const auto& [place, column] : keyed) {
            FKeyNames.push_back(FColumnNames[static_cast<size_t>(column)]);
            FKeyColumns.push_back(column);
        }
    }
    FKeyList = Join(FKeyNames, ", ");
    std::vector<std::string> descending;
    // Each name needs its own "desc", since "a, b desc" would reverse b alone.
    for (const std::string& name : FKeyNames)
        descending.push_back(name + " desc");
    FKeyListDesc = Join(descending, ", ");
    FWindow.clear();
    FPos = 0;
    FRecordCount = -1;
    return info->Columns;
}

void TTable::InternalClose()
{
    FWindow.clear();
    FWindow.shrink_to_fit();
    FConnection.reset();
}

TDataSet::TRecord TTable::ReadRow(const TDbCursor& Cursor) const
{
    TRecord record;
    const size_t columns = FColumnNames.size();
    record.Values.reserve(columns);
    for (size_t i = 0; i < columns; ++i)
        record.Values.push_back(Cursor.Value(static_cast<int>(i)));
    for (int column : FKeyColumns)
        record.Key.push_back(column < 0 ? Cursor.Value(static_cast<int>(columns)) : record.Values[static_cast<size_t>(column)]);
    return record;
}

std::string TTable::KeyCondition(const char* Operator, int FirstParam) const
{
    const TEngine engine = FConnection->Engine();
    // Several key columns are compared as a row, "(a, b) > (?1, ?2)", which goes by a first and by
    // b on a tie. That is the order of FKeyList, so paging neither skips nor repeats rows sharing
    // a value of a.
    if (FKeyNames.size() == 1)
        return FKeyNames[0] + " " + Operator + " " + SqlPlaceholder(engine, FirstParam);
    std::vector<std::string> params;
    for (size_t i = 0; i < FKeyNames.size(); ++i)
        params.push_back(SqlPlaceholder(engine, FirstParam + static_cast<int>(i)));
    return "(" + FKeyList + ") " + Operator + " (" + Join(params, ", ") + ")";
}

bool TTable::Fetch(TSeek Seek, const std::vector<TDbValue>& Key)
{
    // Reading backward sorts descending so that the limit keeps the rows nearest the key; they are
    // turned round again further down.
    const bool backward = Seek == TSeek::Last || Seek == TSeek::Before;
    std::string sql = "select " + FSelectList + " from " + FQuotedTable;
    switch (Seek) {
    case TSeek::After: sql += " where " + KeyCondition(">", 1); break;
    case TSeek::Before: sql += " where " + KeyCondition("<", 1); break;
    case TSeek::AtOrAfter: sql += " where " + KeyCondition(">=", 1); break;
    default: break;
    }
    sql += " order by " + (backward ? FKeyListDesc : FKeyList) + " limit " + std::to_string(WindowSize);
    const bool keyed = Seek == TSeek::After || Seek == TSeek::Before || Seek == TSeek::AtOrAfter;
    std::unique_ptr<TDbCursor> cursor = FConnection->Open(sql, keyed ? Key : std::vector<TDbValue>{});
    std::vector<TRecord> rows;
    rows.reserve(WindowSize);
    while (cursor->Next())
        rows.push_back(ReadRow(*cursor));
    // The old window and position stay untouched, so a move past the last row leaves the current
    // record in place.
    if (rows.empty())
        return false;
    // Fewer rows than asked for means the table's edge was reached. Exactly WindowSize rows leave
    // it open, and the next move beyond them costs one more query to find out.
    const bool complete = rows.size() < static_cast<size_t>(WindowSize);
    if (backward) {
        std::reverse(rows.begin(), rows.end());
        FWindowReachesStart = complete;
        FWindowReachesEnd = Seek == TSeek::Last;
    } else {
        FWindowReachesEnd = complete;
        FWindowReachesStart = Seek == TSeek::First;
    }
    FWindow = std::move(rows);
    // The row next to where the reader came from: the last one when going backward, else the
    // first.
    FPos = backward ? FWindow.size() - 1 : 0;
    return true;
}

bool TTable::Current(TRecord& Record) const
{
    // Needs a filled window with FPos inside it. The result is constant so that the call can
    // follow Fetch in one condition.
    Record = FWindow[FPos];
    return true;
}

bool TTable::InternalFirst(TRecord& Record)
{
    return Fetch(TSeek::First, {}) && Current(Record);
}

bool TTable::InternalLast(TRecord& Record)
{
    return Fetch(TSeek::Last, {}) && Current(Record);
}

bool TTable::InternalNext(TRecord& Record)
{
    if (FWindow.empty())
        return false;
    if (FPos + 1 < FWindow.size()) {
        ++FPos;
        return Current(Record);
    }
    if (FWindowReachesEnd)
        return false;
    // The key lies in the very window Fetch replaces; that works because Fetch reads it for the
    // query before it moves the new rows in.
    return Fetch(TSeek::After, FWindow.back().Key) && Current(Record);
}

bool TTable::InternalPrior(TRecord& Record)
{
    if (FWindow.empty())
        return false;
    if (FPos > 0) {
        --FPos;
        return Current(Record);
    }
    if (FWindowReachesStart)
        return false;
    return Fetch(TSeek::Before, FWindow.front().Key) && Current(Record);
}

int TTable::InternalRecordCount()
{
    // Counted once and kept until an insert or delete through this table resets it to -1, so rows
    // added by others do not show before then.
    if (FRecordCount < 0) {
        std::unique_ptr<TDbCursor> cursor = FConnection->Open("select count(*) from " + FQuotedTable, {});
        FRecordCount = cursor->Next() ? static_cast<int>(std::get<int64_t>(cursor->Value(0))) : 0;
        while (cursor->Next()) {
        }
    }
    return FRecordCount;
}

int TTable::InternalRecNo()
{
    if (FWindow.empty())
        return 0;
    // A record's number is how many keys are not above its own: among keys 10, 20, 30 the record
    // 20 is number 2. It is counted anew on each call.
    std::unique_ptr<TDbCursor> cursor =
        FConnection->Open("select count(*) from " + FQuotedTable + " where " + KeyCondition("<=", 1), FWindow[FPos].Key);
    const int number = cursor->Next() ? static_cast<int>(std::get<int64_t>(cursor->Value(0))) : 0;
    while (cursor->Next()) {
    }
    return number;
}

bool TTable::InternalCanModify() const
{
    return FConnection && FStableKey;
}

void TTable::InternalPost(TRecord& Record, const std::vector<bool>& Assigned, bool Inserting)
{
    const TEngine engine = FConnection->Engine();
    std::vector<TDbValue> params;
    std::vector<std::string> names;
    for (size_t i = 0; i < Assigned.size(); ++i) {
        // Unassigned columns stay out of the SQL, so an insert gives them their defaults and an
        // update keeps what another user may have written there.
        if (!Assigned[i])
            continue;
        params.push_back(Record.Values[i]);
        names.push_back(FColumnNames[i]);
    }
    std::string sql;
    if (Inserting) {
        std::vector<std::string> markers;
        for (size_t i = 0; i < names.size(); ++i)
            markers.push_back(SqlPlaceholder(engine, static_cast<int>(i) + 1));
        sql = "insert into " + FQuotedTable +
              (names.empty() ? std::string(" default values")
                             : " (" + Join(names, ", ") + ") values (" + Join(markers, ", ") + ")");
    } else {
        if (names.empty())
            return;
        std::vector<std::string> sets;
        for (size_t i = 0; i < names.size(); ++i)
            sets.push_back(names[i] + " = " + SqlPlaceholder(engine, static_cast<int>(i) + 1));
        // The key markers follow those of the assigned columns: with two of these and a single key
        // column, the key is ?3. Record.Key supplies the value, so an edited key column does not
        // enter the search.
        sql = "update " + FQuotedTable + " set " + Join(sets, ", ") + " where " +
              KeyCondition("=", static_cast<int>(names.size()) + 1);
        params.insert(params.end(), Record.Key.begin(), Record.Key.end());
    }
    // The row comes back as written, with defaults and generated keys filled in, and no row at all
    // tells that an update matched nothing.
    sql += " returning " + FSelectList;
    std::unique_ptr<TDbCursor> cursor = FConnection->Open(sql, params);
    const bool found = cursor->Next();
    if (found)
        Record = ReadRow(*cursor);
    while (cursor->Next()) {   // runs the statement to its end, which commits it
    }
    if (!found)
        DatabaseError("the record was not found again: another user deleted it or changed its key");
    if (Inserting)
        FRecordCount = -1;
    // The window now starts at the posted record, wherever its key put it.
    if (!Fetch(TSeek::AtOrAfter, Record.Key)) {   // gone again at once: keep what was written
        FWindow.assign(1, Record);
        FPos = 0;
    }
}

bool TTable::InternalDelete(TRecord& Record)
{
    // A copy, because the key is needed after the row is deleted and Fetch may replace the window.
    // The row deleted is the window's current one; Record only receives the result.
    const std::vector<TDbValue> key = FWindow[FPos].Key;
    const int64_t deleted =
        FConnection->Execute("delete from " + FQuotedTable + " where " + KeyCondition("=", 1), key);
    if (deleted == 0)
        DatabaseError("the record was not found again: another user deleted it or changed its key");
    FRecordCount = -1;
    // The following row becomes current, or the preceding one if there is none: deleting 3 from 1,
    // 2, 3 lands on 2. If both fail, the table is empty.
    if (Fetch(TSeek::After, key) || Fetch(TSeek::Before, key))
        return Current(Record);
    FWindow.clear();
    FPos = 0;
    return false;
}

} // namespace vcl
