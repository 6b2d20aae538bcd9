#include "db/dialect.h"

#include "db/connectionstate.h"
#include "db/dberror.h"
#include "db/oraclefunctions.h"
#include "db/packageregistry.h"
#include "db/sqlitepackages.h"
#include "rtl/outputfile.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace db {
namespace {

// How long a statement waits for another connection's write to end (a long mirror run's
// selection, a price list's export) before it fails.
constexpr int kBusyTimeoutMs = 30000;

std::mutex& ProviderMutex() {
    static std::mutex mutex;
    return mutex;
}

RolePasswordProvider& Provider() {
    static RolePasswordProvider provider;
    return provider;
}

bool SameSecret(std::string_view given, std::string_view expected) {
    // Time depends only on the lengths, never on where the texts differ.
    unsigned char diff = given.size() == expected.size() ? 0 : 1;
    const std::size_t n = std::max(given.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto a = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        const auto b = i < expected.size() ? static_cast<unsigned char>(expected[i]) : 0;
        diff |= static_cast<unsigned char>(a ^ b);
    }
    return diff == 0;
}

void Probe(sqlite3* connection, const std::string& path) {
    char* message = nullptr;
    const int rc =
        sqlite3_exec(connection, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return;
    const std::string reason = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    throw EDatabaseError("Cannot open database '" + path + "': " + reason, "");
}

// --- a session's own rows on a shared file ---------------------------------------------------
//
// The invoice selection and the session hand-over rows belong to the session that wrote them, as
// on the server. Each connection gets a temporary table of the same name, which the engine finds
// before the file's table: two workstations on one file never see each other's rows, and the
// statements stay as they are. Rows already in the file's table were written by a host without
// the dialect (before its DBSync, or by a plain client); the connection that binds takes them
// over into its own table.

struct SessionTable {
    const char* name;
    const char* claimed; // which rows of the file's table a binding connection takes over
};

constexpr SessionTable kSessionTables[] = {
    {"QORDA.CLAUSULA_IN", "1 = 1"},
    {"QORDA.QORDA_SESSION", "substr(NAME, 1, 5) = '*BDE*'"},
};

// One text column of each row of a statement (no parameters, texts from the file's catalogue).
std::vector<std::string> Texts(sqlite3* connection, const std::string& sql) {
    std::vector<std::string> texts;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        return texts;
    while (sqlite3_step(statement) == SQLITE_ROW)
        if (const auto* text = sqlite3_column_text(statement, 0))
            texts.emplace_back(reinterpret_cast<const char*>(text));
    sqlite3_finalize(statement);
    return texts;
}

bool Exec(sqlite3* connection, const std::string& sql) {
    return sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string Quoted(const char* name) {
    return std::string("\"") + name + "\"";
}

// The file's table, its indexes and its rows as the temporary table's: the same definition with
// TEMP, each index of the file's table on it.
void ShadowSessionTable(sqlite3* connection, const SessionTable& table) {
    const std::string name = Quoted(table.name);
    const auto definition = Texts(connection, std::string("SELECT sql FROM main.sqlite_master "
                                                          "WHERE type = 'table' AND name = '") +
                                                  table.name + "'");
    if (definition.empty() || !definition.front().starts_with("CREATE TABLE "))
        return; // a file without the schema (yet): nothing to shadow
    if (!Exec(connection, "CREATE TEMP TABLE " + definition.front().substr(13)))
        return;
    for (const std::string& index :
         Texts(connection, std::string("SELECT sql FROM main.sqlite_master WHERE type = 'index' "
                                       "AND sql IS NOT NULL AND tbl_name = '") +
                               table.name + "'"))
        if (index.starts_with("CREATE INDEX \""))
            Exec(connection, "CREATE INDEX temp." + index.substr(13));
    const std::string stray = "SELECT 1 FROM main." + name + " WHERE " + table.claimed;
    if (Texts(connection, "SELECT count(*) FROM (" + stray + " LIMIT 1)") !=
        std::vector<std::string>{"1"})
        return;
    // Taken over whole or not at all; a file that cannot be written keeps them.
    const bool alone = sqlite3_get_autocommit(connection) != 0;
    if (!Exec(connection, alone ? "BEGIN IMMEDIATE" : "SAVEPOINT qorda_session_rows"))
        return;
    const bool moved = Exec(connection, "INSERT INTO temp." + name + " SELECT * FROM main." + name +
                                            " WHERE " + table.claimed) &&
                       Exec(connection, "DELETE FROM main." + name + " WHERE " + table.claimed);
    if (alone)
        Exec(connection, moved ? "COMMIT" : "ROLLBACK");
    else
        Exec(connection, moved ? "RELEASE qorda_session_rows"
                               : "ROLLBACK TO qorda_session_rows; RELEASE qorda_session_rows");
}

} // namespace

void ConnectionCloser::operator()(sqlite3* connection) const {
    rtl::ReleaseFiles(connection);
    ReleaseCachedStatements(connection);
    sqlite3_close_v2(connection);
}

ConnectionPtr OpenConnection(const std::string& path, bool create) {
    const bool memory = path == ":memory:" || path.empty();
    if (!memory && !create && !std::filesystem::exists(path))
        throw EDatabaseError("Cannot open database '" + path + "': file not found", "");
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create || memory ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(memory ? ":memory:" : path.c_str(), &raw, flags, nullptr);
    ConnectionPtr connection(raw);
    if (rc != SQLITE_OK)
        throw EDatabaseError("Cannot open database '" + path +
                                 "': " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)),
                             "");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    Probe(raw, path);
    if (!memory)
        rtl::ProtectFile(raw, path); // no output may replace the open database
    InstallDialect(raw);
    return connection;
}

