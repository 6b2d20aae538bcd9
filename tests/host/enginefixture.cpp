/*
 * Gives the host tests one set of calls over two engines: a SQLite file, or a scratch PostgreSQL
 * database when server_ holds one. The constructor settles the engine for the object's whole life.
 * On the server, statements run through the database that bound_ points to, so Bind or
 * OpenHostSession must come before Exec, Scalar, AddSessionRow or Connection. SQL written for the
 * file passes through ServerDdl on its way to the server.
 */
#include "enginefixture.h"
#include "db/pgengine.h"

#include "database/schema.h"
#include "database/serverdemo.h"
#include "db/dialect.h"

#include <libpq-fe.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace hosttest {
namespace {

// The file fixture's rows in the server's schema, which asks for a CNPJ and the configuration key.
constexpr const char* kServerRows = R"sql(
INSERT INTO "QORDA_FIS.EMPRESA" (CODIGO_EMPRESA, RAZAO_SOCIAL, CNPJ, RAMO_ATIVIDADE) VALUES
  (1, 'Frigorífico Morvelo Ltda', '11222333000181', 'FRIGORIFICO'),
  (3, 'Distribuidora Lavrina S.A.', '11222333000343', 'DISTRIBUIDOR');
INSERT INTO "QORDA.CONFIG_QORDA" (ID_CONFIG, CALCULO_FATURAMENTO, TABELA_PAUTA) VALUES (1, 'S', 7);
)sql";

using peers::RunOnServer;

// Seventeen significant digits bring any finite double back exactly: 1 prints as "1", 0.1 as
// "0.10000000000000001". The longest such text fits easily in 32 bytes.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Doubles each single quote, so O'Neil becomes 'O''Neil'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

// The result becomes part of the test's name, where googletest allows only letters, digits and
// underscores.
std::string BackendName(const ::testing::TestParamInfo<db::Target>& info) {
    return info.param == db::Target::PostgreSQL ? "PostgreSQL" : "SQLite";
}

EngineDatabase::EngineDatabase(db::Target backend) {
    const auto uri = peers::PostgresUri();
    // Without a server, server_ stays empty and OnServer() is false, even if PostgreSQL was asked
    // for.
    if (backend == db::Target::PostgreSQL && uri) {
        server_.emplace(*uri);
        const std::unique_ptr<PGconn, void (*)(PGconn*)> admin(PQconnectdb(server_->Uri().c_str()),
                                                               PQfinish);
        // Schema and rows go in as one transaction: if a step throws, closing the connection rolls
        // everything back.
        RunOnServer(admin.get(), "BEGIN", PGRES_COMMAND_OK);
        db::ServerConnection server(admin.get());
        qordadb::CreateServerSchema(server);
        RunOnServer(admin.get(), qordadb::ServerDdl(kServerRows), PGRES_COMMAND_OK);
        RunOnServer(admin.get(), "COMMIT", PGRES_COMMAND_OK);
    }
}

EngineDatabase::~EngineDatabase() {
    // Ends the fixture's own session while the scratch database still exists; server_ is destroyed
    // only after this body.
    host_.Close();
    if (OnServer())
        db::SetRolePasswordProvider({});
}

void EngineDatabase::Bind(db::TDatabase& library) {
    // Not owned: the library database must outlive every later call that goes through the fixture.
    bound_ = &library;
    if (!OnServer()) {
        // Both sides now share the file's one connection, which file_ keeps.
        library.SetHandle(file_.Handle());
        return;
    }
    // The data module takes its role on connecting; these tests are not about its password.
    db::SetRolePasswordProvider([](std::string_view role) -> std::optional<std::string> {
        // An empty string is still an answer; nullopt means there is no password for that role.
        if (role == "QORDA_USER")
            return std::string();
        return std::nullopt;
    });
    library.SetParam("SERVER NAME", server_->Uri());
    library.Open();
}

void EngineDatabase::OpenHostSession() {
    if (!OnServer())
        return;
    host_.SetParam("SERVER NAME", server_->Uri());
    host_.Open();
    // Set only once Open has succeeded, so a failed open leaves bound_ as it was.
    bound_ = &host_;
}

void* EngineDatabase::Connection() const {
    return OnServer() ? static_cast<void*>(bound_->ServerHandle())
                      : static_cast<void*>(file_.Handle());
}

std::string EngineDatabase::Location() const {
    return OnServer() ? server_->Uri() : file_.Path().string();
}

void EngineDatabase::Exec(const std::string& sql) const {
    if (!OnServer()) {
        file_.Exec(sql);
        return;
    }
    // Expects a command without a result set; a query that returns rows belongs in Scalar.
    RunOnServer(bound_->ServerHandle(), qordadb::ServerDdl(sql), PGRES_COMMAND_OK);
}

std::string EngineDatabase::Scalar(const std::string& sql) const {
    if (!OnServer())
        return file_.Scalar(sql);
    const auto result =
        RunOnServer(bound_->ServerHandle(), qordadb::ServerDdl(sql), PGRES_TUPLES_OK);
    // The row count is tested first because there is no field 0, 0 to ask about in an empty
    // result.
    if (PQntuples(result.get()) == 0 || PQgetisnull(result.get(), 0, 0))
        return {};
    return PQgetvalue(result.get(), 0, 0);
}

// For "00ff" this gives '\x00ff'::bytea on the server and X'00ff' on the file.
std::string EngineDatabase::BlobLiteral(const std::string& hex) const {
    return OnServer() ? "'\\x" + hex + "'::bytea" : "X'" + hex + "'";
}

void EngineDatabase::AddSessionRow(const std::string& name, const std::string& value,
                                   double order) const {
    if (OnServer()) {
        // Exec takes only finished text, so the values are written in as literals and must go
        // through Quoted and Number.
        Exec("INSERT INTO \"QORDA.QORDA_SESSION\" (NAME, C_VALUE, N_VALUE) VALUES (" +
             Quoted(name) + ", " + Quoted(value) + ", " + Number(order) + ")");
        return;
    }
    file_.AddSessionRow(name, value, order);
}

} // namespace hosttest
