// QORDA.PKG_ERRO.MENSAGEM_ERRO(raw): the text shown to the user for a raw error message, from
// the patterns of QORDA.MENSAGEM_ERRO. A message no pattern matches, or a database without the
// pattern table, gives the raw message unchanged; Null gives Null.

#include "errortext.h"
#include "registration.h"
#include "statement.h"

#include "db/serverobjects.h"

namespace qordadb::server {

namespace {

std::vector<ErrorPattern> LoadPatterns(sqlite3* connection) {
    std::vector<ErrorPattern> patterns;
    auto query = Statement::TryPrepare(
        connection, "SELECT PADRAO, MENSAGEM FROM \"QORDA.MENSAGEM_ERRO\" ORDER BY SEQUENCIA");
    if (!query)
        return patterns;
    while (query->Step())
        patterns.push_back({query->Column(0).AsString(), query->Column(1).AsString()});
    return patterns;
}

} // namespace

void RegisterPkgErro() {
    db::AddServerFunction("QORDA.PKG_ERRO.MENSAGEM_ERRO", 1,
                          [](sqlite3* connection, db::Args args) -> rtl::Variant {
                              if (args[0].IsNull())
                                  return {};
                              return rtl::Variant(TranslateErrorMessage(args[0].AsString(),
                                                                        LoadPatterns(connection)));
                          });
}

} // namespace qordadb::server
