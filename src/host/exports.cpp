// The library's exported entry points and its load/unload hooks. Nothing else is exported. The
// declarations come from the public header; a definition that strays from it does not compile.

#include "library.h"
#include "rtl/export.h"

namespace {

__attribute__((constructor)) void OnLoad() {
    host::LibraryLoad();
}

__attribute__((destructor)) void OnUnload() {
    host::LibraryUnload();
}

} // namespace

// The first and third arguments carry nothing the library uses.
QORDA_EXPORT QORDA_CALL void DBSync(void* /*ignored*/, const QordaDbHandle* handle,
                                    void* /*ignored*/) {
    host::DBSync(handle);
}

QORDA_EXPORT QORDA_CALL void LibExit() {
    host::LibExit();
}

QORDA_EXPORT QORDA_CALL uint32_t QordaPluginVersion() {
    return QORDA_PLUGIN_VERSION;
}
