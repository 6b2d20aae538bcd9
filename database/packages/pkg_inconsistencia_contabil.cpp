// QORDA_FIS.PKG_INCONSISTENCIA_CONTABIL: the online accounting logs its errors in
// QORDA_FIS.LOG_CONTABILIZACAO (PENDENTE = 1). GRAVA_INCONSISTENCIA records the pending ones in
// QORDA_FIS.INCONSISTENCIA_CONTABILIZACAO for the user to see and marks them recorded (2), so a
// second call does not record them twice; ZERA_INCONSISTENCIA marks the recorded ones as seen
// (0). Emptying the inconsistency table is the caller's business.

#include "registration.h"
#include "statement.h"

#include "db/packages.h"

namespace qordadb::packages {

void RegisterPkgInconsistenciaContabil() {
    db::AddPackageProcedure(
        "QORDA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0,
        [](db::Connection& connection, db::Args) {
            Statement(connection,
                      "INSERT INTO \"QORDA_FIS.INCONSISTENCIA_CONTABILIZACAO\" "
                      "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                      "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO "
                      "FROM \"QORDA_FIS.LOG_CONTABILIZACAO\" WHERE PENDENTE = 1 "
                      "ORDER BY SEQUENCIAL_LOG")
                .Execute();
            Statement(connection,
                      "UPDATE \"QORDA_FIS.LOG_CONTABILIZACAO\" SET PENDENTE = 2 WHERE PENDENTE = 1")
                .Execute();
        });
    db::AddPackageProcedure(
        "QORDA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0,
        [](db::Connection& connection, db::Args) {
            Statement(connection,
                      "UPDATE \"QORDA_FIS.LOG_CONTABILIZACAO\" SET PENDENTE = 0 WHERE PENDENTE = 2")
                .Execute();
        });
}

} // namespace qordadb::packages
