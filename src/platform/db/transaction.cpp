#include "db/transaction.h"

#include "db/database.h"
#include "db/dberror.h"
#include "db/pgfault.h"
#include "db/pgsession.h"
#include "db/statementrunner.h"

#include <exception>

namespace db {

Transaction::Transaction(TDatabase& database) : database_(database) {
    if (!database_.Connected())
        throw EDatabaseError("Database '" + database_.DatabaseName() + "' is not connected",
                             "BEGIN");
    // The server only warns about a BEGIN inside a transaction, and this one's ROLLBACK would then
    // undo the outer work: a transaction inside another is refused on both engines alike.
    PGconn* server = database_.ServerHandle();
    const bool inside = server != nullptr ? PQtransactionStatus(server) != PQTRANS_IDLE
                                          : sqlite3_get_autocommit(database_.Handle()) == 0;
    if (inside)
        throw EDatabaseError("A transaction is already open on '" + database_.DatabaseName() + "'",
                             "BEGIN");
    Run(server != nullptr ? "BEGIN" : "BEGIN IMMEDIATE");
    open_ = true;
}

Transaction::~Transaction() {
    if (!open_)
        return;
    try {
        Run("ROLLBACK");
    } catch (const std::exception&) {
    }
}

void Transaction::Commit() {
    Run("COMMIT");
    open_ = false;
}

void Transaction::Run(const char* statement) const {
    if (PGconn* server = database_.ServerHandle()) {
        const detail::PgResultPtr result(PQexec(server, statement));
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
            RaiseStatementError(server, result.get(), statement);
        return;
    }
    sqlite3* file = database_.Handle();
    if (sqlite3_exec(file, statement, nullptr, nullptr, nullptr) != SQLITE_OK)
        detail::RaiseEngineError(file, statement);
}

} // namespace db
