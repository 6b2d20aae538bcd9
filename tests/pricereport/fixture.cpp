/*
 * Builds the small price database the tests run on and offers it through one interface, whether it
 * lives in an SQLite file or on a PostgreSQL server. The constructor creates the schema, inserts
 * the same rows and binds database_ to the result; the other methods then choose their engine by
 * OnServer(). SQL is written once in the file's spelling and goes through ServerDdl on its way to
 * the server. Tests work on the open connection until Release closes it, after which Location
 * still tells another process what to open.
 */
#include "fixture.h"
#include "db/pgengine.h"
#include "db/sqliteengine.h"

#include "database/schema.h"
#include "database/serverdemo.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace ven119test {
namespace {

// The layout tests depend on these figures. Product 1 of company 1 has lots of 60, 40 and 25,
// shown as 125,000 in 3 pieces; the cancelled 999, the dispatched 888 and the 500 of company 2
// must stay out of that sum.
constexpr const char* kRows = R"sql(
INSERT INTO "QORDA_FIS.EMPRESA" (CODIGO_EMPRESA, RAZAO_SOCIAL, CNPJ) VALUES
  (1, 'FRIGORIFICO TESTE LTDA', '11222333000181'),
  (2, 'DISTRIBUIDORA SEM ESTOQUE', '11222333000262'),
  (3, 'ATACADO SALDO S.A.', '11222333000343');
INSERT INTO "QORDA_VEN.PARAMETROS" (CODIGO_EMPRESA, ALMOXARIFADO_PADRAO, FORMA_ESTOQUE_COMERCIAL)
  VALUES (1, 10, 'F'), (2, 0, 'X'), (3, 0, 'S');
INSERT INTO "QORDA_MAT.ALMOXARIFADO" (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME) VALUES
  (10, 1, 'CAMARA FRIA 1'), (11, 1, 'CAMARA FRIA 2'), (20, 2, 'DEPOSITO'), (30, 3, 'CENTRAL');
INSERT INTO "QORDA_VEN.LINHA_PRODUTO" VALUES (1, 'BOVINOS'), (2, 'SUINOS');
INSERT INTO "QORDA_MAT.FAMILIA" VALUES (1, 'CARNES'), (2, 'MIUDOS');
INSERT INTO "QORDA_MAT.GRUPO" VALUES (11, 1, 'CORTES'), (21, 2, 'VISCERAS');
INSERT INTO "QORDA_MAT.MARCA" VALUES (1, 'MARCA A');
INSERT INTO "QORDA_VEN.PRODUTO" (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL,
    CODIGO_MARCA, CODIGO_LINHA, CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_UNIDADE_MEDIDA, ATIVO) VALUES
  (1, 101, 'PICANHA BOVINA KG', 1001, 1, 1, 1, 11, 'KG', 'D'),
  (2, 150, 'ALCATRA BOVINA', 1002, NULL, 1, 1, 11, 'KG', 'D'),
  (3, 9, 'FIGADO SUINO', 1003, 1, 2, 2, 21, 'KG', 'D'),
  (4, 300, 'COSTELA BLOQUEADA', 1004, NULL, 1, 1, 11, 'KG', 'B'),
  (5, 400, 'BACON SEM PRECO', 1005, NULL, 2, 2, 21, 'KG', 'D'),
  (6, 33, 'LOMBO SUINO', 1006, NULL, 2, 1, 11, 'CX', 'D');
INSERT INTO "QORDA_VEN.TABELA_PRECO" (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, CODIGO_EMPRESA,
    DESCRICAO, SITUACAO, CANCELADO, TIPO_PRECO) VALUES
  (1, 5, 1, 'VAREJO', 'F', 0, 'UN'),
  (2, 6, 1, 'ATACADO', 'F', 0, 'UN'),
  (3, 7, 1, 'ESPECIAL', 'F', 0, 'UN'),
  (4, 5, 2, 'VAREJO OUTRA', 'F', 0, 'UN'),
  (5, 5, 3, 'VAREJO SALDO', 'F', 0, 'UN'),
  (6, 8, 1, 'ABERTA', 'A', 0, 'UN'),
  (7, 9, 1, 'CANCELADA', 'F', 1, 'UN'),
  (8, 12, 1, 'POR QUILO', 'F', 0, 'KG');
INSERT INTO "QORDA_VEN.ITEM_PRECO" (SEQUENCIAL_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO,
    SEQUENCIAL_PRODUTO, PRECO) VALUES
  (1, 1, 1, 45.9), (2, 1, 2, 32.5), (3, 1, 3, 8.75), (4, 1, 4, 10),
  (5, 2, 1, 43), (6, 2, 2, 30),
  (7, 3, 6, 19.9),
  (8, 4, 5, 12.5), (9, 4, 1, 50),
  (10, 5, 1, 47), (11, 5, 2, 33);
INSERT INTO "QORDA_PCP.LOTE_ENTRADA" (SEQUENCIAL_LOTE, CODIGO_EMPRESA, CODIGO_ALMOXARIFADO,
    SEQUENCIAL_PRODUTO, DATA_ENTRADA, PESO, QUANTIDADE, CANCELADO, EXPEDIDO) VALUES
  (1, 1, 10, 1, {DATA}, 60, 1, 0, 0),
  (2, 1, 10, 1, {DATA}, 40, 1, 0, 0),
  (3, 1, 11, 1, {DATA}, 25, 1, 0, 0),
  (4, 1, 10, 1, {DATA}, 999, 1, 1, 0),
  (5, 1, 10, 1, {DATA}, 888, 1, 0, 1),
  (6, 2, 20, 1, {DATA}, 500, 1, 0, 0),
  (7, 1, 10, 2, {DATA}, 0, 1, 0, 0),
  (8, 1, 11, 6, {DATA}, 12.5, 1, 0, 0);
INSERT INTO "QORDA_MAT.MOVIMENTO_ESTOQUE" (SEQUENCIAL_MOVIMENTO, CODIGO_EMPRESA,
    CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, DATA_MOVIMENTO, TIPO_MOVIMENTO, PESO, QUANTIDADE) VALUES
  (1, 3, 30, 1001, {DATA}, 'E', 50, 0),
  (2, 3, 30, 1002, {DATA}, 'E', 30, 2);
)sql";

