#pragma once
// A private database with the dialect and the schema, registered for TQuery under a name of its
// own, and helpers to run statements on it: an in-memory SQLite database, or a scratch database
// on the test server with the schema and the server's own objects. Suites parametrised over
// db::Target run on both.

#include "database/schema.h"
#include "database/serverdemo.h"
#include "db/database.h"
#include "db/dialect.h"
#include "db/pgengine.h"
#include "db/query.h"
#include "db/sqliteengine.h"
#include "db/target.h"
#include "rtl/strutils.h"
#include "scratchserver.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_db {

inline std::string BackendName(const ::testing::TestParamInfo<db::Target>& info) {
    return info.param == db::Target::PostgreSQL ? "PostgreSQL" : "SQLite";
}

class SchemaDatabase {
public:
    // `user` is the session user the statements see (USER), when not the default one.
    explicit SchemaDatabase(const std::string& name, db::Target backend = db::Target::SQLite,
                            const std::string& user = {})
        : database_(name) {
        if (backend == db::Target::PostgreSQL) {
            const auto uri = peers::PostgresUri();
            if (!uri)
                throw std::runtime_error("no PostgreSQL test server (QORDA_TEST_PG_URI unset)");
            scratch_.emplace(*uri);
            {
                const std::unique_ptr<PGconn, void (*)(PGconn*)> admin(
                    PQconnectdb(scratch_->Uri().c_str()), PQfinish);
                if (!user.empty())
                    Admin(admin.get(), "DO $$ BEGIN CREATE ROLE " + user +
                                           " LOGIN SUPERUSER; EXCEPTION WHEN duplicate_object OR "
                                           "unique_violation THEN NULL; END $$");
                Admin(admin.get(), "BEGIN");
                db::ServerConnection server(admin.get());
                qordadb::CreateServerSchema(server);
                Admin(admin.get(), "COMMIT");
            }
            database_.SetParam("SERVER NAME", user.empty() ? scratch_->Uri()
                                                           : peers::AsUser(scratch_->Uri(), user));
            database_.Open();
            return;
        }
        connection_ = db::OpenConnection(":memory:", true);
        db::SqliteConnection file(connection_.get(), db::SqliteConnection::Hold::View);
        qordadb::CreateSchema(file);
        database_.SetHandle(connection_.get());
        if (!user.empty())
            db::SetConnectionUser(connection_.get(), rtl::UpperCase(user));
    }
    ~SchemaDatabase() { database_.Close(); }

    bool OnServer() const { return scratch_.has_value(); }
    // The embedded engine's connection (null on the server).
    sqlite3* Handle() const { return connection_.get(); }
    PGconn* ServerHandle() const { return database_.ServerHandle(); }
    const std::string& Name() const { return database_.DatabaseName(); }

    // Runs a statement of the dialect; binds the values to :1, :2, ... in order.
    void Exec(const std::string& sql, const std::vector<rtl::Variant>& values = {}) {
        db::TQuery query(Name());
        query.SQL().SetText(sql);
        Bind(query, values);
        query.ExecSQL();
    }

    // The first column of the first row.
    rtl::Variant Value(const std::string& sql, const std::vector<rtl::Variant>& values = {}) {
        db::TQuery query(Name());
        query.SQL().SetText(sql);
        Bind(query, values);
        query.Open();
        return query.Eof() ? rtl::Variant() : query.Fields(0).AsVariant();
    }

private:
    static void Bind(db::TQuery& query, const std::vector<rtl::Variant>& values) {
        for (std::size_t i = 0; i < values.size(); ++i)
            query.ParamByName(std::to_string(i + 1)).SetValue(values[i]);
    }
    static void Admin(PGconn* connection, const std::string& sql) {
        const std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(connection, sql.c_str()),
                                                                    PQclear);
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
            throw std::runtime_error(std::string(PQresultErrorMessage(result.get())) +
                                     " in: " + sql);
    }

    std::optional<peers::ScratchDatabase> scratch_;
    db::ConnectionPtr connection_;
    db::TDatabase database_;
};

// A suite of tests that each build their SchemaDatabase on the engine of the parameter; without
// a test server the PostgreSQL instances skip (or fail when peers are required).
class OnBothBackends : public ::testing::TestWithParam<db::Target> {
protected:
    void SetUp() override {
        if (GetParam() == db::Target::PostgreSQL) {
            QORDA_NEED_POSTGRES(uri);
        }
    }
    bool OnServer() const { return GetParam() == db::Target::PostgreSQL; }
};

} // namespace testing_db

// Runs a suite parametrised over db::Target on both engines.
#define QORDA_SCHEMA_ON_BOTH_BACKENDS(Suite)                                                       \
    INSTANTIATE_TEST_SUITE_P(BothEngines, Suite,                                                   \
                             ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),        \
                             ::testing_db::BackendName)
