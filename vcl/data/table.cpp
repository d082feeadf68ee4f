/*
 * Reads a database table a window of rows at a time and writes single rows back. Opening describes
 * the table, derives a layout (quoted names, key, select list) and reads the first window, either
 * at once or on a worker, and hands both over through FOpening. Moves step inside FWindow and
 * query past its edge by the key of the edge row, or by offset where nothing identifies a row.
 * Posts and deletes find their row by key, plus the values it was read with as UpdateMode asks,
 * and then read the window again around it.
 */
#include "vcl/data/table.h"

#include <algorithm>

#include "vcl/data/session.h"
#include "vcl/data/sql_text.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

namespace {

// Puts the separator before every item but the first, so an empty list gives an empty text and one
// item stands alone.
std::string Join(const std::vector<std::string>& Items, const std::string& Separator)
{
    std::string text;
    for (size_t i = 0; i < Items.size(); ++i)
        text += (i ? Separator : "") + Items[i];
    return text;
}

}   // namespace

TTable::TTable(TComponent* AOwner) : TDataSet(AOwner) {}

TTable::~TTable()
{
    // Has to happen in this destructor: once its body ends, virtual calls no longer reach TTable's
    // methods and the fields they use are destroyed.
    CloseForDestroy();
}

void TTable::CheckInactive(const char* Property) const
{
    if (Active())
        DatabaseError(std::string("cannot change ") + Property + " of an open table");
}

void TTable::SetDatabaseName(const std::string& Value)
{
    // Checked first, so a refused change leaves both the name and a running fetch as they were.
    // Setting the same name again does not cancel a fetch either.
    CheckInactive("DatabaseName");
    if (Value != FDatabaseName)
        CancelFetch();   // an open in flight reads what was named before
    FDatabaseName = Value;
}

void TTable::SetSessionName(const std::string& Value)
{
    CheckInactive("SessionName");
    if (Value != FSessionName)
        CancelFetch();   // an open in flight reads what was named before
    FSessionName = Value;
}

void TTable::SetTableName(const std::string& Value)
{
    CheckInactive("TableName");
    if (Value != FTableName)
        CancelFetch();   // an open in flight reads what was named before
    FTableName = Value;
}

// An empty name answers false without connecting. Otherwise the session's connection is opened if
// need be, so a database that cannot be reached raises instead of giving false.
bool TTable::Exists()
{
    if (FTableName.empty())
        return false;
    std::shared_ptr<TDbConnection> connection = SessionByName(FSessionName).Connection(FDatabaseName);
    return connection->DescribeTable(FTableName).has_value();
}

void TTable::OpenInBackground()
{
    Close();
    if (FTableName.empty())
        DatabaseError("no TableName given");
    TQueryWorker& worker = BackgroundFetch().Worker(SessionByName(FSessionName), FDatabaseName);
    // Shared by the two functions below: the first fills it, the second takes its content over,
    // and it lives as long as either of them does.
    auto opening = std::make_shared<TOpening>();
    // Captures a copy of the table name and not the table itself, so the reading touches no field
    // of this object while it runs with the worker's connection.
    auto read = [opening, table = FTableName](const std::shared_ptr<TDbConnection>& Connection, TQueryResult&) {
        ReadOpening(Connection, table, *opening);
    };
    BackgroundFetch().Start(worker, std::move(read), [this, opening](TQueryResult& Result) {
        // After an error the opening may be half filled, so it is not handed on; OpenFetched gets
        // the error text instead.
        if (Result.Error.empty())
            FOpening = std::make_unique<TOpening>(std::move(*opening));
        OpenFetched(Result.Error);
        // Drops whatever the open did not take, so that a later open or InternalFirst cannot pick
        // up old rows.
        FOpening.reset();
    });
}

