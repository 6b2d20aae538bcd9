#pragma once
// What the layer keeps per server connection: the field type each result column type gives
// (orafce's DATE and VARCHAR2 have object ids of their own in each database), and the RAII holder
// of a libpq result.

#include "db/field.h"

#include <libpq-fe.h>

#include <memory>

namespace db::detail {

struct PgResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PgResultPtr = std::unique_ptr<PGresult, PgResultDeleter>;

void LoadSessionTypes(PGconn* connection);
void ForgetSession(PGconn* connection);
bool KnownSession(const void* handle);
TFieldType FieldTypeOf(PGconn* connection, Oid type);

} // namespace db::detail
