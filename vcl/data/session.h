#pragma once
// TSession: the context in which data sets reach their databases. It turns
// a DatabaseName into a connection and keeps that connection for every data
// set of the session that names the same database:
//   an alias added with AddAlias        -> whatever the alias stands for
//   postgresql://... or postgres://...  -> a PostgreSQL server (libpq's address form)
//   anything else                       -> the path of a SQLite file; a file
//                                          that is not there is refused, or
//                                          created where MissingFile says so
// The default session (Session()) is named "Default"; a data set with an
// empty SessionName uses it. Each further session, named by SessionName,
// holds connections of its own, so two sessions on one database are two
// connections (one sees what the other has posted).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vcl/classes/component.h"
#include "vcl/data/connection.h"

namespace vcl {

class TStrings;
class TSession;
TSession& Session();

class TSession : public TComponent {
public:
    explicit TSession(TComponent* AOwner);
    ~TSession() override;

    // Unique among the sessions (case-insensitive); raises EDatabaseError
    // for a name another session has. Empty: not yet named (unreachable by name).
    const std::string& SessionName() const { return FSessionName; }
    void SetSessionName(const std::string& Value);

    // Aliases are names (case-insensitive) for a database: a file path or an
    // address. Adding an alias that is there replaces it.
    void AddAlias(const std::string& Name, const std::string& Target);
    void DeleteAlias(const std::string& Name);
    bool IsAlias(const std::string& Name) const;
    void GetAliasNames(TStrings* List) const;
    // What DatabaseName resolves to: the alias's target, or the name itself.
    std::string ResolveDatabaseName(const std::string& DatabaseName) const;

    // The session's connection to a database, opened on first use; raises
    // EDatabaseError (a SQLite path that does not exist, a server that does
    // not answer).
    std::shared_ptr<TDbConnection> Connection(const std::string& DatabaseName);
    // Opens a connection of its own to the database (not the session's),
    // with the session's settings as they are now: for a connection that
    // works on another thread (query_worker.h). The maker may be called on
    // any thread; it raises as Connection does.
    using TConnectionMaker = std::function<std::shared_ptr<TDbConnection>()>;
    TConnectionMaker ConnectionMaker(const std::string& DatabaseName) const;
    // The engine that DatabaseName names, told without connecting.
    TEngine EngineOf(const std::string& DatabaseName) const;
    // Drops the session's connections; data sets still open keep theirs
    // until they close.
    void CloseDatabases();

    // How long a SQLite statement waits for another connection's lock
    // before it fails with "database is locked", in milliseconds; taken by
    // connections opened afterwards.
    int BusyTimeout() const { return FBusyTimeout; }
    void SetBusyTimeout(int Value) { FBusyTimeout = Value; }
    // How long a PostgreSQL statement waits for the server's answer before
    // it fails, in milliseconds (connecting is bounded by connect_timeout,
    // connection.h); taken by connections opened afterwards.
    int StatementTimeout() const { return FStatementTimeout; }
    void SetStatementTimeout(int Value) { FStatementTimeout = Value; }
    // Whether opening a SQLite file that is not there creates it (mfCreate)
    // or fails (mfRefuse, the default, so that a mistyped path is an error).
    TMissingFile MissingFile() const { return FMissingFile; }
    void SetMissingFile(TMissingFile Value) { FMissingFile = Value; }

private:
    friend TSession& Session();

    std::string FSessionName;
    std::map<std::string, std::string> FAliases;                          // upper-case name -> target
    std::map<std::string, std::shared_ptr<TDbConnection>> FConnections;   // by resolved target
    int FBusyTimeout = 5000;
    int FStatementTimeout = 30000;
    TMissingFile FMissingFile = mfRefuse;
};

// The default session, "Default", made on first use.
TSession& Session();
// The session of a data set's SessionName: the default one for "" and
// "Default", else the session of that name; raises EDatabaseError when
// there is none.
TSession& SessionByName(const std::string& SessionName);
// The session of that name, nullptr when there is none.
TSession* FindSession(const std::string& SessionName);

// True for the addresses that name a PostgreSQL server.
bool IsPostgreSQLAddress(const std::string& DatabaseName);
// A DatabaseName fit for a message: a password in a postgresql:// address
// (user:password@host, or a password=... parameter) is shown as "***".
// Passwords are better kept out of the name altogether, which a form file
// stores: libpq also reads them from ~/.pgpass (or the file PGPASSFILE names).
std::string DatabaseNameForDisplay(const std::string& DatabaseName);

}   // namespace vcl
