#include "vcl/data/session.h"

#include <algorithm>
#include <cctype>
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

// A URI's text with its %XX escapes decoded, as libpq reads parameter names.
std::string PercentDecoded(std::string_view Text)
{
    std::string decoded;
    for (size_t i = 0; i < Text.size(); ++i) {
        const auto hex = [&](size_t At) {
            return At < Text.size() && std::isxdigit(static_cast<unsigned char>(Text[At]));
        };
        if (Text[i] == '%' && hex(i + 1) && hex(i + 2)) {
            decoded += static_cast<char>(std::stoi(std::string(Text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            decoded += Text[i];
        }
    }
    return decoded;
}

// The value of every password=... parameter shown as "***".
std::string MaskPasswordParameters(const std::string& Address)
{
    const size_t query = Address.find('?');
    if (query == std::string::npos)
        return Address;
    std::string shown = Address.substr(0, query + 1);
    size_t begin = query + 1;
    for (;;) {
        const size_t end = std::min(Address.find('&', begin), Address.size());
        const std::string_view parameter = std::string_view(Address).substr(begin, end - begin);
        const size_t equals = parameter.find('=');
        if (equals != std::string_view::npos && PercentDecoded(parameter.substr(0, equals)) == "password")
            shown += std::string(parameter.substr(0, equals + 1)) + "***";
        else
            shown += parameter;
        if (end == Address.size())
            return shown;
        shown += '&';
        begin = end + 1;
    }
}

// The password of user:password@host shown as "***".
std::string MaskUserPassword(const std::string& DatabaseName)
{
    // libpq takes what comes before an '@' ahead of the first '/' for
    // user:password, whatever it holds ('?' included); from the first ':'
    // to the last such '@' is hidden.
    const size_t start = DatabaseName.find("://") + 3;
    const size_t end = DatabaseName.find('/', start);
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

}   // namespace

bool IsPostgreSQLAddress(const std::string& DatabaseName)
{
    return DatabaseName.starts_with("postgresql://") || DatabaseName.starts_with("postgres://");
}

std::string DatabaseNameForDisplay(const std::string& DatabaseName)
{
    if (!IsPostgreSQLAddress(DatabaseName))
        return DatabaseName;
    return MaskPasswordParameters(MaskUserPassword(DatabaseName));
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
    auto& connection = FConnections[target];
    if (!connection) {
        try {
            connection = ConnectionMaker(DatabaseName)();
        } catch (...) {
            FConnections.erase(target);
            throw;
        }
    }
    return connection;
}

TSession::TConnectionMaker TSession::ConnectionMaker(const std::string& DatabaseName) const
{
    if (DatabaseName.empty())
        throw EDatabaseError("no DatabaseName given");
    const std::string target = ResolveDatabaseName(DatabaseName);
    if (IsPostgreSQLAddress(target))
        return [target, timeout = FStatementTimeout] { return OpenPostgreSQLConnection(target, timeout); };
    return
        [target, busy = FBusyTimeout, missing = FMissingFile] { return OpenSQLiteConnection(target, busy, missing); };
}

TEngine TSession::EngineOf(const std::string& DatabaseName) const
{
    return IsPostgreSQLAddress(ResolveDatabaseName(DatabaseName)) ? enPostgreSQL : enSQLite;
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

}   // namespace vcl