// The rows with their dates spelt for the engine: a day count on the file, the date on the server.
std::string Rows(const char* date) {
    std::string rows = kRows;
    const std::string marker = "{DATA}";
    // The search resumes where the date was put, so the date must not contain the marker itself,
    // or the loop would not end.
    for (auto at = rows.find(marker); at != std::string::npos; at = rows.find(marker, at))
        rows.replace(at, marker.size(), date);
    return rows;
}

// Meant for statements that return no rows: a SELECT ends with another status and would throw
// here. Given several statements, PQexec stops at the first that fails and returns that result, so
// an early error is not lost.
void RunOnServer(PGconn* connection, const std::string& sql) {
    if (PQstatus(connection) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(connection));
    const std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(connection, sql.c_str()),
                                                                PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        throw std::runtime_error(std::string(PQresultErrorMessage(result.get())) + " in: " + sql);
}

} // namespace

std::string BackendName(const ::testing::TestParamInfo<db::Target>& info) {
    return info.param == db::Target::PostgreSQL ? "PostgreSQL" : "SQLite";
}

// Asking for PostgreSQL when no server URI is available falls through to the file, so OnServer()
// tells which engine is in use, not the argument.
BancoVEN119::BancoVEN119(const std::string& name, db::Target backend, const std::string& login)
    : database_(name) {
    const auto uri = peers::PostgresUri();
    if (backend == db::Target::PostgreSQL && uri) {
        server_.emplace(*uri);
        {
            const std::unique_ptr<PGconn, void (*)(PGconn*)> admin(
                PQconnectdb(server_->Uri().c_str()), PQfinish);
            // Roles belong to the whole server, not to one database, so an earlier or concurrent
            // test may have created this one; both resulting errors are swallowed.
            if (!login.empty())
                RunOnServer(admin.get(), "DO $$ BEGIN CREATE ROLE " + login +
                                             " LOGIN SUPERUSER; EXCEPTION WHEN duplicate_object "
                                             "OR unique_violation THEN NULL; END $$");
            // Schema and rows are committed together. If a step throws, closing the admin
            // connection rolls everything back.
            RunOnServer(admin.get(), "BEGIN");
            db::ServerConnection server(admin.get());
            qordadb::CreateServerSchema(server);
            RunOnServer(admin.get(), qordadb::ServerDdl(Rows("'2023-03-15'")));
            RunOnServer(admin.get(), "COMMIT");
        }
        database_.SetParam("SERVER NAME",
                           login.empty() ? server_->Uri() : peers::AsUser(server_->Uri(), login));
        database_.Open();
        return;
    }
    db::SqliteConnection file(file_.Handle(), db::SqliteConnection::Hold::View);
    qordadb::CreateSchema(file);
    // Day 45000, counted from 30 December 1899, is 15 March 2023, the same date the server rows
    // get.
    Exec(Rows("45000"));
    database_.SetHandle(file_.Handle());
}

