#pragma once
// Copies every row of the schema's tables from a SQLite database into a server that holds the
// same tables (the server's bulk load, in the caller's transaction). Dates (day counts in SQLite)
// become the server's timestamps, numbers keep their shortest exact decimal spelling, blobs stay
// bytes.

namespace db {
class Connection;
}

namespace qordadb {

void CopyRowsToServer(db::Connection& source, db::Connection& target);

} // namespace qordadb
