// QORDA.PERMISSAO_EMPRESA(codigo_empresa [, usuario]): 1 when the user (by default the
// connection's user) may work with the company, else 0. QORDA.USUARIO_EMPRESA lists the
// companies of each user; rows of the user 'PUBLIC' grant a company to everybody. A table with
// no row for the user and no 'PUBLIC' row places no restriction (an installation that does not
// manage permissions).

#include "registration.h"
#include "statement.h"

#include "db/packages.h"
#include "rtl/exceptions.h"
#include "rtl/strutils.h"

namespace qordadb::packages {

namespace {

constexpr const char* kPermissionSql =
    "SELECT MAX(CASE WHEN CODIGO_EMPRESA = ?2 THEN 1 ELSE 0 END), COUNT(*) "
    "  FROM \"QORDA.USUARIO_EMPRESA\" "
    " WHERE UPPER(USUARIO) IN (?1, 'PUBLIC')";

rtl::Variant Permission(db::Connection& connection, db::Args args) {
    if (args.empty() || args.size() > 2)
        throw rtl::Exception("PERMISSAO_EMPRESA: informe a empresa e, opcionalmente, o usuário");
    if (args[0].IsNull())
        return rtl::Variant(0);
    const std::string user =
        rtl::UpperCase(rtl::Trim(args.size() == 2 ? args[1].AsString() : connection.User()));
    Statement query(connection, kPermissionSql);
    query.Bind(1, rtl::Variant(user));
    query.Bind(2, rtl::Variant(args[0].AsFloat()));
    query.Step();
    const bool unrestricted = query.Column(1).AsInteger() == 0;
    const bool granted = !query.Column(0).IsNull() && query.Column(0).AsInteger() == 1;
    return rtl::Variant(unrestricted || granted ? 1 : 0);
}

} // namespace

void RegisterPermissaoEmpresa() {
    db::AddPackageFunction("QORDA.PERMISSAO_EMPRESA", -1, Permission);
}

} // namespace qordadb::packages
