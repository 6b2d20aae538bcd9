// QORDA_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL(empresa, almoxarifado, material, data):
// one row with the stock balance (PESO, QUANTIDADE) of a material of a company at the end of a
// day: inputs minus outputs of QORDA_MAT.MOVIMENTO_ESTOQUE up to that day. Warehouse 0 sums
// every warehouse of the company. A Null company or material gives a balance of zero.

#include "registration.h"
#include "statement.h"

#include "db/packages.h"

#include <cmath>

namespace qordadb::packages {

namespace {

constexpr const char* kBalanceSql =
    "SELECT COALESCE(SUM(CASE TIPO_MOVIMENTO WHEN 'E' THEN PESO ELSE -PESO END), 0), "
    "       COALESCE(SUM(CASE TIPO_MOVIMENTO WHEN 'E' THEN QUANTIDADE ELSE -QUANTIDADE END), 0) "
    "  FROM \"QORDA_MAT.MOVIMENTO_ESTOQUE\" "
    " WHERE CODIGO_EMPRESA = ?1 AND CODIGO_MATERIAL = ?3 "
    "   AND (?2 = 0 OR CODIGO_ALMOXARIFADO = ?2) "
    "   AND DATA_MOVIMENTO < ?4";

double DayCount(const rtl::Variant& value) {
    return value.Type() == rtl::VarType::DateTime ? value.AsDateTime().value : value.AsFloat();
}

std::vector<db::Row> Balance(db::Connection& connection, db::Args args) {
    if (args[0].IsNull() || args[2].IsNull())
        return {db::Row{rtl::Variant(0.0), rtl::Variant(0.0)}};
    Statement query(connection, kBalanceSql);
    query.Bind(1, rtl::Variant(args[0].AsFloat()));
    query.Bind(2, rtl::Variant(args[1].IsNull() ? 0.0 : args[1].AsFloat()));
    query.Bind(3, rtl::Variant(args[2].AsFloat()));
    // Every movement of the day counts, whatever its time.
    const double endOfDay = args[3].IsNull() ? 1.0e9 : std::floor(DayCount(args[3])) + 1.0;
    query.Bind(4, rtl::Variant(endOfDay));
    query.Step();
    return {
        db::Row{rtl::Variant(query.Column(0).AsFloat()), rtl::Variant(query.Column(1).AsFloat())}};
}

} // namespace

void RegisterPkgSaldoEstoque() {
    db::TableFunction function;
    function.columns = {"PESO", "QUANTIDADE"};
    function.argCount = 4;
    function.rows = Balance;
    db::AddPackageTableFunction("QORDA_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL",
                                std::move(function));
}

} // namespace qordadb::packages
