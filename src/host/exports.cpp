// The library's exported entry points and its load/unload hooks. Nothing else is exported.

#include "export.h"
#include "library.h"

#include <sqlite3.h>

namespace {

__attribute__((constructor)) void OnLoad() {
    host::LibraryLoad();
}

__attribute__((destructor)) void OnUnload() {
    host::LibraryUnload();
}

} // namespace

// The first and third arguments carry nothing the library uses.
QORDA_EXPORT QORDA_CALL void DBSync(void* /*ignored*/, void* handle, void* /*ignored*/) {
    host::DBSync(static_cast<sqlite3*>(handle));
}

QORDA_EXPORT QORDA_CALL void LibExit() {
    host::LibExit();
}
