#pragma once
// What the layer keeps per server connection: the field type each result column type gives
// (orafce's DATE and VARCHAR2 have object ids of their own in each database), and the RAII holder
// of a libpq result.

#include "db/field.h"
#include "db/pgstatementcache.h"

#include <libpq-fe.h>

#include <memory>

namespace db::detail {

struct PgResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PgResultPtr = std::unique_ptr<PGresult, PgResultDeleter>;

void LoadSessionTypes(PGconn* connection);
// Forgets the connection and deallocates the statements it prepared (the host may keep using it).
void ForgetSession(PGconn* connection);
// The prepared statements of a known connection, emptied when the handle now talks to another
// server process than the one they were prepared on; null for a connection never set up. Only
// the thread using the connection touches its cache.
std::shared_ptr<PgStatementCache> StatementsOf(PGconn* connection);
// Drops the prepared statements of a connection that was lost: none of them exists any more.
void DropStatements(PGconn* connection);
bool KnownSession(const void* handle);
TFieldType FieldTypeOf(PGconn* connection, Oid type);

} // namespace db::detail