void TTable::ReadOpening(const std::shared_ptr<TDbConnection>& Connection, const std::string& TableName,
                         TOpening& Opening)
{
    // The connection is kept with the result, because InternalOpen goes on using the one the
    // layout was read from.
    Opening.Connection = Connection;
    std::optional<TTableInfo> info = Connection->DescribeTable(TableName);
    // A missing table is only noted here; InternalOpen turns it into the error.
    Opening.Found = info.has_value();
    if (!info)
        return;
    // Must come before the next line, which moves the columns out of info.
    Opening.Layout = LayoutOf(*info, Connection->Engine());
    Opening.Columns = std::move(info->Columns);
    Opening.FirstWindow = ReadRows(*Connection, Opening.Layout, FirstWindowSql(Opening.Layout), {}, WindowSize);
}

std::vector<TColumnInfo> TTable::InternalOpen()
{
    // Filled already when a background read has finished; only otherwise is the table read here.
    if (!FOpening) {
        if (FTableName.empty())
            DatabaseError("no TableName given");
        // Read into a local first: if reading raises, FOpening stays empty and the next open
        // starts afresh.
        auto opening = std::make_unique<TOpening>();
        ReadOpening(SessionByName(FSessionName).Connection(FDatabaseName), FTableName, *opening);
        FOpening = std::move(opening);
    }
    if (!FOpening->Found) {
        // Cleared before raising, or the next open would take this "not found" for its own result
        // even if the table had been created since.
        FOpening.reset();
        DatabaseError("table '" + FTableName + "' does not exist in '" + DatabaseNameForDisplay(FDatabaseName) + "'");
    }
    FConnection = std::move(FOpening->Connection);
    FLayout = std::move(FOpening->Layout);
    FWindow.clear();
    FPos = 0;
    // -1 stands for "not counted yet"; InternalRecordCount asks the engine when it sees it.
    FRecordCount = -1;
    return std::move(FOpening->Columns);   // the first window stays for InternalFirst
}

// Chooses how a row is found again: by the primary key; by the key followed by the rowid, where
// the key may hold null; by the rowid alone, where there is no key; or not at all. KeyNames and
// KeyColumns run in parallel, and their order is also the order of the key parameters in every
// condition.
TTable::TLayout TTable::LayoutOf(const TTableInfo& Info, TEngine Engine)
{
    TLayout layout;
    layout.QuotedTable = QuoteName(Info.Name);
    std::vector<std::pair<int, int>> keyed;   // place in key, column
    for (size_t i = 0; i < Info.Columns.size(); ++i) {
        layout.ColumnNames.push_back(QuoteName(Info.Columns[i].Name));
        layout.Comparable.push_back(Info.Columns[i].Comparable);
        if (Info.Columns[i].KeyPosition > 0)
            keyed.emplace_back(Info.Columns[i].KeyPosition, static_cast<int>(i));
    }
    // Key order can differ from column order. For columns A, B with primary key (B, A) the pairs
    // are (2,0) and (1,1); sorted, they give the key names B, A.
    std::sort(keyed.begin(), keyed.end());
    layout.SelectList = Join(layout.ColumnNames, ", ");
    // The rowid is selected after the table's own columns, and the column number -1 tells ReadRow
    // to look for it there.
    const auto keyByRowId = [&] {
        layout.KeyNames.push_back(Info.RowId);
        layout.KeyColumns.push_back(-1);
        layout.SelectList += ", " + Info.RowId;
    };
    // A key that may hold null with no rowid to help it cannot tell rows apart, so it falls
    // through to the last branch like a table without a key.
    if (!keyed.empty() && !(Info.KeyMayBeNull && Info.RowId.empty())) {
        for (const auto& [place, column] : keyed) {
            layout.KeyNames.push_back(layout.ColumnNames[static_cast<size_t>(column)]);
            layout.KeyColumns.push_back(column);
        }
        // Rows whose key holds null are told apart by their rowid.
        if (Info.KeyMayBeNull) {
            layout.NullableKey = true;
            keyByRowId();
        }
    } else if (!Info.RowId.empty()) {
        keyByRowId();
        // On an engine other than SQLite a table keyed this way is still read in RowId order, but
        // InternalCanModify refuses writes to it.
        layout.StableKey = Engine == enSQLite;
    } else {
        layout.StableKey = false;   // nothing finds a row again: read by place, never written
    }
    layout.KeyList = Join(layout.KeyNames, ", ");
    std::vector<std::string> descending;
    for (const std::string& name : layout.KeyNames)
        descending.push_back(name + " desc");
    // Every column needs its own "desc": in "A, B desc" only B would run backward, and the order
    // would not be the reverse of KeyList.
    layout.KeyListDesc = Join(descending, ", ");
    return layout;
}

