/*
 * Opens the database if needed, then passes the whole script to its engine connection.
 */
#include "db/script.h"

#include "db/connection.h"
#include "db/database.h"

namespace db {

void ExecScript(TDatabase& database, std::string_view script) {
    if (!database.Connected())
        database.Open();
    database.Engine().ExecuteWhole(script);
}

} // namespace db
