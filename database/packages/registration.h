#pragma once
// Each server package adds its objects to the registry of the data-access layer; the registrar
// calls these once, when the platform library is loaded.

namespace qordadb::packages {

void RegisterPkgQorda();                  // QORDA.PKG_QORDA
void RegisterSetNlsParameters();          // QORDA.SET_NLS_PARAMETERS
void RegisterPermissaoEmpresa();          // QORDA.PERMISSAO_EMPRESA
void RegisterPkgErro();                   // QORDA.PKG_ERRO
void RegisterPkgInconsistenciaContabil(); // QORDA_FIS.PKG_INCONSISTENCIA_CONTABIL
void RegisterPkgSaldoEstoque();           // QORDA_MAT.PKG_SALDO_ESTOQUE

} // namespace qordadb::packages
