/*
 * Manages named connections and the process-wide list through which they are found. A TDatabase
 * holds at most one engine connection, either opened from its parameters by Open or bound from a
 * host's handle by SetHandle or SetServerHandle. All of these routes, and the destructor, release
 * through Disconnect, which closes the attached data sets before the engine goes. AfterConnect
 * runs only for connections made by Open.
 */
#include "db/database.h"

#include "db/connection.h"
#include "db/dataset.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/pgengine.h"
#include "db/sqliteengine.h"
#include "db/sqllexer.h"
#include "rtl/strutils.h"

#include <algorithm>
#include <mutex>

namespace db {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<TDatabase*> databases;
};

// Built on first use, so a TDatabase with static lifetime can register during start-up. Its
// constructor finishes after the registry's, which means the registry is destroyed later and is
// still there for the destructor.
Registry& Databases() {
    static Registry registry;
    return registry;
}

} // namespace

TDatabase::TDatabase(std::string databaseName) : databaseName_(std::move(databaseName)) {
    Registry& r = Databases();
    const std::lock_guard lock(r.mutex);
    r.databases.push_back(this);
}

TDatabase::~TDatabase() {
    Disconnect();
    Registry& r = Databases();
    const std::lock_guard lock(r.mutex);
    std::erase(r.databases, this);
}

// `what` is the phrase that completes the message, as in "Cannot change the name of database 'X'
// while it is connected".
void TDatabase::CheckInactive(const char* what) const {
    if (Connected())
        throw EDatabaseError(std::string("Cannot change ") + what + " of database '" +
                                 databaseName_ + "' while it is connected",
                             "");
}

void TDatabase::SetDatabaseName(std::string name) {
    CheckInactive("the name");
    databaseName_ = std::move(name);
}

void TDatabase::SetParams(const rtl::TStringList& params) {
    CheckInactive("the parameters");
    params_ = params;
}

void TDatabase::SetParamsText(std::string_view text) {
    CheckInactive("the parameters");
    params_.SetText(text);
}

void TDatabase::SetParam(std::string_view name, std::string_view value) {
    CheckInactive("the parameters");
    params_.SetValue(name, value);
}

void TDatabase::SetConnected(bool connected) {
    if (connected)
        Open();
    else
        Close();
}

void TDatabase::Open() {
    if (Connected())
        return;
    const std::string path = params_.Values("SERVER NAME");
    if (path.empty())
        throw EDatabaseError("Database '" + databaseName_ + "' has no SERVER NAME parameter", "");
    if (IsServerUri(path)) {
        engine_ = std::make_unique<ServerConnection>(
            OpenServerConnection(path, params_.Values("PASSWORD")));
    } else {
        auto file = OpenSqlite(path, false);
        // Done while the raw handle is still at hand; if it raises, engine_ has not been set and
        // the database stays unconnected.
        SetUser(file->Handle());
        engine_ = std::move(file);
    }
    owns_ = true;
    if (!AfterConnect)
        return;
    // The hook can already use Engine(), because engine_ is set. When it raises, Disconnect also
    // closes data sets the hook opened, and a later Open starts afresh.
    try {
        AfterConnect(*this);
    } catch (...) {
        Disconnect();
        throw;
    }
}

void TDatabase::Close() {
    Disconnect();
}

void TDatabase::Disconnect() {
    // Data sets go first, while the engine they run on still exists.
    CloseDataSets();
    // A bound file handle gets back the statements prepared on it. A borrowed session stays known
    // while its owner holds it: the owner forgets it when it closes it (PgCloser, or a host's
    // ReleaseServerSession). Forgetting it here, when the library lets go of it (LibExit), made
    // the host's next DBSync take it for a SQLite handle.
    engine_.reset();
    owns_ = false;
}

void TDatabase::SetServerHandle(PGconn* handle) {
    Disconnect();
    if (handle == nullptr)
        return;
    // Set up before engine_ is assigned, so a failure here leaves the database unconnected. owns_
    // stays false from Disconnect.
    PrepareServerSession(handle);
    engine_ = std::make_unique<ServerConnection>(handle);
}

void TDatabase::SetHandle(sqlite3* handle) {
    Disconnect();
    if (handle == nullptr)
        return;
    engine_ = BindSqlite(handle);
    SetUser(handle);
}

void TDatabase::SetUser(sqlite3* handle) const {
    // A blank USER NAME leaves the connection's user as it is; " app " would set APP.
    const std::string user = rtl::Trim(params_.Values("USER NAME"));
    if (!user.empty())
        SetConnectionUser(handle, rtl::UpperCase(user));
}

sqlite3* TDatabase::Handle() const {
    return engine_ ? SqliteHandle(*engine_) : nullptr;
}

PGconn* TDatabase::ServerHandle() const {
    // The db:: prefix is needed: inside the class the plain name finds this member, which takes no
    // argument.
    return engine_ ? db::ServerHandle(*engine_) : nullptr;
}

Target TDatabase::Backend() const {
    // Without a connection the answer is SQLite, so callers get a usable target instead of an
    // error.
    return engine_ ? engine_->Dialect() : Target::SQLite;
}

Connection& TDatabase::Engine() const {
    if (!engine_)
        throw EDatabaseError("Database '" + databaseName_ + "' is not connected", "");
    return *engine_;
}

void TDatabase::CloseDataSets() {
    // Closing detaches, so work on a copy.
    const auto open = dataSets_;
    for (DataSet* query : open)
        query->Close();
    dataSets_.clear();
}

void TDatabase::AttachDataSet(DataSet* query) {
    // Attaching twice keeps one entry, so DataSetCount stays right and a single detach is enough.
    if (std::find(dataSets_.begin(), dataSets_.end(), query) == dataSets_.end())
        dataSets_.push_back(query);
}

void TDatabase::DetachDataSet(DataSet* query) {
    std::erase(dataSets_, query);
}

TDatabase* Session::FindDatabase(std::string_view name) {
    Registry& r = Databases();
    const std::lock_guard lock(r.mutex);
    // The earliest registered match wins when names repeat, and unnamed databases are passed over.
    // The lock protects the search, not the database returned, so the caller must know that it
    // outlives the use.
    for (TDatabase* database : r.databases)
        if (!database->DatabaseName().empty() && sql::SameAscii(database->DatabaseName(), name))
            return database;
    return nullptr;
}

} // namespace db