// The first window: in the key's order, or in the engine's where there is no key.
std::string TTable::FirstWindowSql(const TLayout& Layout)
{
    std::string sql = "select " + Layout.SelectList + " from " + Layout.QuotedTable;
    if (!Layout.KeyNames.empty())
        sql += " order by " + Layout.KeyList;
    return sql + " limit " + std::to_string(WindowSize);
}

bool TTable::TakeFirstWindow(std::vector<TRecord> Rows)
{
    if (Rows.empty())
        return false;
    FWindowReachesStart = true;
    // Fewer rows than asked for means the table ended. A table of exactly WindowSize rows leaves
    // this false, and the move past its last row costs one more query, which finds nothing.
    FWindowReachesEnd = Rows.size() < static_cast<size_t>(WindowSize);
    FWindowOffset = 0;
    FWindow = std::move(Rows);
    FPos = 0;
    return true;
}

void TTable::InternalClose()
{
    FOpening.reset();
    FWindow.clear();
    FWindow.shrink_to_fit();
    FConnection.reset();
}

// The key is copied apart from the values, so the row can still be found after its values are
// edited. With three columns the rowid, where selected, is value number 3, just behind columns 0
// to 2.
TDataSet::TRecord TTable::ReadRow(const TLayout& Layout, const TDbCursor& Cursor)
{
    TRecord record;
    const size_t columns = Layout.ColumnNames.size();
    record.Values.reserve(columns);
    for (size_t i = 0; i < columns; ++i)
        record.Values.push_back(Cursor.Value(static_cast<int>(i)));
    for (int column : Layout.KeyColumns)
        record.Key.push_back(column < 0 ? Cursor.Value(static_cast<int>(columns))
                                        : record.Values[static_cast<size_t>(column)]);
    return record;
}

// Needs at least one key name. A key of two columns compares as a row: ">" from parameter 1 gives
// "(A, B) > ($1, $2)" on PostgreSQL, which is true for a greater A, or for an equal A with a
// greater B. The caller binds the key values in the same order.
std::string TTable::KeyCondition(std::string_view Operator, int FirstParam) const
{
    if (FLayout.NullableKey)
        return NullableKeyCondition(Operator, FirstParam);
    const TEngine engine = FConnection->Engine();
    if (FLayout.KeyNames.size() == 1)
        return FLayout.KeyNames[0] + " " + std::string(Operator) + " " + SqlPlaceholder(engine, FirstParam);
    std::vector<std::string> params;
    for (size_t i = 0; i < FLayout.KeyNames.size(); ++i)
        params.push_back(SqlPlaceholder(engine, FirstParam + static_cast<int>(i)));
    return "(" + FLayout.KeyList + ") " + std::string(Operator) + " (" + Join(params, ", ") + ")";
}

