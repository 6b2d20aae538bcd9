/*
 * Creates the database that host tests run against and lets them add session rows. The constructor
 * runs the schema script on the scratch file, so each instance starts with the same two companies,
 * one configuration row and an empty session table. AddSessionRow then writes through that same
 * connection.
 */
#include "fixture.h"

#include <sqlite3.h>

#include <atomic>
#include <stdexcept>
#include <unistd.h>

namespace hosttest {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE "QORDA.QORDA_SESSION" (NAME VARCHAR2(60), C_VALUE VARCHAR2(400), N_VALUE NUMBER);
CREATE TABLE "QORDA_FIS.EMPRESA" (CODIGO_EMPRESA NUMBER PRIMARY KEY, RAZAO_SOCIAL VARCHAR2(60),
                                  LOGOTIPO BLOB, RAMO_ATIVIDADE VARCHAR2(40));
CREATE TABLE "QORDA.CONFIG_QORDA" (CALCULO_FATURAMENTO VARCHAR2(1), TABELA_PAUTA NUMBER);
INSERT INTO "QORDA_FIS.EMPRESA" VALUES (1, 'Frigorífico Morvelo Ltda', NULL, 'FRIGORIFICO');
INSERT INTO "QORDA_FIS.EMPRESA" VALUES (3, 'Distribuidora Lavrina S.A.', NULL, 'DISTRIBUIDOR');
INSERT INTO "QORDA.CONFIG_QORDA" VALUES ('S', 7);
)sql";

} // namespace

FixtureDatabase::FixtureDatabase() {
    Exec(kSchema);
}

FixtureDatabase::~FixtureDatabase() = default;

void FixtureDatabase::AddSessionRow(const std::string& name, const std::string& value,
                                    double order) const {
    // Stays null if the prepare fails. The step then reports an error and finalize ignores null,
    // so the one check of rc below covers that case too.
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(Handle(), "INSERT INTO \"QORDA.QORDA_SESSION\" VALUES (?, ?, ?)", -1,
                       &statement, nullptr);
    sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(statement, 3, order);
    const int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        throw std::runtime_error(sqlite3_errmsg(Handle()));
    }
}

} // namespace hosttest
