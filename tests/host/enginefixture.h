#pragma once
// The session tests' database on either engine: the host fixture's file, or a scratch database
// on the test server with the system's schema and the same rows.

#include "db/database.h"
#include "db/target.h"
#include "fixture.h"
#include "scratchserver.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace hosttest {

std::string BackendName(const ::testing::TestParamInfo<db::Target>& info);

class EngineDatabase {
public:
    // On the server when one runs (without one, the embedded file: the test skips).
    explicit EngineDatabase(db::Target backend = db::Target::SQLite);
    ~EngineDatabase();
    EngineDatabase(const EngineDatabase&) = delete;
    EngineDatabase& operator=(const EngineDatabase&) = delete;

    bool OnServer() const { return server_.has_value(); }

    // Binds a library database to the fixture: the file's handle, or a session of its own on the
    // server (the session rows are the session's, so the fixture then writes through it).
    void Bind(db::TDatabase& library);

    // Opens a session of the fixture's own on the server, as a host does, and writes through
    // it (on the file, the fixture's handle is the host's connection already).
    void OpenHostSession();
    // The host's connection as DBSync receives it: the file's handle or the server session.
    void* Connection() const;
    // The file's path, or the server database's URI.
    std::string Location() const;

    // Runs statements written for the file ("SCHEMA.NAME" quoted); on the server in its spelling.
    void Exec(const std::string& sql) const;
    // The first column of the first row, as text ("" when no row or NULL).
    std::string Scalar(const std::string& sql) const;
    // A literal of the bytes given in hexadecimal, as the engine spells one.
    std::string BlobLiteral(const std::string& hex) const;
    void AddSessionRow(const std::string& name, const std::string& value, double order) const;

private:
    FixtureDatabase file_;
    std::optional<peers::ScratchDatabase> server_;
    db::TDatabase host_{"Host_Session"};
    const db::TDatabase* bound_ = nullptr;
};

// A parametrised test's skip (or failure, when peers are required) without a server.
#define HOST_NEED_ENGINE(backend)                                                                  \
    if ((backend) == db::Target::PostgreSQL) {                                                     \
        QORDA_NEED_POSTGRES(uri);                                                                  \
    }

} // namespace hosttest
