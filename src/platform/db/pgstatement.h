#pragma once
// Running rewritten statements on a server connection: binds by position ($1...) with a type
// the server can infer from, anonymous blocks inside a savepoint. Failures raise EDatabaseError
// with the statement as the caller wrote it.

#include "db/resultrows.h"
#include "db/rewriter.h"
#include "rtl/variant.h"

#include <libpq-fe.h>

#include <string>
#include <vector>

namespace db::detail {

ResultRows PgSelect(PGconn* connection, const std::string& sql,
                    const std::vector<rtl::Variant>& values, const std::string& text);
// Returns the rows changed.
long long PgExec(PGconn* connection, const std::string& sql,
                 const std::vector<rtl::Variant>& values, const std::string& text);
long long PgBlock(PGconn* connection, const Rewritten& block,
                  const std::vector<rtl::Variant>& values, const std::string& text);

} // namespace db::detail
