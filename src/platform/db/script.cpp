#include "db/script.h"

#include "db/database.h"
#include "db/dberror.h"
#include "db/pgfault.h"
#include "db/pgsession.h"
#include "db/statementrunner.h"

#include <sqlite3.h>

#include <string>

namespace db {

void ExecScript(TDatabase& database, std::string_view script) {
    if (!database.Connected())
        database.Open();
    const std::string text(script);
    if (PGconn* server = database.ServerHandle()) {
        const detail::PgResultPtr result(PQexec(server, text.c_str()));
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            RaiseStatementError(server, result.get(), text);
        return;
    }
    // The server runs the statements of one call as one transaction; the file does the same
    // inside a savepoint, so a refused statement undoes the whole script on both.
    sqlite3* file = database.Handle();
    if (sqlite3_exec(file, "SAVEPOINT qorda_script", nullptr, nullptr, nullptr) != SQLITE_OK)
        detail::RaiseEngineError(file, "SAVEPOINT qorda_script");
    if (sqlite3_exec(file, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        const EDatabaseError error(sqlite3_errmsg(file), text);
        sqlite3_exec(file, "ROLLBACK TO qorda_script; RELEASE qorda_script", nullptr, nullptr,
                     nullptr);
        throw error;
    }
    sqlite3_exec(file, "RELEASE qorda_script", nullptr, nullptr, nullptr);
}

} // namespace db
