#pragma once
// Connections to a PostgreSQL server (with the orafce extension) through libpq. A "SERVER NAME"
// that is a postgresql:// URI opens one; a host may also bind its own PGconn. The session is set
// up the way the Oracle dialect expects: orafce's functions first on the search path, ISO dates,
// UTF-8. Passwords come from the URI's environment (PGPASSWORD, a .pgpass file) or the
// deployment settings, and no message ever repeats the URI.

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <string_view>

namespace db {

struct PgCloser {
    void operator()(PGconn* connection) const;
};
using PgConnectionPtr = std::unique_ptr<PGconn, PgCloser>;

// Whether a SERVER NAME (or --db) names a server rather than a SQLite file.
bool IsServerUri(std::string_view name);

// Connects; a server that is down, a login refused or a bad URI raises EServerFault (an
// EDatabaseError, see pgfault.h) with the server's reason and without the URI. `password`, when not
// empty, is passed apart from the URI.
PgConnectionPtr OpenServerConnection(const std::string& uri, const std::string& password = {});

// Whether a connection URI carries a password (which must then not come from a command line).
bool UriHasPassword(const std::string& uri);

// Sets up a connection the host opened (and OpenServerConnection's own): search path, date
// style, encoding. Raises EDatabaseError when the server refuses.
void PrepareServerSession(PGconn* connection);

// Whether `handle` is a server connection set up by PrepareServerSession in this process (a
// host binding its connection through the data-access layer); anything else is taken for a
// SQLite handle.
bool IsServerConnection(const void* handle);

// Forgets what the layer learnt about a connection (call before the host closes one it bound).
void ReleaseServerSession(PGconn* connection);

} // namespace db
