// QORDA.PKG_ERRO.MENSAGEM_ERRO(raw [, language]): the text shown to the user for a raw error
// message, from the patterns of QORDA.MENSAGEM_ERRO, in the session's language (1 Portuguese,
// 2 Spanish, 3 English; QORDA.MENSAGEM_ERRO_IDIOMA holds the texts of languages other than the
// first, and a text not translated stays in Portuguese). A message no pattern matches, or a
// database without the pattern table, gives the raw message unchanged; Null gives Null.

#include "errortext.h"
#include "registration.h"
#include "statement.h"

#include "db/packages.h"
#include "rtl/exceptions.h"

namespace qordadb::packages {

namespace {

std::vector<ErrorPattern> LoadPatterns(db::Connection& connection, const rtl::Variant& language) {
    std::vector<ErrorPattern> patterns;
    auto query =
        Statement::TryPrepare(connection, "SELECT M.PADRAO, COALESCE(T.MENSAGEM, M.MENSAGEM)"
                                          "  FROM \"QORDA.MENSAGEM_ERRO\" M"
                                          "  LEFT JOIN \"QORDA.MENSAGEM_ERRO_IDIOMA\" T"
                                          "    ON T.SEQUENCIA = M.SEQUENCIA AND T.IDIOMA = ?1"
                                          " ORDER BY M.SEQUENCIA");
    if (query) {
        query->Bind(1, language);
    } else {
        // A database made before the translations were kept.
        query = Statement::TryPrepare(
            connection, "SELECT PADRAO, MENSAGEM FROM \"QORDA.MENSAGEM_ERRO\" ORDER BY SEQUENCIA");
    }
    if (!query)
        return patterns;
    while (query->Step())
        patterns.push_back({query->Column(0).AsString(), query->Column(1).AsString()});
    return patterns;
}

} // namespace

void RegisterPkgErro() {
    db::AddPackageFunction(
        "QORDA.PKG_ERRO.MENSAGEM_ERRO", -1, [](auto& connection, db::Args args) -> rtl::Variant {
            if (args.empty() || args.size() > 2)
                throw rtl::Exception("ORA-06553: PLS-306: wrong number or "
                                     "types of arguments in call to "
                                     "'MENSAGEM_ERRO'");
            if (args[0].IsNull())
                return {};
            const rtl::Variant language =
                args.size() == 2 && !args[1].IsNull() ? args[1] : rtl::Variant(1);
            return rtl::Variant(
                TranslateErrorMessage(args[0].AsString(), LoadPatterns(connection, language)));
        });
}

} // namespace qordadb::packages
