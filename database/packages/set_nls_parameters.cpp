// QORDA.SET_NLS_PARAMETERS: the Oracle server set the session's language and number and date
// formats here. The engine keeps dates as day counts and the data-access layer formats them, so
// there is nothing to set; the call is recorded on the connection so that a session can tell it
// ran.

#include "registration.h"

#include "db/packages.h"

namespace qordadb::packages {

void RegisterSetNlsParameters() {
    db::AddPackageProcedure(
        "QORDA.SET_NLS_PARAMETERS", 0, [](db::Connection& connection, db::Args) {
            db::ConnectionValue(connection, "QORDA.SET_NLS_PARAMETERS") = rtl::Variant(true);
        });
}

} // namespace qordadb::packages
