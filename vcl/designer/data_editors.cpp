/*
 * Offers database and table names to choose from in the designer's property list.
 * RegisterDataEditors ties the two editors to the properties of TTable and TQuery. A database name
 * stored through its editor goes into a shared list of recent files, which the same editor then
 * offers after the session's aliases. Table names are asked from the database itself at the moment
 * the list is wanted.
 */
#include "vcl/designer/data_editors.h"

#include <algorithm>

#include "vcl/classes/string_list.h"
#include "vcl/data/query.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"
#include "vcl/designer/registry.h"
#include "vcl/sysutils/strutils.h"

namespace vcl {

namespace {

// One list shared by the editors for the whole run, created at first use.
std::vector<std::string>& RecentFiles()
{
    static std::vector<std::string> files;
    return files;
}

// The catalogue's own statements: nothing of the person's text reaches them.
std::vector<std::string> TablesOf(TDbConnection& Connection)
{
    // An underscore in LIKE matches any character, so it is escaped; otherwise a table named
    // "sqlitex1" would be hidden along with SQLite's own "sqlite_" tables.
    const char* sql = Connection.Engine() == enSQLite
                          ? "select name from sqlite_master where type in ('table', 'view') and name not like "
                            "'sqlite\\_%' escape '\\' order by name"
                          : "select table_name from information_schema.tables where table_schema = "
                            "current_schema() order by table_name";
    std::vector<std::string> names;
    const std::unique_ptr<TDbCursor> cursor = Connection.Open(sql, {});
    while (cursor->Next())
        names.push_back(std::get<std::string>(cursor->Value(0)));
    return names;
}

}   // namespace

const std::vector<std::string>& RecentDatabaseFiles()
{
    return RecentFiles();
}

void AddRecentDatabaseFile(const std::string& Path)
{
    std::vector<std::string>& files = RecentFiles();
    // Erasing before inserting moves a known path to the front instead of listing it twice. Paths
    // are compared exactly as written.
    std::erase(files, Path);
    files.insert(files.begin(), Path);
    if (files.size() > RecentLimit)
        files.resize(RecentLimit);
}

TPropertyAttributes TDatabaseNameProperty::GetAttributes()
{
    return TStringProperty::GetAttributes() + TPropertyAttributes{paValueList};
}

void TDatabaseNameProperty::GetValues(const TGetStrProc& Proc)
{
    TStringList aliases;
    Session().GetAliasNames(&aliases);
    for (int i = 0; i < aliases.Count(); ++i)
        Proc(aliases.Strings(i));
    for (const std::string& file : RecentDatabaseFiles())
        Proc(file);
}

void TDatabaseNameProperty::SetValue(const std::string& Value)
{
    // The store comes first, so a value that makes it throw does not reach the recent files. The
    // list gets the trimmed name, while the property gets the text as typed.
    TStringProperty::SetValue(Value);
    const std::string name = Trim(Value);
    if (!name.empty() && !Session().IsAlias(name) && !IsPostgreSQLAddress(name))
        AddRecentDatabaseFile(name);
}

TPropertyAttributes TTableNameProperty::GetAttributes()
{
    return TStringProperty::GetAttributes() + TPropertyAttributes{paValueList, paSortList};
}

// A database that cannot be reached offers nothing; the text can still be typed.
void TTableNameProperty::GetValues(const TGetStrProc& Proc)
{
    // With several components selected, the first one decides which database is asked.
    const auto* table = dynamic_cast<const TTable*>(GetComponent(0));
    if (!table || table->DatabaseName().empty())
        return;
    // The names are collected before Proc sees one: a failure half way offers no partial list, and
    // an exception from Proc itself is not swallowed here.
    std::vector<std::string> names;
    try {
        names = TablesOf(*SessionByName(table->SessionName()).Connection(table->DatabaseName()));
    } catch (const Exception&) {
        return;
    }
    for (const std::string& name : names)
        Proc(name);
}

void RegisterDataEditors()
{
    // The static's initialiser runs once, so later calls, such as from a second designer, register
    // nothing again.
    static const bool registered = [] {
        RegisterPropertyEditor(TypeInfoString(), ClassInfoOf<TTable>(), "DatabaseName",
                               EditorClass<TDatabaseNameProperty>("TDatabaseNameProperty"));
        RegisterPropertyEditor(TypeInfoString(), ClassInfoOf<TQuery>(), "DatabaseName",
                               EditorClass<TDatabaseNameProperty>("TDatabaseNameProperty"));
        RegisterPropertyEditor(TypeInfoString(), ClassInfoOf<TTable>(), "TableName",
                               EditorClass<TTableNameProperty>("TTableNameProperty"));
        return true;
    }();
    (void)registered;
}

}   // namespace vcl
