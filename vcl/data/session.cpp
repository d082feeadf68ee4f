/*
 * Keeps one list of the live sessions and lets each session turn a database name into a shared
 * connection. A request goes from SessionByName to a TSession, whose Connection resolves aliases
 * and opens PostgreSQL or SQLite the first time a target is asked for. The constructor enters a
 * session in the list and the destructor takes it out, so lookups by name find only sessions that
 * still exist.
 */
#include "vcl/data/session.h"

#include <algorithm>
#include <string_view>

#include "vcl/classes/strings.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/strutils.h"

namespace vcl {

namespace {

std::vector<TSession*>& AllSessions()
{
    // Built by the first session's constructor at the latest, so it is complete before the static
    // in Session() and outlives it; the default session's destructor can still reach the list.
    static std::vector<TSession*> sessions;
    return sessions;
}

} // namespace

bool IsPostgreSQLAddress(const std::string& DatabaseName)
{
    return DatabaseName.starts_with("postgresql://") || DatabaseName.starts_with("postgres://");
}

std::string DatabaseNameForDisplay(const std::string& DatabaseName)
{
    if (!IsPostgreSQLAddress(DatabaseName))
        return DatabaseName;
    // user:password@host ends where the path or the options begin; the last
    // '@' in it ends the user part.
    const size_t start = DatabaseName.find("://") + 3;
    const size_t end = DatabaseName.find_first_of("/?", start);
    const std::string_view authority =
        std::string_view(DatabaseName).substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t atInAuthority = authority.rfind('@');
    if (atInAuthority == std::string_view::npos)
        return DatabaseName;
    const size_t at = start + atInAuthority;
    const size_t colon = DatabaseName.find(':', start);
    if (colon == std::string::npos || colon > at)
        return DatabaseName;
    return DatabaseName.substr(0, colon + 1) + "***" + DatabaseName.substr(at);
}

TSession::TSession(TComponent* AOwner) : TComponent(AOwner)
{
    AllSessions().push_back(this);
}

TSession::~TSession()
{
    auto& sessions = AllSessions();
    sessions.erase(std::remove(sessions.begin(), sessions.end(), this), sessions.end());
}

void TSession::SetSessionName(const std::string& Value)
{
    // Without this return a session given its own name again would find itself below and raise. A
    // change of case alone is ignored too.
    if (SameIdent(Value, FSessionName))
        return;
    // "Default" is tested separately because the default session may not have been made yet, and
    // FindSession would then miss it.
    if (!Value.empty() && (FindSession(Value) || SameIdent(Value, "Default")))
        throw EDatabaseError("a session named '" + Value + "' already exists");
    FSessionName = Value;
}

void TSession::AddAlias(const std::string& Name, const std::string& Target)
{
    if (Name.empty())
        throw EDatabaseError("an alias needs a name");
    FAliases[UpperCase(Name)] = Target;
}

void TSession::DeleteAlias(const std::string& Name)
{
    FAliases.erase(UpperCase(Name));
}

bool TSession::IsAlias(const std::string& Name) const
{
    return FAliases.contains(UpperCase(Name));
}

void TSession::GetAliasNames(TStrings* List) const
{
    List->Clear();
    for (const auto& alias : FAliases)
        List->Add(alias.first);
}

std::string TSession::ResolveDatabaseName(const std::string& DatabaseName) const
{
    // One step only: a target that is itself an alias is not looked up again.
    const auto alias = FAliases.find(UpperCase(DatabaseName));
    return alias == FAliases.end() ? DatabaseName : alias->second;
}

std::shared_ptr<TDbConnection> TSession::Connection(const std::string& DatabaseName)
{
    if (DatabaseName.empty())
        throw EDatabaseError("no DatabaseName given");
    const std::string target = ResolveDatabaseName(DatabaseName);
    // This enters an empty pointer for a new target, which the handler below must erase if opening
    // fails. Aliases with the same target text share one entry.
    auto& connection = FConnections[target];
    if (!connection) {
        try {
            connection = IsPostgreSQLAddress(target) ? OpenPostgreSQLConnection(target)
                                                     : OpenSQLiteConnection(target, FBusyTimeout);
        } catch (...) {
            FConnections.erase(target);
            throw;
        }
    }
    return connection;
}

void TSession::CloseDatabases()
{
    FConnections.clear();
}

TSession& Session()
{
    static const std::unique_ptr<TSession> session = [] {
        auto made = std::make_unique<TSession>(nullptr);
        made->FSessionName = "Default";   // the one session that may bear the name
        return made;
    }();
    return *session;
}

TSession* FindSession(const std::string& SessionName)
{
    for (TSession* session : AllSessions()) {
        // Unnamed sessions are passed over, so an empty SessionName matches none of them.
        if (!session->SessionName().empty() && SameIdent(session->SessionName(), SessionName))
            return session;
    }
    return nullptr;
}

TSession& SessionByName(const std::string& SessionName)
{
    if (SessionName.empty() || SameIdent(SessionName, "Default"))
        return Session();
    if (TSession* session = FindSession(SessionName))
        return *session;
    throw EDatabaseError("there is no session named '" + SessionName + "'");
}

} // namespace vcl

