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

// Time limits of a server connection, so that a server that stops answering never holds a
// workstation for ever. Given to libpq ahead of the URI: a URI's own connect_timeout,
// keepalives_idle or options win.
struct ServerLimits {
    int connectTimeout = 10;  // seconds to wait for the server to answer a connection; 0: no limit
    int keepalivesIdle = 60;  // seconds of silence on a TCP connection before the first probe
                              // (then every 10 s, 3 unanswered end it); 0 turns keepalives off
    int statementTimeout = 0; // seconds the server lets one statement run; 0: no limit
};
void SetServerLimits(const ServerLimits& limits);
ServerLimits CurrentServerLimits();

// The language (1 Portuguese, 2 Spanish, 3 English) of the texts that introduce a server's
// warnings on standard error.
void SetServerMessageLanguage(int language);

// Whether a SERVER NAME (or --db) names a server rather than a SQLite file.
bool IsServerUri(std::string_view name);

// Connects; a server that is down, a login refused or a bad URI raises EServerFault (an
// EDatabaseError, see pgfault.h) with the server's reason and without the URI. `password`, when not
// empty, is passed apart from the URI.
PgConnectionPtr OpenServerConnection(const std::string& uri, const std::string& password = {});

// Whether a connection URI carries a password (which must then not come from a command line).
bool UriHasPassword(const std::string& uri);

// Sets up a connection the host opened (and OpenServerConnection's own): search path, date
// style, encoding, and the server's notices routed through the layer (a warning goes to standard
// error as a translated line with the server's text below it; a notice, such as "already
// exists, skipping", is not shown). Raises EDatabaseError when the server refuses.
void PrepareServerSession(PGconn* connection);

// Whether `handle` is a server connection set up by PrepareServerSession in this process (a
// host binding its connection through the data-access layer); anything else is taken for a
// SQLite handle.
bool IsServerConnection(const void* handle);

// Forgets what the layer learnt about a connection (call before the host closes one it bound).
void ReleaseServerSession(PGconn* connection);

} // namespace db
