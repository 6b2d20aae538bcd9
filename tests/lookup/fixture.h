#pragma once
// A small product table in a database of its own, bound as "Data_Base", with the error handler
// recording what reaches it. The database is a temporary file, or a scratch database on the test
// server holding the same table and rows.

#include "db/database.h"
#include "db/target.h"
#include "scratchdatabase.h"
#include "scratchserver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lookuptest {

std::string BackendName(const ::testing::TestParamInfo<db::Target>& info);

class LookupFixture {
public:
    // On the server when one runs (without one, the embedded file: the test skips).
    explicit LookupFixture(db::Target backend = db::Target::SQLite);
    ~LookupFixture();
    LookupFixture(const LookupFixture&) = delete;
    LookupFixture& operator=(const LookupFixture&) = delete;

    bool OnServer() const { return server_.has_value(); }
    // Runs statements on the fixture's own connection (on the server, the library's session:
    // a second session would wait for its locks).
    void Exec(const std::string& sql) const;
    // The first column of the first row, as text ("" when no row or NULL).
    std::string Scalar(const std::string& sql) const;
    // Messages of the exceptions that reached the installed handler.
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    testsupport::ScratchDatabase file_{"lookup-test"};
    std::optional<peers::ScratchDatabase> server_;
    db::TDatabase database_{"Data_Base"};
    std::vector<std::string> errors_;
};

// A parametrised test's skip (or failure, when peers are required) without a server.
#define LOOKUP_NEED_ENGINE(backend)                                                                \
    if ((backend) == db::Target::PostgreSQL) {                                                     \
        QORDA_NEED_POSTGRES(uri);                                                                  \
    }

// Codes of the rows of the product table, by description:
//  1 PICANHA BOVINA KG, 2 ALCATRA BOVINA KG, 3 COSTELA SUINA KG (inactive), 4 FRANGO INTEIRO,
//  5 LINGUICA D'AGUA, 6 CARNE 100% MAGRA, 7 CARNE_MOIDA, 8 (no description), 9 CARNE MOIDA
//  (inactive).
inline constexpr const char* kProducts = "SELECT CODIGO, DESCRICAO FROM PRODUTO ORDER BY CODIGO";

inline auto BothEngines() {
    return ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL);
}

} // namespace lookuptest
