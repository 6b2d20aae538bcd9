// Registers the packages of the database when the platform library is loaded, so that
// every connection the data-access layer opens or binds can call them.

#include "registration.h"

namespace qordadb::packages {
namespace {

struct Registrar {
    Registrar() {
        RegisterPkgQorda();
        RegisterSetNlsParameters();
        RegisterPermissaoEmpresa();
        RegisterPkgErro();
        RegisterPkgInconsistenciaContabil();
        RegisterPkgSaldoEstoque();
    }
};

const Registrar registrar;

} // namespace
} // namespace qordadb::packages
