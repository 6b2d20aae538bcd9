// The library's exported entry points and its load/unload hooks. Nothing else is exported. The
// declarations come from the public header; a definition that strays from it does not compile.

#include "library.h"
#include "rtl/export.h"
#include "rtl/messagebuffer.h"

#include "datamodule/U_Datamodule_Library.h"

#include <stdexcept>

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

// What a host does at login on its own connection, for a host that cannot run the system's SQL
// dialect there (on SQLite the package state lives in the data-access layer).
QORDA_EXPORT QORDA_CALL int QordaSetSessionCompany(int company, char* message, int messageSize) {
    return rtl::ReportFailure(
        [company] {
            if (DataModule_Library == nullptr || !DataModule_Library->Database1.Connected())
                throw std::runtime_error(
                    "the library is not bound to a database (call DBSync first)");
            DataModule_Library->SetEmpresa(company);
        },
        message, messageSize);
}
