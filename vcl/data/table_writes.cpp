#include "vcl/data/table_writes.h"

#include <algorithm>
#include <filesystem>

#include "vcl/data/session.h"
#include "vcl/data/table.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/strutils.h"

namespace vcl {

namespace {

std::vector<TTableWriteListener*>& Listeners()
{
    static std::vector<TTableWriteListener*> listeners;
    return listeners;
}

// What a table's database is, however it was named: the alias's target, and
// a SQLite file by its full path.
std::string DatabaseOf(const TTable& Table)
{
    std::string target = Table.DatabaseName();
    try {
        target = SessionByName(Table.SessionName()).ResolveDatabaseName(target);
    } catch (const EDatabaseError&) {   // a session gone: the name as it stands
    }
    if (IsPostgreSQLAddress(target))
        return target;
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::weakly_canonical(target, failed);
    return failed ? target : full.string();
}

}   // namespace

bool TTableWrite::Reaches(const TTable& Table) const
{
    return &Table == &FWritten ||
           (SameIdent(Table.TableName(), FWritten.TableName()) && DatabaseOf(Table) == DatabaseOf(FWritten));
}

bool TTableWrite::HasColumn(const std::string& Column) const
{
    return FWritten.FindField(Column) != nullptr;
}

TDbValue TTableWrite::ValueIn(const std::vector<TDbValue>* Values, const std::string& Column) const
{
    const TField* field = FWritten.FindField(Column);
    if (!Values || !field || static_cast<size_t>(field->Index()) >= Values->size())
        return std::monostate();
    return (*Values)[static_cast<size_t>(field->Index())];
}

TTableWriteListener::TTableWriteListener(TWriteEvent OnWrite) : FOnWrite(std::move(OnWrite))
{
    Listeners().push_back(this);
}

TTableWriteListener::~TTableWriteListener()
{
    auto& listeners = Listeners();
    listeners.erase(std::remove(listeners.begin(), listeners.end(), this), listeners.end());
}

void AnnounceTableWrite(const TDataSet& DataSet, const std::vector<TDbValue>* Before,
                        const std::vector<TDbValue>* After)
{
    const auto* table = dynamic_cast<const TTable*>(&DataSet);
    if (!table || Listeners().empty())
        return;
    const TTableWrite write(*table, Before, After);
    // A listener may go away (or come) while others hear: walk a copy,
    // skipping the ones gone.
    const std::vector<TTableWriteListener*> listeners = Listeners();
    for (TTableWriteListener* listener : listeners) {
        const auto& now = Listeners();
        if (std::find(now.begin(), now.end(), listener) != now.end())
            listener->FOnWrite(write);
    }
}

}   // namespace vcl
