// QORDA.PKG_QORDA: the session company of a connection. SET_EMPRESA keeps the code given,
// GET_EMPRESA gives it back (Null until it was set). Each connection has its own.

#include "registration.h"

#include "db/packages.h"

#include <cmath>
#include <cstdint>

namespace qordadb::packages {

namespace {

constexpr const char* kEmpresaKey = "QORDA.PKG_QORDA.EMPRESA";

// A whole number is kept as an integer so that GET_EMPRESA reads like the code it was given.
rtl::Variant CompanyCode(const rtl::Variant& value) {
    if (value.IsNull())
        return {};
    const double code = value.AsFloat();
    if (std::trunc(code) == code && std::fabs(code) < 9.0e15)
        return rtl::Variant(static_cast<std::int64_t>(code));
    return rtl::Variant(code);
}

} // namespace

void RegisterPkgQorda() {
    db::AddPackageFunction("QORDA.PKG_QORDA.GET_EMPRESA", 0,
                           [](db::Connection& connection, db::Args) {
                               return db::ConnectionValue(connection, kEmpresaKey);
                           });
    db::AddPackageProcedure("QORDA.PKG_QORDA.SET_EMPRESA", 1,
                            [](db::Connection& connection, db::Args args) {
                                db::ConnectionValue(connection, kEmpresaKey) = CompanyCode(args[0]);
                            });
}

} // namespace qordadb::packages
