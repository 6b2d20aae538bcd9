#pragma once
// Server objects and a small schema that the data-access tests run against, on a private
// in-memory database bound to a TDatabase named "Data_Base".

#include "db/database.h"
#include "db/dialect.h"
#include "db/query.h"
#include "db/serverobjects.h"
#include "rtl/variant.h"

#include <gtest/gtest.h>

#include <memory>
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
void RegisterTestObjects();

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Exec(const std::string& sql, const ParamList& params = {});
    Rows Select(const std::string& sql, const ParamList& params = {});
    std::unique_ptr<db::TQuery> Query(const std::string& sql, const ParamList& params = {});

    db::ConnectionPtr connection_;
    std::unique_ptr<db::TDatabase> database_;
};

} // namespace dbtest