void InstallDialect(sqlite3* connection) {
    detail::InstallDialect(connection, detail::State(connection));
}

void detail::InstallDialect(sqlite3* connection, ConnectionState& state) {
    if (!state.dialectInstalled) {
        // A double-quoted name is always an identifier, as on the Oracle server: an unknown
        // column must fail, never read as a text literal.
        sqlite3_db_config(connection, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(connection, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        detail::RegisterOracleFunctions(connection);
        // DUAL: Oracle's one-row table, per connection so any file works.
        sqlite3_exec(connection, "CREATE TEMP VIEW IF NOT EXISTS DUAL(DUMMY) AS SELECT 'X'",
                     nullptr, nullptr, nullptr);
        // Workstations share the file: a writer waits for another's transaction to end instead
        // of failing with "database is locked" (a host's own handle included).
        sqlite3_busy_timeout(connection, kBusyTimeoutMs);
        for (const SessionTable& table : kSessionTables)
            ShadowSessionTable(connection, table);
        state.dialectInstalled = true;
    }
    if (state.packagesInstalled != detail::PackageGeneration())
        detail::InstallPackages(connection, state.packagesInstalled);
}

void ReleaseCachedStatements(sqlite3* connection) {
    if (auto* state = detail::FindState(connection))
        state->statements.Clear();
}

void SetConnectionUser(sqlite3* connection, std::string user) {
    detail::State(connection).user = std::move(user);
}

std::string ConnectionUser(sqlite3* connection) {
    return detail::State(connection).user;
}

void SetRolePasswordProvider(RolePasswordProvider provider) {
    const std::lock_guard lock(ProviderMutex());
    Provider() = std::move(provider);
}

void CheckRolePassword(sqlite3* connection, const std::string& role, bool hasPassword,
                       const std::string& password, const std::string& statement) {
    VerifyRolePassword(role, hasPassword, password, statement);
    detail::State(connection).values["SESSION_ROLE"] = rtl::Variant(role);
}

void VerifyRolePassword(const std::string& role, bool hasPassword, const std::string& password,
                        const std::string& statement) {
    std::optional<std::string> expected;
    {
        const std::lock_guard lock(ProviderMutex());
        if (Provider())
            expected = Provider()(role);
    }
    if (!expected)
        throw EDatabaseError("ORA-01919: role '" + role + "' does not exist", statement);
    const bool needsPassword = !expected->empty();
    if (needsPassword && (!hasPassword || !SameSecret(password, *expected)))
        throw EDatabaseError("ORA-01979: missing or invalid password for role '" + role + "'",
                             statement);
}

} // namespace db
