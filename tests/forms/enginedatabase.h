#pragma once
// A database of a test's own on either engine: a file in the temporary folder, or a scratch
// database on the test server when the case is the server's and one runs. The library knows it
// under a name, and the test's rows go in through the library in the same Oracle text on both.

#include "db/database.h"
#include "db/target.h"
#include "scratchdatabase.h"
#include "scratchserver.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace enginetest {

std::string BackendName(const ::testing::TestParamInfo<db::Target>& info);

class EngineDatabase {
public:
    // Without a server the server's case falls back to the file; its SetUp skips it.
    EngineDatabase(const std::string& name, db::Target backend);
    ~EngineDatabase();
    EngineDatabase(const EngineDatabase&) = delete;
    EngineDatabase& operator=(const EngineDatabase&) = delete;

    bool OnServer() const { return server_.has_value(); }
    const std::string& Name() const { return database_.DatabaseName(); }
    // Runs one statement through the library's query, as the code under test runs its own.
    void Exec(const std::string& sql) const;

private:
    testsupport::ScratchDatabase file_{"engine-test"};
    std::optional<peers::ScratchDatabase> server_;
    db::TDatabase database_;
};

} // namespace enginetest

// In a value-parametrised fixture's SetUp: the server's case needs the server.
#define QORDA_NEED_ENGINE(backend)                                                                 \
    if ((backend) == ::db::Target::PostgreSQL) {                                                   \
        QORDA_NEED_POSTGRES(engineUri);                                                            \
    }
