#include "db/transaction.h"

#include "db/connection.h"
#include "db/database.h"
#include "db/dberror.h"

#include <exception>

namespace db {

Transaction::Transaction(TDatabase& database) : database_(database) {
    if (!database_.Connected())
        throw EDatabaseError("Database '" + database_.DatabaseName() + "' is not connected",
                             "BEGIN");
    // The server only warns about a BEGIN inside a transaction, and this one's ROLLBACK would then
    // undo the outer work: a transaction inside another is refused on both engines alike.
    Connection& engine = database_.Engine();
    if (engine.InTransaction())
        throw EDatabaseError("A transaction is already open on '" + database_.DatabaseName() + "'",
                             "BEGIN");
    engine.Begin();
    open_ = true;
}

Transaction::~Transaction() {
    if (!open_)
        return;
    try {
        database_.Engine().Rollback();
    } catch (const std::exception&) {
    }
}

void Transaction::Commit() {
    database_.Engine().Commit();
    open_ = false;
}

} // namespace db
