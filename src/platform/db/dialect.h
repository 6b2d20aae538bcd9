#pragma once
// Connections with the Oracle dialect installed: the function library, DUAL, and every
// registered package object (installed again, lazily, as the registry grows).

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace db {

struct ConnectionCloser {
    void operator()(sqlite3* connection) const;
};
// An owning connection; closing it releases the layer's cached statements first.
using ConnectionPtr = std::unique_ptr<sqlite3, ConnectionCloser>;

// Opens the database file (":memory:" for a private in-memory one) with the dialect installed.
// A missing file (unless `create`) or a file that is not a database raises EDatabaseError
// naming the path.
ConnectionPtr OpenConnection(const std::string& path, bool create = false);

// Installs the dialect on a connection; safe to call again (it then installs only the server
// objects registered since).
void InstallDialect(sqlite3* connection);

// Finalises the statements the layer keeps prepared on a connection. Call it before closing a
// connection that the layer did not open (TDatabase does it when it releases a bound handle).
void ReleaseCachedStatements(sqlite3* connection);

// The user name USER returns on a connection (default: the operating-system user in upper case,
// or "QORDA").
void SetConnectionUser(sqlite3* connection, std::string user);
std::string ConnectionUser(sqlite3* connection);

// The deployment setting SET ROLE checks against: given a role name (upper case), its password,
// or nullopt for a role that does not exist. Without a provider no role can be enabled.
using RolePasswordProvider = std::function<std::optional<std::string>(std::string_view role)>;
void SetRolePasswordProvider(RolePasswordProvider provider);
// Checks SET ROLE's password in constant time; raises EDatabaseError (never naming the password)
// when the role is unknown or the password wrong. `statement` is the text for the message.
void CheckRolePassword(sqlite3* connection, const std::string& role, bool hasPassword,
                       const std::string& password, const std::string& statement);
// The check alone, for any engine.
void VerifyRolePassword(const std::string& role, bool hasPassword, const std::string& password,
                        const std::string& statement);

} // namespace db
