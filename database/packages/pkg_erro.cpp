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

rtl::Variant Translate(db::Connection& connection, const rtl::Variant& raw,
                       const rtl::Variant& language) {
    for (const std::string_view sql : ErrorTextQueries()) {
        auto query = Statement::TryPrepare(connection, sql);
        if (!query)
            continue;
        query->Bind(1, raw);
        query->Bind(2, language);
        return query->Step() ? query->Column(0) : raw;
    }
    return raw; // a database without the pattern table
}

} // namespace

void RegisterPkgErro() {
    db::AddPackageFunction("QORDA.PKG_ERRO.MENSAGEM_ERRO", -1,
                           [](db::Connection& connection, db::Args args) -> rtl::Variant {
                               if (args.empty() || args.size() > 2)
                                   throw rtl::Exception("ORA-06553: PLS-306: wrong number or "
                                                        "types of arguments in call to "
                                                        "'MENSAGEM_ERRO'");
                               return Translate(connection, args[0],
                                                args.size() == 2 ? args[1] : rtl::Variant());
                           });
}

} // namespace qordadb::packages