// The key compared with the parameters from FirstParam on, in the key's
// order, where a key column may hold null (SQLite, where null sorts first).
// Every term is true or false, never null, so that a negation holds too.
std::string TTable::NullableKeyCondition(std::string_view Operator, int FirstParam) const
{
    // Numbered markers let one bound value appear several times in the condition, as it does
    // below.
    const auto param = [&](size_t I) { return SqlPlaceholder(enSQLite, FirstParam + static_cast<int>(I)); };
    // SQLite's "is" holds for two nulls, where "=" would give null and miss the row.
    const auto equal = [&](size_t I) { return FLayout.KeyNames[I] + " is " + param(I); };
    if (Operator == "=") {
        std::vector<std::string> equals;
        for (size_t i = 0; i < FLayout.KeyNames.size(); ++i)
            equals.push_back(equal(i));
        return Join(equals, " and ");
    }
    // ">" after, "<=" not after; "<" before, ">=" not before.
    const bool after = Operator == ">" || Operator == "<=";
    const auto beyond = [&](size_t I) {
        const std::string& column = FLayout.KeyNames[I];
        const std::string value = param(I);
        return after ? "(" + column + " is not null and (" + value + " is null or " + column + " > " + value + "))"
                     : "(" + value + " is not null and (" + column + " is null or " + column + " < " + value + "))";
    };
    // Built from the last key column outward. For key (A, rowid) and ">" the result reads: A
    // beyond ?1, or A is ?1 and rowid beyond ?2. After the row (null, 7) that selects every row
    // with an A, and those without one whose rowid is above 7.
    std::string condition = beyond(FLayout.KeyNames.size() - 1);
    // The test comes before the decrement, so the unsigned i reaches 0 inside the loop and never
    // wraps there.
    for (size_t i = FLayout.KeyNames.size() - 1; i-- > 0;) {
        std::string outer = "(";   // appended, not "(" + ...: GCC 12 warns falsely on that at -O2
        outer += beyond(i) + " or (" + equal(i) + " and " + condition + "))";
        condition = std::move(outer);
    }
    // The two-character operators are the negations of the opposite strict ones: "<=" is not ">",
    // ">=" is not "<". The condition is already wrapped in parentheses, so "not" covers all of it.
    return Operator.size() == 2 ? "not " + condition : condition;
}

// Expected only reserves room and limits nothing. The cursor is read until Next gives false, which
// on SQLite resets the statement and gives up its lock.
std::vector<TDataSet::TRecord> TTable::ReadRows(TDbConnection& Connection, const TLayout& Layout,
                                                const std::string& Sql, const std::vector<TDbValue>& Params,
                                                size_t Expected)
{
    std::unique_ptr<TDbCursor> cursor = Connection.Open(Sql, Params);
    std::vector<TRecord> rows;
    rows.reserve(Expected);
    while (cursor->Next())
        rows.push_back(ReadRow(Layout, *cursor));
    return rows;
}

std::vector<TDataSet::TRecord> TTable::ReadRows(const std::string& Sql, const std::vector<TDbValue>& Params,
                                                size_t Expected) const
{
    return ReadRows(*FConnection, FLayout, Sql, Params, Expected);
}

