#pragma once
// Copies every row of the schema's tables from a SQLite database into a server that holds the
// same tables (COPY, in the caller's transaction). Dates (day counts in SQLite) become the
// server's timestamps, numbers keep their shortest exact decimal spelling, blobs stay bytes.

#include <libpq-fe.h>

struct sqlite3;

namespace qordadb {

void CopyRowsToServer(sqlite3* source, PGconn* target);

} // namespace qordadb
