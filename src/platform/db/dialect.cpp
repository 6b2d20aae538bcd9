#include "db/dialect.h"

#include "db/connectionstate.h"
#include "db/dberror.h"
#include "db/oraclefunctions.h"
#include "db/serverregistry.h"
#include "rtl/outputfile.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace db {
namespace {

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
    sqlite3_busy_timeout(raw, 5000);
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
        state.dialectInstalled = true;
    }
    if (state.serverObjectsInstalled != detail::ServerObjectGeneration())
        detail::InstallServerObjects(connection, state.serverObjectsInstalled);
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
    ConnectionValue(connection, "SESSION_ROLE") = rtl::Variant(role);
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