std::optional<TDataSet::TRecord> TTable::ReadByKey(const std::vector<TDbValue>& Key) const
{
    std::vector<TRecord> rows = ReadRows("select " + FLayout.SelectList + " from " + FLayout.QuotedTable + " where " +
                                             KeyCondition("=", 1),
                                         Key, 1);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

// Replaces the window with the rows at the sought place and sets FPos on the row to show. When
// nothing is found, or the query raises, the window, FPos and flags stay as they were;
// InternalNext, InternalPrior and InternalDelete rely on that.
bool TTable::Fetch(TSeek Seek, const std::vector<TDbValue>& Key)
{
    if (FLayout.KeyNames.empty())
        return FetchByPlace(Seek);
    const bool backward = Seek == TSeek::Last || Seek == TSeek::Before;
    std::string sql = "select " + FLayout.SelectList + " from " + FLayout.QuotedTable;
    switch (Seek) {
    case TSeek::After: sql += " where " + KeyCondition(">", 1); break;
    case TSeek::Before: sql += " where " + KeyCondition("<", 1); break;
    case TSeek::AtOrAfter: sql += " where " + KeyCondition(">=", 1); break;
    default: break;
    }
    // Going backward needs descending order, so that the limit keeps the rows nearest the key.
    // With keys 1 to 10 and a window of 3, Before 8 reads 7, 6, 5, which are turned into 5, 6, 7
    // with FPos on the 7; ascending order would have read 1, 2, 3.
    sql += " order by " + (backward ? FLayout.KeyListDesc : FLayout.KeyList) + " limit " + std::to_string(WindowSize);
    const bool keyed = Seek == TSeek::After || Seek == TSeek::Before || Seek == TSeek::AtOrAfter;
    // A seek without a condition has no markers, so no values may be passed for them.
    std::vector<TRecord> rows = ReadRows(sql, keyed ? Key : std::vector<TDbValue>{}, WindowSize);
    if (rows.empty())
        return false;
    const bool complete = rows.size() < static_cast<size_t>(WindowSize);
    if (backward) {
        std::reverse(rows.begin(), rows.end());
        FWindowReachesStart = complete;
        // After Before, the row the move came from still lies behind this window, so its end is
        // not the table's end.
        FWindowReachesEnd = Seek == TSeek::Last;
    } else {
        FWindowReachesEnd = complete;
        // Rows may lie before a window reached by key; InternalPrior finds out by asking.
        FWindowReachesStart = false;
    }
    FWindow = std::move(rows);
    FPos = backward ? FWindow.size() - 1 : 0;
    return true;
}

// A table with nothing that finds a row again is read a window at an offset,
// in the engine's own order (a plain scan, the same while nobody writes).
bool TTable::FetchByPlace(TSeek Seek)
{
    size_t offset = 0;
    size_t count = WindowSize;
    if (Seek == TSeek::Last) {
        const auto rows = static_cast<size_t>(InternalRecordCount());
        // With 250 rows and a window of 100 this starts at 150; a table smaller than the window
        // starts at 0.
        offset = rows > count ? rows - count : 0;
    } else if (Seek == TSeek::After) {
        offset = FWindowOffset + FWindow.size();
    } else if (Seek == TSeek::Before) {
        offset = FWindowOffset > count ? FWindowOffset - count : 0;
        // Shortens the read so that it stops where the present window begins: from offset 30 with
        // a window of 100 it reads 30 rows from 0, not 100, which would overlap.
        count = FWindowOffset - offset;
        if (count == 0)
            return false;
    }
    std::vector<TRecord> rows = ReadRows("select " + FLayout.SelectList + " from " + FLayout.QuotedTable + " limit " +
                                             std::to_string(count) + " offset " + std::to_string(offset),
                                         {}, count);
    if (rows.empty())
        return false;
    const bool backward = Seek == TSeek::Last || Seek == TSeek::Before;
    FWindowReachesStart = offset == 0;
    FWindowReachesEnd = !backward && rows.size() < count;
    FWindowOffset = offset;
    FWindow = std::move(rows);
    FPos = backward ? FWindow.size() - 1 : 0;
    return true;
}

// Needs a window that is not empty and FPos inside it. The constant true lets callers chain it
// after a fetch with &&.
bool TTable::Current(TRecord& Record) const
{
    Record = FWindow[FPos];
    return true;
}

bool TTable::InternalFirst(TRecord& Record)
{
    // The first call after an open uses the rows that came with it; once FOpening is dropped
    // below, later calls query again and so see new data.
    std::vector<TRecord> rows = FOpening ? std::move(FOpening->FirstWindow)
                                         : ReadRows(FirstWindowSql(FLayout), {}, WindowSize);
    FOpening.reset();
    return TakeFirstWindow(std::move(rows)) && Current(Record);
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
    // A fetch that finds nothing leaves the current row where it is, on the last one.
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

// The count is kept until an open, an insert or a delete through this table resets it, so rows
// other connections add meanwhile are not in it.
int TTable::InternalRecordCount()
{
    if (FRecordCount < 0) {
        std::unique_ptr<TDbCursor> cursor = FConnection->Open("select count(*) from " + FLayout.QuotedTable, {});
        FRecordCount = cursor->Next() ? static_cast<int>(std::get<int64_t>(cursor->Value(0))) : 0;
        // Runs the cursor to its end, so that the statement is finished and holds no lock.
        while (cursor->Next()) {
        }
    }
    return FRecordCount;
}

int TTable::InternalRecNo()
{
    if (FWindow.empty())
        return 0;
    if (FLayout.KeyNames.empty())
        return static_cast<int>(FWindowOffset + FPos) + 1;
    // The number is the count of rows up to and including this one: with keys 10, 20, 30 the row
    // 20 gives 2. Each call runs a query.
    std::unique_ptr<TDbCursor> cursor = FConnection->Open("select count(*) from " + FLayout.QuotedTable + " where " +
                                                              KeyCondition("<=", 1),
                                                          FWindow[FPos].Key);
    const int number = cursor->Next() ? static_cast<int>(std::get<int64_t>(cursor->Value(0))) : 0;
    while (cursor->Next()) {
    }
    return number;
}

bool TTable::InternalCanModify() const
{
    return FConnection && FLayout.StableKey;
}

void TTable::InternalPost(TRecord& Record, const TRecord& Original, const std::vector<bool>& Assigned, bool Inserting)
{
    const TEngine engine = FConnection->Engine();
    std::vector<TDbValue> params;
    std::vector<std::string> names;
    for (size_t i = 0; i < Assigned.size(); ++i) {
        if (!Assigned[i])
            continue;
        // Values and names are added together, so the n-th name belongs to marker n in both
        // statements below.
        params.push_back(Record.Values[i]);
        names.push_back(FLayout.ColumnNames[i]);
    }
    std::string sql;
    if (Inserting) {
        std::vector<std::string> markers;
        for (size_t i = 0; i < names.size(); ++i)
            markers.push_back(SqlPlaceholder(engine, static_cast<int>(i) + 1));
        sql = "insert into " + FLayout.QuotedTable +
              (names.empty() ? std::string(" default values")
                             : " (" + Join(names, ", ") + ") values (" + Join(markers, ", ") + ")");
    } else {
        // An edit that assigned nothing writes nothing, and "set" with no columns would not be
        // valid SQL.
        if (names.empty())
            return;
        std::vector<std::string> sets;
        for (size_t i = 0; i < names.size(); ++i)
            sets.push_back(names[i] + " = " + SqlPlaceholder(engine, static_cast<int>(i) + 1));
        // The key markers follow those of the new values. With two columns assigned and a key of
        // one, the text reads "set A = ?1, B = ?2 where K = ?3", and UnchangedCondition goes on
        // from ?4.
        sql = "update " + FLayout.QuotedTable + " set " + Join(sets, ", ") + " where " +
              KeyCondition("=", static_cast<int>(names.size()) + 1);
        // Must be added before UnchangedCondition is called, as that numbers its markers by the
        // size of params.
        params.insert(params.end(), Record.Key.begin(), Record.Key.end());
        sql += UnchangedCondition(Original, Assigned, params);
    }
    // Brings the row back as the engine stored it, with defaults filled in and the key it now has,
    // which the fetch below needs.
    sql += " returning " + FLayout.SelectList;
    std::vector<TRecord> written = ReadRows(sql, params, 1);   // read to its end, which commits it
    if (written.empty())
        RaiseNotWritten(Record.Key);
    Record = std::move(written.front());
    if (Inserting)
        FRecordCount = -1;
    // The window now starts at the posted record, wherever its key put it.
    // The post has committed: failing to read the window (another writer's
    // lock, a server gone) leaves the written record alone in it.
    try {
        if (Fetch(TSeek::AtOrAfter, Record.Key))
            return;
    } catch (const EDatabaseError&) {
    }
    FWindow.assign(1, Record);
    FPos = 0;
    // Nothing is known about the neighbours of the lone record, so both flags are false and the
    // next move in either direction asks the engine.
    FWindowReachesStart = FWindowReachesEnd = false;
}

// Besides the key, what the row must still hold for the post to go through:
// every column as this edit read it (upWhereAll), or the ones it wrote
// (upWhereChanged), leaving out those the engine cannot compare. Null
// compares by "is null"; a value the engine gave compares equal to itself,
// floats and date texts included.
std::string TTable::UnchangedCondition(const TRecord& Original, const std::vector<bool>& Assigned,
                                       std::vector<TDbValue>& Params) const
{
    if (UpdateMode() == upWhereKeyOnly)
        return {};
    std::string condition;
    for (size_t i = 0; i < FLayout.ColumnNames.size(); ++i) {
        // Key columns are compared by KeyCondition already. The -1 of a rowid matches no column
        // here.
        const bool inKey = std::ranges::find(FLayout.KeyColumns, static_cast<int>(i)) != FLayout.KeyColumns.end();
        if (inKey || !FLayout.Comparable[i] || (UpdateMode() == upWhereChanged && !Assigned[i]))
            continue;
        const TDbValue& value = Original.Values[i];
        if (IsNullValue(value)) {
            // Takes no parameter, so the numbering of the following markers is not disturbed.
            condition += " and " + FLayout.ColumnNames[i] + " is null";
            continue;
        }
        Params.push_back(value);
        const std::string& column = FLayout.ColumnNames[i];
        // Numbered after the value was added: with three parameters there before, this one is the
        // fourth.
        const std::string marker = SqlPlaceholder(FConnection->Engine(), static_cast<int>(Params.size()));
        // A PostgreSQL numeric of more digits than a double holds was read as
        // its nearest double, and is found by it.
        if (FConnection->Engine() == enPostgreSQL && std::holds_alternative<double>(value))
            condition += " and (" + column + " = " + marker + " or " + column + "::float8 = " + marker + "::float8)";
        else
            condition += " and " + column + " = " + marker;
    }
    return condition;
}

// A write that reached no row: the row changed since it was read, or is gone.
void TTable::RaiseNotWritten(const std::vector<TDbValue>& Key) const
{
    // Looks the row up by key alone: if it is still there, the comparison of the other values must
    // have failed.
    if (ReadByKey(Key))
        DatabaseError("the record was changed by another user");
    RecordNotFound();
}

bool TTable::InternalRefresh(TRecord& Record)
{
    if (FWindow.empty() || FLayout.KeyNames.empty())
        return false;
    std::optional<TRecord> row = ReadByKey(FWindow[FPos].Key);
    if (!row)
        return false;
    // Copied into the window first, since the next line moves the row away.
    FWindow[FPos] = *row;
    Record = std::move(*row);
    return true;
}

bool TTable::InternalDelete(TRecord& Record)
{
    // A copy, because Fetch below replaces the window the key lives in.
    const std::vector<TDbValue> key = FWindow[FPos].Key;
    // A delete writes no column: under upWhereAll it finds the row only as it was read.
    std::vector<TDbValue> params = key;
    // No column counts as assigned, so under upWhereChanged nothing is added and the key alone
    // decides.
    const std::string unchanged = UnchangedCondition(FWindow[FPos], std::vector<bool>(FLayout.ColumnNames.size()),
                                                     params);
    const int64_t deleted = FConnection->Execute("delete from " + FLayout.QuotedTable + " where " +
                                                     KeyCondition("=", 1) + unchanged,
                                                 params);
    if (deleted == 0)
        RaiseNotWritten(key);
    FRecordCount = -1;
    // The delete has committed: failing to read the rows around it (another
    // writer's lock, a server gone) takes the one beside it in the window.
    try {
        // The following row becomes current, or the preceding one if the last was deleted: of keys
        // 1, 2, 3, deleting 2 shows 3 and deleting 3 shows 2. When neither exists the table is
        // empty.
        if (Fetch(TSeek::After, key) || Fetch(TSeek::Before, key))
            return Current(Record);
        FWindow.clear();
        FPos = 0;
        return false;
    } catch (const EDatabaseError&) {
    }
    // The failed fetch left the window and FPos alone, so FPos still points at the deleted row.
    FWindow.erase(FWindow.begin() + static_cast<std::ptrdiff_t>(FPos));
    if (FWindow.empty())
        return false;
    // If the deleted row was the last of the window, this steps back to the one before it:
    // position 4 of five rows becomes 3 of four.
    FPos = std::min(FPos, FWindow.size() - 1);
    return Current(Record);
}

}   // namespace vcl
