#pragma once
// Word of the rows posted and deleted through the data sets of this
// process, for whoever shows what a table holds: a control that lights the
// days of a table hears of a write made through any data set on the same
// database and table, and needs to ask the engine nothing to know it.
// Writes made by other processes, or by SQL texts run directly, are not
// told here.
#include <functional>
#include <string>
#include <vector>

#include "vcl/data/db_types.h"

namespace vcl {

class TDataSet;
class TTable;

// One posted or deleted row of a table.
class TTableWrite {
public:
    TTableWrite(const TTable& Written, const std::vector<TDbValue>* Before, const std::vector<TDbValue>* After)
        : FWritten(Written), FBefore(Before), FAfter(After)
    {
    }

    // The write went to the table that Table reads: the same database (its
    // alias resolved, a file by its full path) and a table name that differs
    // at most in case.
    bool Reaches(const TTable& Table) const;
    // A column's value before the write (null for a new row) and after it
    // (null for a deleted row); null too when the table has no such column.
    TDbValue ValueBefore(const std::string& Column) const { return ValueIn(FBefore, Column); }
    TDbValue ValueAfter(const std::string& Column) const { return ValueIn(FAfter, Column); }
    // The table has a column of that name (case-insensitive).
    bool HasColumn(const std::string& Column) const;

private:
    TDbValue ValueIn(const std::vector<TDbValue>* Values, const std::string& Column) const;

    const TTable& FWritten;
    const std::vector<TDbValue>* FBefore;
    const std::vector<TDbValue>* FAfter;
};

// Hears every write while it lives.
class TTableWriteListener {
public:
    using TWriteEvent = std::function<void(const TTableWrite& Write)>;
    explicit TTableWriteListener(TWriteEvent OnWrite);
    ~TTableWriteListener();
    TTableWriteListener(const TTableWriteListener&) = delete;
    TTableWriteListener& operator=(const TTableWriteListener&) = delete;

private:
    friend void AnnounceTableWrite(const TDataSet&, const std::vector<TDbValue>*, const std::vector<TDbValue>*);
    TWriteEvent FOnWrite;
};

// Called by a data set once a row was written (Before null: inserted; After
// null: deleted). Only tables are told about; nothing is done while nobody
// listens.
void AnnounceTableWrite(const TDataSet& DataSet, const std::vector<TDbValue>* Before,
                        const std::vector<TDbValue>* After);

}   // namespace vcl
