/*
 * Gives each data-access test a new database with known tables, rows and clock, plus short helpers
 * to run SQL on it. SetUp opens either an in-memory SQLite connection or a scratch PostgreSQL
 * database, then fills both through the same statements, so the tests can expect the same results.
 * The package objects exist twice, as C++ callbacks for SQLite and as SQL functions for the
 * server, and a change to one needs the same change to the other. Exec and Select both go through
 * Query, so the test data passes through the layer under test. TearDown releases everything in
 * reverse order.
 */
#include "testobjects.h"
#include "db/connection.h"

#include "db/packages.h"
#include "rtl/datetime.h"
#include "rtl/exceptions.h"

#include <libpq-fe.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dbtest {

namespace {

// The server's versions of the test objects, as the server packages are written: PACKAGE.NAME is
// the function PACKAGE__NAME of the schema, package state lives in the session's settings.
constexpr const char* kServerPackages = R"sql(
CREATE SCHEMA QORDA;
CREATE SCHEMA QORDA_FIS;
CREATE SCHEMA QORDA_VEN;
CREATE SCHEMA QORDA_MAT;
CREATE FUNCTION QORDA.PKG_TESTE__GET_EMPRESA() RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT NULLIF(current_setting('qorda_teste.empresa', true), '')::numeric $$;
CREATE FUNCTION QORDA.PKG_TESTE__SET_EMPRESA(empresa numeric) RETURNS void LANGUAGE sql AS $$
    SELECT set_config('qorda_teste.empresa', COALESCE(trunc(empresa)::text, ''), false) $$;
CREATE FUNCTION QORDA.PKG_TESTE__DOBRO(x numeric) RETURNS numeric LANGUAGE sql AS $$
    SELECT x * 2 $$;
CREATE FUNCTION QORDA.PKG_TESTE__FALHA(mensagem text) RETURNS void LANGUAGE plpgsql AS $$
    BEGIN RAISE EXCEPTION '%', mensagem; END $$;
CREATE FUNCTION QORDA.TESTE_SOMA(a numeric, b numeric) RETURNS numeric LANGUAGE sql AS $$
    SELECT trunc(a) + trunc(b) $$;
CREATE FUNCTION QORDA_MAT.PKG_TESTE__SALDO(empresa numeric, almoxarifado numeric,
                                           material numeric, data timestamp)
RETURNS TABLE (PESO numeric, QUANTIDADE numeric) LANGUAGE sql AS $$
    SELECT material * 1.5, trunc(empresa) + trunc(almoxarifado) WHERE material <> 0 $$;
)sql";

// Created after the tables it empties.
constexpr const char* kServerProcedures = R"sql(
CREATE FUNCTION QORDA.PKG_TESTE__LIMPA() RETURNS void LANGUAGE sql AS $$
    DELETE FROM QORDA.CONFIG_QORDA $$;
)sql";

// The session user the statements see as USER, as the embedded connection is told it.
constexpr const char* kTester = R"sql(
DO $$ BEGIN CREATE ROLE tester LOGIN SUPERUSER;
EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$;
)sql";

// Runs a script that may hold several statements; PQexec stops at the first that fails and reports
// it. The last statement must not return rows: a script ending in SELECT would give
// PGRES_TUPLES_OK and be treated as a failure. The smart pointer frees the result on the throwing
// path too.
void RunOnServer(PGconn* connection, const char* sql) {
    const std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(connection, sql), PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        throw std::runtime_error(std::string(PQresultErrorMessage(result.get())) + " in: " + sql);
}

