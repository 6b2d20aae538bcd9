#pragma once
// Running rewritten statements on a server connection: binds by position ($1...) with a type
// the server can infer from, anonymous blocks inside a savepoint. Failures raise EDatabaseError
// with the statement as the caller wrote it.

#include "db/pgsession.h"
#include "db/resultrows.h"
#include "db/rewriter.h"
#include "rtl/variant.h"

#include <libpq-fe.h>

#include <string>
#include <vector>

namespace db::detail {

// Runs one statement with its binds (`bytes` marks the binds that are bytes) and returns its
// result; a failure raises.
PgResultPtr PgRun(PGconn* connection, const std::string& sql,
                  const std::vector<rtl::Variant>& values, const std::vector<bool>& bytes,
                  const std::string& text);
// A result column's field type, and a value of it as TQuery reads it.
TFieldType PgColumnType(PGconn* connection, const PGresult* result, int column);
rtl::Variant PgValue(PGconn* connection, const PGresult* result, int row, int column);

ResultRows PgSelect(PGconn* connection, const std::string& sql,
                    const std::vector<rtl::Variant>& values, const std::string& text);
// Returns the rows changed.
long long PgExec(PGconn* connection, const std::string& sql,
                 const std::vector<rtl::Variant>& values, const std::string& text);
long long PgBlock(PGconn* connection, const Rewritten& block,
                  const std::vector<rtl::Variant>& values, const std::string& text);

} // namespace db::detail
