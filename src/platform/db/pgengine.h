#pragma once
// The connection interface on a PostgreSQL server, through libpq. The statements TQuery runs go
// through the connection's prepared statements (pgstatementcache.h), with typed binds
// (pgstatement.cpp); bulk loads through COPY.

#include "db/connection.h"
#include "db/pgconnection.h"

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace db {

class ServerConnection final : public Connection {
public:
    // Works on a connection set up already (PrepareServerSession), which stays the caller's.
    explicit ServerConnection(PGconn* handle);
    // Owns a connection OpenServerConnection made; it is closed with this object.
    explicit ServerConnection(PgConnectionPtr owned);
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;
    ~ServerConnection() override;

    PGconn* Handle() const { return handle_; }

    Target Dialect() const override { return Target::PostgreSQL; }
    std::unique_ptr<Statement> Prepare(std::string_view sql) override;
    void Execute(std::string_view script) override;
    void ExecuteWhole(std::string_view script) override;
    bool InTransaction() const override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    std::unique_ptr<BulkLoader> Load(const std::string& table,
                                     const std::vector<std::string>& columns) override;
    void Select(const std::string& sql, const std::vector<rtl::Variant>& values,
                const std::string& text, detail::ResultRows& into) override;
    long long Run(const Rewritten& rewritten, const std::vector<rtl::Variant>& values,
                  const std::string& text) override;
    rtl::Variant& SessionValue(const std::string& key) override;
    std::string User() const override;
    std::string SystemReason() const override { return {}; }

private:
    PgConnectionPtr owned_;
    PGconn* handle_;
    std::unordered_map<std::string, rtl::Variant> values_;
};

// The handle of a server connection; nullptr for any other.
PGconn* ServerHandle(const Connection& connection);

} // namespace db
