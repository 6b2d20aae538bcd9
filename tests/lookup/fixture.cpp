/*
 * Builds the nine-row product table on either engine and gives the tests direct SQL access to it.
 * The constructor chooses the backend once, by filling or leaving empty the optional server, and
 * Exec and Scalar branch on that same state. The database is bound before the schema runs, and the
 * error handler goes in last, appending to the list that Errors returns.
 */
#include "fixture.h"

#include "app/application.h"
#include "database/schema.h"

#include <libpq-fe.h>

#include <memory>
#include <stdexcept>

namespace lookuptest {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE PRODUTO (CODIGO INTEGER PRIMARY KEY, DESCRICAO VARCHAR2(60), ATIVO INTEGER,
                      SEL INTEGER);
INSERT INTO PRODUTO VALUES (1, 'PICANHA BOVINA KG', 1, 0);
INSERT INTO PRODUTO VALUES (2, 'ALCATRA BOVINA KG', 1, 0);
INSERT INTO PRODUTO VALUES (3, 'COSTELA SUINA KG', 0, 0);
INSERT INTO PRODUTO VALUES (4, 'FRANGO INTEIRO', 1, 0);
INSERT INTO PRODUTO VALUES (5, 'LINGUICA D''AGUA', 1, 0);
INSERT INTO PRODUTO VALUES (6, 'CARNE 100% MAGRA', 1, 0);
INSERT INTO PRODUTO VALUES (7, 'CARNE_MOIDA', 1, 0);
INSERT INTO PRODUTO VALUES (8, NULL, 1, 0);
INSERT INTO PRODUTO VALUES (9, 'CARNE MOIDA', 0, 0);
)sql";

using peers::RunOnServer;

} // namespace

std::string BackendName(const ::testing::TestParamInfo<db::Target>& info) {
    return info.param == db::Target::PostgreSQL ? "PostgreSQL" : "SQLite";
}

LookupFixture::LookupFixture(db::Target backend) {
    const auto uri = peers::PostgresUri();
    // Without a server address the file is used even for PostgreSQL, so construction succeeds and
    // SetUp can skip the test.
    if (backend == db::Target::PostgreSQL && uri) {
        server_.emplace(*uri);
        database_.SetParam("SERVER NAME", server_->Uri());
        database_.Open();
    } else {
        database_.SetHandle(file_.Handle());
    }
    Exec(kSchema);
    app::Application().EnsureWindow();
    app::Application().SetOnException(
        [this](const std::exception& e) { errors_.push_back(app::ExceptionMessage(e)); });
}

LookupFixture::~LookupFixture() {
    // The handler captures this, so it is removed before errors_ is destroyed.
    app::Application().SetOnException({});
    database_.Close();
}

void LookupFixture::Exec(const std::string& sql) const {
    if (!OnServer()) {
        file_.Exec(sql);
        return;
    }
    RunOnServer(database_.ServerHandle(), qordadb::ServerDdl(sql), PGRES_COMMAND_OK);
}

std::string LookupFixture::Scalar(const std::string& sql) const {
    if (!OnServer())
        return file_.Scalar(sql);
    // The text is sent unconverted, unlike in Exec, so it must be valid on both engines.
    const auto result = RunOnServer(database_.ServerHandle(), sql, PGRES_TUPLES_OK);
    if (PQntuples(result.get()) == 0 || PQgetisnull(result.get(), 0, 0))
        return {};
    return PQgetvalue(result.get(), 0, 0);
}

} // namespace lookuptest
