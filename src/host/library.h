#pragma once
// The library's lifecycle: what runs when the host loads it, binds it (DBSync), releases it
// (LibExit) and unloads it.

#include "rtl/export.h"

struct sqlite3;
struct pg_conn;

namespace host {

// Load-time set-up, in order: the registrations of the linked units, the deferred unit
// initialisations, the module-wide objects, the short date format.
void LibraryLoad();
// Binds the host's connection and session settings.
void DBSync(sqlite3* handle);
// The same for a host bound to a PostgreSQL server.
void DBSyncServer(pg_conn* handle);
// DBSync as the host calls it: checks the wrapper (what it is, which header made it, which
// engine) and binds the connection inside. Raises rtl::Exception naming what is wrong.
void DBSync(const QordaDbHandle* handle);
// Releases the module-wide objects and runs the deferred finalisations.
void LibExit();
// What goes with the library application object when the library is unloaded.
void LibraryUnload();

} // namespace host