// The server script that corrects how the server reads Oracle text; the packages' scripts need
// the whole schema, which these tests do not build.
std::string OracleDialectScript() {
    // The path is joined from literals when compiling, so the source tree must still be there when
    // the tests run. A missing file throws, so no test goes on without the dialect script.
    std::ifstream file(QORDA_SOURCE_DIR "/database/packages/postgres/00_oracle.sql");
    if (!file)
        throw std::runtime_error("cannot read the server script 00_oracle.sql");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

// The result becomes part of a GoogleTest name, which allows only letters, digits and underscores
// and must differ for each engine.
std::string BackendName(const ::testing::TestParamInfo<db::Target>& info) {
    return info.param == db::Target::PostgreSQL ? "PostgreSQL" : "SQLite";
}

// Prepares the scratch database over a separate admin connection before database_ opens its own.
// The parameter already names the user tester, but that role has to exist before Open connects
// with it.
void DbFixture::OpenServer(const std::string& uri) {
    scratch_.emplace(uri);
    database_->SetParam("SERVER NAME", peers::AsUser(scratch_->Uri(), "tester"));
    {
        // PQconnectdb returns an object even when it cannot connect, so a failed connection shows
        // up as an exception from the first RunOnServer call.
        const std::unique_ptr<PGconn, void (*)(PGconn*)> admin(PQconnectdb(scratch_->Uri().c_str()),
                                                               PQfinish);
        // A role belongs to the whole server and not to one database, so tester may be left from
        // an earlier run. The script ignores that case, also when two runs create it at once.
        RunOnServer(admin.get(), kTester);
        RunOnServer(admin.get(), kServerPackages);
        RunOnServer(admin.get(), OracleDialectScript().c_str());
    }
    database_->Open();
}

void RegisterTestObjects() {
    // A static local is initialised once per process, so calling this from each SetUp registers
    // the objects a single time.
    static const bool registered = [] {
        db::AddPackageFunction("QORDA.PKG_TESTE.GET_EMPRESA", 0, [](db::Connection& c, db::Args) {
            return db::ConnectionValue(c, "EMPRESA");
        });
        db::AddPackageProcedure(
            "qorda.pkg_teste.set_empresa", 1, [](db::Connection& c, db::Args a) {
                // The value is kept with the connection, so two connections do not see each
                // other's company. The server version keeps it in a session setting for the same
                // effect.
                db::ConnectionValue(c, "EMPRESA") = rtl::Variant(a[0].AsInteger());
            });
        db::AddPackageFunction("QORDA.PKG_TESTE.DOBRO", 1, [](db::Connection&, db::Args a) {
            return rtl::Variant(a[0].AsFloat() * 2);
        });
        db::AddPackageProcedure("QORDA.PKG_TESTE.FALHA", 1, [](db::Connection&, db::Args a) {
            throw rtl::Exception(a[0].AsString());
        });
        db::AddPackageProcedure("QORDA.PKG_TESTE.LIMPA", 0, [](db::Connection& c, db::Args) {
            // In SQLite the schema and table form one quoted name with a dot in it. Unquoted,
            // SQLite would take the part before the dot for an attached database.
            c.Execute("DELETE FROM \"QORDA.CONFIG_QORDA\"");
        });
        db::AddPackageFunction("QORDA.TESTE_SOMA", 2, [](db::Connection&, db::Args a) {
            return rtl::Variant(a[0].AsInteger() + a[1].AsInteger());
        });
        db::TableFunction saldo;
        saldo.columns = {"PESO", "QUANTIDADE"};
        saldo.argCount = 4;
        // Arguments come by position: company, warehouse, material, date. For (1, 2, 10, d) the
        // row is PESO 15 and QUANTIDADE 3. Material 0 gives no row, as the WHERE of the server
        // version does, and the date is accepted but not used by either.
        saldo.rows = [](db::Connection&, db::Args a) {
            std::vector<db::Row> rows;
            if (a[2].AsFloat() != 0)
                rows.push_back({rtl::Variant(a[2].AsFloat() * 1.5),
                                rtl::Variant(a[0].AsInteger() + a[1].AsInteger())});
            return rows;
        };
        db::AddPackageTableFunction("QORDA_MAT.PKG_TESTE.SALDO", saldo);
        return true;
    }();
    (void)registered;
}

void DbFixture::SetUp() {
    RegisterTestObjects();
    // Fixes the current time at 10:30 on 15 March 2024, so results that depend on the clock can be
    // compared with constants.
    rtl::SetClock([] { return rtl::EncodeDateTime(2024, 3, 15, 10, 30, 0); });
    database_ = std::make_unique<db::TDatabase>("Data_Base");
    if (OnServer()) {
        QORDA_NEED_POSTGRES(uri);
        OpenServer(*uri);
    } else {
        connection_ = db::OpenConnection(":memory:");
        // Only the raw handle is passed on; connection_ stays the owner and must outlive
        // database_.
        database_->SetHandle(connection_.get());
        db::SetConnectionUser(connection_.get(), "TESTER");
    }
    // The statements run in this order because the inserts need their tables. They use Oracle
    // types such as VARCHAR2 and NUMBER on both engines and rely on the layer to translate them.
    // On the server the schemas already exist from the package script.
    for (const char* ddl : {
             "CREATE TABLE QORDA.QORDA_SESSION (NAME VARCHAR2(60), C_VALUE VARCHAR2(200), "
             "N_VALUE NUMBER)",
             "CREATE TABLE QORDA_FIS.EMPRESA (CODIGO_EMPRESA NUMBER(4), RAZAO_SOCIAL "
             "VARCHAR2(60), LOGOTIPO BLOB, RAMO_ATIVIDADE VARCHAR2(30), FUNDACAO DATE)",
             "CREATE TABLE QORDA_VEN.PRODUTO (SEQUENCIAL_PRODUTO INTEGER, CODIGO_PRODUTO "
             "NUMBER, DESCRICAO VARCHAR2(60), PRECO NUMBER(12,4))",
             "CREATE TABLE QORDA.CONFIG_QORDA (CALCULO_FATURAMENTO VARCHAR2(1), TABELA_PAUTA "
             "NUMBER)",
             "INSERT INTO QORDA_VEN.PRODUTO VALUES (10, 101, 'PICANHA BOVINA KG', 59.9)",
             "INSERT INTO QORDA_VEN.PRODUTO VALUES (11, 102, 'ALCATRA KG', 42)",
             "INSERT INTO QORDA_VEN.PRODUTO VALUES (12, 103, 'COSTELA KG', 25.5)",
             "INSERT INTO QORDA.CONFIG_QORDA VALUES ('S', 7)",
         })
        Exec(ddl);
    // A picture and dates go in as values: each engine stores them its own way.
    const std::string insert = "INSERT INTO QORDA_FIS.EMPRESA VALUES (:codigo, :razao, :logotipo, "
                               ":ramo, :fundacao)";
    // The first company has every column filled and a date at noon. The second has a null picture
    // and a null activity, and a date without a time.
    Exec(insert, {{"codigo", 1},
                  {"razao", "Frigorífico Um"},
                  {"logotipo", std::string("\x89PNG")},
                  {"ramo", "FRIGORIFICO"},
                  {"fundacao", rtl::EncodeDateTime(2024, 3, 15, 12, 0, 0)}});
    Exec(insert, {{"codigo", 2},
                  {"razao", "Distribuidora Dois"},
                  {"logotipo", rtl::Variant()},
                  {"ramo", rtl::Variant()},
                  {"fundacao", rtl::EncodeDate(2024, 3, 15)}});
    // PostgreSQL checks the body of an SQL function when it is created, so this one has to wait
    // until CONFIG_QORDA exists.
    if (OnServer())
        RunOnServer(database_->ServerHandle(), kServerProcedures);
}

void DbFixture::TearDown() {
    // The database object goes first because it uses the connection or the scratch database
    // released after it.
    database_.reset();
    connection_.reset();
    scratch_.reset();
    rtl::SetClock({});
}

// Returns the query closed, so the caller chooses between Open and ExecSQL. The text is set before
// the values because parameters are addressed by the names in it, such as :codigo.
std::unique_ptr<db::TQuery> DbFixture::Query(const std::string& sql, const ParamList& params) {
    auto q = std::make_unique<db::TQuery>("Data_Base");
    q->SQL().SetText(sql);
    for (const auto& [name, value] : params)
        q->ParamByName(name).SetValue(value);
    return q;
}

void DbFixture::Exec(const std::string& sql, const ParamList& params) {
    // The temporary query lives until the end of this statement and is then destroyed, so nothing
    // stays open.
    Query(sql, params)->ExecSQL();
}

// Each value is compared as text, so a count of three is "3", and a null looks the same as an
// empty string. No rows give an empty list.
Rows DbFixture::Select(const std::string& sql, const ParamList& params) {
    auto q = Query(sql, params);
    q->Open();
    Rows rows;
    for (; !q->Eof(); q->Next()) {
        rows.emplace_back();
        for (int i = 0; i < q->FieldCount(); ++i)
            rows.back().push_back(q->Fields(i).AsString());
    }
    return rows;
}

} // namespace dbtest
