#pragma once
// The demo database on a PostgreSQL server (with orafce): the seven schemas, the server's own
// objects and the same deterministic rows as the SQLite demo, all in one transaction: a failure
// leaves the server as it was.

#include "database/demodata.h"

#include <string>

namespace db {
class Connection;
}

namespace qordadb {

// Creates the seven schemas, their tables and views and the server's own objects (per-session
// tables, packages) on a server connection, in the caller's transaction.
void CreateServerSchema(db::Connection& server);

// Raises rtl::Exception when the server already holds the schemas (unless `replace`), or on any
// failure; messages never repeat the URI.
void CreateDemoServerDatabase(const std::string& uri, const DemoOptions& options, bool replace);

} // namespace qordadb
