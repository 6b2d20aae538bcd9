#pragma once
// TDatabase: a named connection. It either binds a foreign engine handle (not owned: closing only
// releases it) or opens its own connection from its parameter list ("SERVER NAME" is the file
// path) and then runs AfterConnect. Every database registers itself by name; queries find it
// through Session::FindDatabase, matched without regard to case.

#include "db/target.h"
#include "rtl/stringlist.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
typedef struct pg_conn PGconn;

namespace db {

class Connection;
class DataSet;

class TDatabase {
public:
    explicit TDatabase(std::string databaseName = {});
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;
    ~TDatabase();

    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(std::string name); // raises while connected

    // The parameter list; it can only change while not connected (raises otherwise).
    const rtl::TStringList& Params() const { return params_; }
    void SetParams(const rtl::TStringList& params);
    void SetParamsText(std::string_view text);
    void SetParam(std::string_view name, std::string_view value);

    bool Connected() const { return engine_ != nullptr; }
    void SetConnected(bool connected);
    // Opens a connection of its own from Params (no-op when connected), then runs AfterConnect.
    // A SERVER NAME that is a postgresql:// URI opens a server connection, its password from the
    // PASSWORD parameter when the URI's own sources (PGPASSFILE, ~/.pgpass) have none;
    // if AfterConnect fails the connection is closed again and the error raised.
    void Open();
    // Closes every open query, then closes the own connection or releases the bound handle.
    void Close();

    // Binds a foreign handle (nullptr releases it). The dialect is installed on it.
    void SetHandle(sqlite3* handle);
    // Binds a host's server connection (nullptr releases it); the session is set up for the
    // dialect.
    void SetServerHandle(PGconn* handle);
    // The bound or opened handle of each engine, for the host's hand-over (DBSync); nullptr when
    // the connection is on the other engine or there is none.
    sqlite3* Handle() const;
    PGconn* ServerHandle() const;
    bool OwnsHandle() const { return owns_; }
    // The engine the statements are rewritten for.
    Target Backend() const;
    // The connection the statements run on; raises EDatabaseError while not connected.
    Connection& Engine() const;

    std::function<void(TDatabase&)> AfterConnect;

    void CloseDataSets();
    int DataSetCount() const { return static_cast<int>(dataSets_.size()); }

    // Used by a query while it is open.
    void AttachDataSet(DataSet* query);
    void DetachDataSet(DataSet* query);

private:
    void CheckInactive(const char* what) const;
    void Disconnect();
    void SetUser(sqlite3* handle) const;

    std::string databaseName_;
    rtl::TStringList params_;
    std::unique_ptr<Connection> engine_;
    bool owns_ = false;
    std::vector<DataSet*> dataSets_;
};

namespace Session {
// The database registered under this name (without regard to case), or nullptr.
TDatabase* FindDatabase(std::string_view name);
} // namespace Session

} // namespace db
