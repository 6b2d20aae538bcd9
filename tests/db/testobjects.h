#pragma once
// Package objects and a small schema that the data-access tests run against, on a private
// database bound to a TDatabase named "Data_Base": an in-memory SQLite one, or a scratch copy on
// the test server. Every suite built on DbFixture runs on both engines.

#include "db/database.h"
#include "db/dialect.h"
#include "db/packages.h"
#include "db/query.h"
#include "db/target.h"
#include "rtl/variant.h"
#include "scratchserver.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dbtest {

using ParamList = std::vector<std::pair<std::string, rtl::Variant>>;
using Rows = std::vector<std::vector<std::string>>;

// QORDA.PKG_TESTE.GET_EMPRESA / SET_EMPRESA (per connection), QORDA.PKG_TESTE.DOBRO(x),
// QORDA.PKG_TESTE.FALHA(msg) (raises msg), QORDA.PKG_TESTE.LIMPA (no arguments, empties
// QORDA.CONFIG_QORDA), QORDA.TESTE_SOMA(a, b), and the table function
// QORDA_MAT.PKG_TESTE.SALDO(empresa, almoxarifado, material, data) giving one row
// (PESO = material * 1.5, QUANTIDADE = empresa + almoxarifado), none for material 0.
// The embedded engine's versions; the server's are created per database by DbFixture.
void RegisterTestObjects();

// The test name suffix of an engine ("SQLite", "PostgreSQL").
std::string BackendName(const ::testing::TestParamInfo<db::Target>& info);

class DbFixture : public ::testing::TestWithParam<db::Target> {
protected:
    void SetUp() override;
    void TearDown() override;

    bool OnServer() const { return GetParam() == db::Target::PostgreSQL; }
    void Exec(const std::string& sql, const ParamList& params = {});
    Rows Select(const std::string& sql, const ParamList& params = {});
    std::unique_ptr<db::TQuery> Query(const std::string& sql, const ParamList& params = {});

    std::optional<peers::ScratchDatabase> scratch_;
    db::ConnectionPtr connection_; // the embedded engine's connection (null on the server)
    std::unique_ptr<db::TDatabase> database_;

private:
    void OpenServer(const std::string& uri);
};

} // namespace dbtest

// Runs a DbFixture suite on both engines.
#define QORDA_ON_BOTH_BACKENDS(Suite)                                                              \
    INSTANTIATE_TEST_SUITE_P(BothEngines, Suite,                                                   \
                             ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),        \
                             ::dbtest::BackendName)