std::string BancoVEN119::Location() const {
    return OnServer() ? server_->Uri() : file_.Path().string();
}

// The pointer is a PGconn or an sqlite3 depending on OnServer(), and it is of use only until
// Release.
void* BancoVEN119::Connection() const {
    return OnServer() ? static_cast<void*>(database_.ServerHandle())
                      : static_cast<void*>(file_.Handle());
}

// The library gets the same session, not a new one, so it also sees what HideDual does. Release
// must wait until the library has finished with it.
void BancoVEN119::Share(db::TDatabase& library) const {
    if (OnServer())
        library.SetServerHandle(database_.ServerHandle());
    else
        library.SetHandle(file_.Handle());
}

void BancoVEN119::Exec(const std::string& sql) const {
    if (!OnServer()) {
        file_.Exec(sql);
        return;
    }
    // On the open session when there is one: a second session would wait for its locks.
    if (database_.ServerHandle() != nullptr) {
        RunOnServer(database_.ServerHandle(), qordadb::ServerDdl(sql));
        return;
    }
    // A connection for this call alone, closed on return; the statements commit by themselves
    // unless the SQL opens a transaction.
    const std::unique_ptr<PGconn, void (*)(PGconn*)> own(PQconnectdb(server_->Uri().c_str()),
                                                         PQfinish);
    RunOnServer(own.get(), qordadb::ServerDdl(sql));
}

// The file's DUAL is a view of the connection; the server's is orafce's, shared by every session
// of the test's own database.
void BancoVEN119::HideDual() const {
    if (OnServer())
        Exec("ALTER VIEW oracle.dual RENAME TO dual_oculta");
    else
        Exec("DROP VIEW temp.DUAL");
}

// Call only after HideDual: the server needs the renamed view to exist, and the file needs the
// name DUAL to be free among its temporary views.
void BancoVEN119::RestoreDual() const {
    if (OnServer())
        Exec("ALTER VIEW oracle.dual_oculta RENAME TO dual");
    else
        Exec("CREATE TEMP VIEW DUAL(DUMMY) AS SELECT 'X'");
}

BancoVEN119::~BancoVEN119() {
    Release();
}

// database_ goes first because on the file it uses the handle that file_ then closes. The
// destructor calls this again after an explicit Release, and server_ stays set so that OnServer()
// keeps its answer.
void BancoVEN119::Release() {
    database_.Close();
    file_.Close();
}

} // namespace ven119test
