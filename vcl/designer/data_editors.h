#pragma once
// Value lists for the data access components' names of databases and tables:
//   DatabaseName (TTable, TQuery) -> the session's aliases, then the database
//                                    files named in the designer lately, newest first
//   TableName (TTable)            -> the tables and views of the table's database,
//                                    none while it cannot be reached
// Both still take any typed text. DataSource and DataSet list the form's
// components that fit through the reference editor (prop_kinds.h).
#include <string>
#include <vector>

#include "vcl/designer/prop_kinds.h"

namespace vcl {

// DatabaseName: the session's aliases and the recent database files to choose from.
class TDatabaseNameProperty : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
    TPropertyAttributes GetAttributes() override;
    void GetValues(const TGetStrProc& Proc) override;
    // A file name stored is one of the recent files.
    void SetValue(const std::string& Value) override;
};

// TableName: the tables of the component's database to choose from.
class TTableNameProperty : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
    TPropertyAttributes GetAttributes() override;
    void GetValues(const TGetStrProc& Proc) override;
};

// The database files named lately (at most RecentLimit), newest first.
inline constexpr size_t RecentLimit = 8;
const std::vector<std::string>& RecentDatabaseFiles();
void AddRecentDatabaseFile(const std::string& Path);

// Registers the two editors once.
void RegisterDataEditors();

}   // namespace vcl
