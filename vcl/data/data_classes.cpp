/*
 * Describes the data components to the type registry, so that form files can store and restore
 * their published properties. Type descriptions for the event and enumeration types are built on
 * first request, and one guarded function registers the classes, base classes before the classes
 * that name them as parents.
 */
#include "vcl/data/data_classes.h"

#include "vcl/controls/controls_classes.h"
#include "vcl/data/query.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"

namespace vcl {

const TTypeInfo* TTypeInfoOf<TDataChangeEvent>::Get()
{
    // Built on the first call and kept until the program ends, so the pointer handed out stays
    // valid.
    static const TTypeInfo info = TTypeInfo::Method<TDataChangeEvent>("TDataChangeEvent");
    return &info;
}

const TTypeInfo* TTypeInfoOf<TUpdateMode>::Get()
{
    static const TTypeInfo info = TTypeInfo::Enumeration("TUpdateMode",
                                                         {"upWhereAll", "upWhereChanged", "upWhereKeyOnly"});
    return &info;
}

namespace {

// Adapts the query's list to the getter form that registration takes. The property has no setter,
// so the list object itself cannot be replaced through it.
TStrings* PublishedSQL(TQuery& Query)
{
    return Query.SQL();
}

void RegisterOnce()
{
    RegisterControlsClasses();
    RegisterClass<TSession, TComponent>("TSession")
        .Property("SessionName", &TSession::SessionName, &TSession::SetSessionName, std::string());
    RegisterClass<TDataSet, TComponent>("TDataSet");
    // Active is read through ActiveInForm, not Active. While a form loads, TDataSet's SetActive
    // only notes the value, and Loaded opens the data set.
    RegisterClass<TTable, TDataSet>("TTable")
        .Property("DatabaseName", &TTable::DatabaseName, &TTable::SetDatabaseName, std::string())
        .Property("SessionName", &TTable::SessionName, &TTable::SetSessionName, std::string())
        .Property("TableName", &TTable::TableName, &TTable::SetTableName, std::string())
        .Property("ReadOnly", &TTable::ReadOnly, &TTable::SetReadOnly, false)
        .Property("UpdateMode", &TTable::UpdateMode, &TTable::SetUpdateMode, upWhereAll)
        .Property("Active", &TTable::ActiveInForm, &TTable::SetActive, false);
    RegisterClass<TQuery, TDataSet>("TQuery")
        .Property("DatabaseName", &TQuery::DatabaseName, &TQuery::SetDatabaseName, std::string())
        .Property("SessionName", &TQuery::SessionName, &TQuery::SetSessionName, std::string())
        .Property("SQL", &PublishedSQL, nullptr)
        .Property("Active", &TQuery::ActiveInForm, &TQuery::SetActive, false);
    // The cast gives the null default the property's pointer type; a bare nullptr has a type of
    // its own.
    RegisterClass<TDataSource, TComponent>("TDataSource")
        .Property("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit, true)
        .Property("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet, static_cast<TDataSet*>(nullptr))
        .Property("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled, true)
        .Property("OnDataChange", &TDataSource::OnDataChange, &TDataSource::SetOnDataChange)
        .Property("OnStateChange", &TDataSource::OnStateChange, &TDataSource::SetOnStateChange)
        .Property("OnUpdateData", &TDataSource::OnUpdateData, &TDataSource::SetOnUpdateData);
}

}   // namespace

void RegisterDataClasses()
{
    // The static's initializer runs once, even with several threads calling; if RegisterOnce
    // throws, the next call tries again.
    static const bool done = (RegisterOnce(), true);
    (void)done;
}

}   // namespace vcl
