#pragma once
// The host side of the plug-in contract: write the session hand-over rows, load the library,
// bind it with DBSync, and release and unload it again (LibExit, dlclose), in that order.

#include "hostdatabase.h"

#include "rtl/export.h"

#include <filesystem>
#include <string>

struct sqlite3;

namespace host {

struct SessionSettings {
    std::string serverName; // the database file or server URI
    std::string userName;
    int language = 1;
    int company = 1;
};

// Writes the "*BDE*" rows the library consumes on DBSync, on the database registered under
// `database` (a file or a server).
void WriteSessionRows(const std::string& database, const SessionSettings& settings);

// Makes sure the process has a Qt application (offscreen when there is no display).
void EnsureHostApplication();

// What the host does at login, before it hands its connection to the library: a Qt application,
// its own connection to the database, the session company set on it, and the hand-over rows.
class HostSession {
public:
    HostSession(const std::string& path, int language, int company);

    HostDatabase& Database() { return database_; }
    const std::string& Name() const { return database_.Name(); }
    // The connection handed to DBSync: the server's when the database is a server.
    QordaDbHandle Handle() {
        auto& database = database_.Database();
        return database.ServerHandle() != nullptr
                   ? qorda_db_handle(QORDA_DB_POSTGRESQL, database.ServerHandle())
                   : qorda_db_handle(QORDA_DB_SQLITE, database.Handle());
    }

private:
    HostDatabase database_;
};

class PluginHost {
public:
    // Loads the plug-in (DefaultLibrary, or the given file); raises on failure.
    explicit PluginHost(std::filesystem::path library = {});
    ~PluginHost(); // LibExit when not yet called, then unload
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    void DBSync(const QordaDbHandle& connection);
    // A connection opened through the data-access layer, which knows its engine.
    void DBSync(void* connection);
    void LibExit();
    // An entry point by name; raises when the library lacks it.
    void* Symbol(const char* name) const;

    // Beside the executable in a build tree; in an installed tree, in the plug-in folder at the
    // same place relative to the executable as at installation (bin/ -> lib/<multiarch>/qorda/).
    static std::filesystem::path DefaultLibrary();

private:
    void* handle_ = nullptr;
    bool exited_ = false;
};

} // namespace host
