// The library's exported entry points and its load/unload hooks. Nothing else is exported.

#include "library.h"
#include "rtl/export.h"

#include "db/pgconnection.h"

#include <sqlite3.h>

namespace {

__attribute__((constructor)) void OnLoad() {
    host::LibraryLoad();
}

__attribute__((destructor)) void OnUnload() {
    host::LibraryUnload();
}

} // namespace

// The first and third arguments carry nothing the library uses. A server connection the host set
// up through the data-access layer binds as one; any other handle is the host's SQLite file.
QORDA_EXPORT QORDA_CALL void DBSync(void* /*ignored*/, void* handle, void* /*ignored*/) {
    if (db::IsServerConnection(handle))
        host::DBSyncServer(static_cast<PGconn*>(handle));
    else
        host::DBSync(static_cast<sqlite3*>(handle));
}

QORDA_EXPORT QORDA_CALL void LibExit() {
    host::LibExit();
}
