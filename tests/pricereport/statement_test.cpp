// Q_Relatorio on the fixture database: which products, which prices and table numbers, which
// stock, which groups and in which order.

#include "fixture.h"

#include "pricereport/RelatorioVEN119.h"

#include "db/dberror.h"
#include "db/dialect.h"
#include "rtl/variant.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using pricereport::FiltrosVEN119;
using pricereport::RelatorioVEN119;
using ven119test::BancoVEN119;

FiltrosVEN119 Filtros(int empresa, std::vector<std::string> tabelas) {
    FiltrosVEN119 f;
    f.CodigoEmpresa = empresa;
    for (std::size_t n = 0; n < tabelas.size(); ++n) {
        f.Tabelas[n] = tabelas[n];
    }
    return f;
}

class StatementTest : public ::testing::TestWithParam<db::Target> {
protected:
    void SetUp() override {
        if (GetParam() == db::Target::PostgreSQL) {
            QORDA_NEED_POSTGRES(uri);
        }
    }

    // The rows of the report as maps of column name to text.
    std::vector<std::map<std::string, std::string>> Linhas(const FiltrosVEN119& filtros) {
        relatorio_.Abrir(filtros);
        auto& q = relatorio_.Q_Relatorio;
        std::vector<std::map<std::string, std::string>> linhas;
        for (q.First(); !q.Eof(); q.Next()) {
            std::map<std::string, std::string> linha;
            for (int i = 0; i < q.FieldCount(); ++i) {
                linha[q.Fields(i).FieldName()] =
                    q.Fields(i).IsNull() ? "<null>" : q.Fields(i).AsString();
            }
            linhas.push_back(std::move(linha));
        }
        return linhas;
    }
    std::vector<std::string> Coluna(const FiltrosVEN119& filtros, const std::string& coluna) {
        std::vector<std::string> valores;
        for (const auto& linha : Linhas(filtros)) {
            valores.push_back(linha.at(coluna));
        }
        return valores;
    }

    // The server's session user is its login; the file's is told to the connection.
    BancoVEN119 banco_{"VEN119_STATEMENT", GetParam(), "vendas"};
    RelatorioVEN119 relatorio_{banco_.Name(), [] { return nullptr; }};
};

TEST_P(StatementTest, AllSevenRowsEmptyGiveNoRows) {
    EXPECT_TRUE(Linhas(Filtros(1, {})).empty());
    EXPECT_TRUE(Linhas(Filtros(1, {"", "  ", "", "", "", "", ""})).empty());
}

TEST_P(StatementTest, ListsUnblockedPricedProductsOfTheCompanyOnlyWithTheirPrices) {
    const auto linhas = Linhas(Filtros(1, {"5", "6"}));
    // Blocked 300, unpriced 400 and table 5 of company 2 (product 400) stay out.
    ASSERT_EQ(linhas.size(), 3u);
    std::map<std::string, std::map<std::string, std::string>> porCodigo;
    for (const auto& l : linhas) {
        porCodigo[l.at("CODIGO_PRODUTO")] = l;
    }
    EXPECT_EQ(porCodigo.at("101").at("PRECO_TABELA_01"), "45,9");
    EXPECT_EQ(porCodigo.at("101").at("PRECO_TABELA_02"), "43");
    EXPECT_EQ(porCodigo.at("9").at("PRECO_TABELA_02"), "<null>");
    EXPECT_EQ(porCodigo.at("101").at("DESCRICAO_MARCA"), "MARCA A");
    EXPECT_EQ(porCodigo.at("150").at("DESCRICAO_MARCA"), "<null>");
    EXPECT_EQ(porCodigo.at("101").at("P_EMPRESA"), "1 - FRIGORIFICO TESTE LTDA");
    EXPECT_EQ(porCodigo.at("101").at("FORMA_ESTOQUE_COMERCIAL"), "F");
    EXPECT_EQ(porCodigo.at("101").at("CODIGO_UNIDADE_MEDIDA"), "KG");
}

TEST_P(StatementTest, AnEmptyRowLeavesItsColumnEmptyAndTheOthersUnaffected) {
    const auto linhas = Linhas(Filtros(1, {"5", "", "6"}));
    ASSERT_EQ(linhas.size(), 3u);
    for (const auto& l : linhas) {
        EXPECT_EQ(l.at("NUMERO_TABELA_01"), "5");
        EXPECT_EQ(l.at("NUMERO_TABELA_02"), "<null>");
        EXPECT_EQ(l.at("PRECO_TABELA_02"), "<null>");
        EXPECT_EQ(l.at("NUMERO_TABELA_03"), "6");
        EXPECT_EQ(l.at("NUMERO_TABELA_04"), "<null>");
    }
}

TEST_P(StatementTest, AProductOnlyInTableThreeIsListedOnceWithEveryTableNumber) {
    const auto linhas = Linhas(Filtros(1, {"5", "6", "7"}));
    int vezes = 0;
    for (const auto& l : linhas) {
        EXPECT_EQ(l.at("NUMERO_TABELA_01"), "5");
        EXPECT_EQ(l.at("NUMERO_TABELA_02"), "6");
        EXPECT_EQ(l.at("NUMERO_TABELA_03"), "7");
        if (l.at("CODIGO_PRODUTO") != "33")
            continue;
        ++vezes;
        EXPECT_EQ(l.at("PRECO_TABELA_01"), "<null>");
        EXPECT_EQ(l.at("PRECO_TABELA_02"), "<null>");
        EXPECT_EQ(l.at("PRECO_TABELA_03"), "19,9");
    }
    EXPECT_EQ(vezes, 1);
}

TEST_P(StatementTest, TableTextsAreBoundNeverSpliced) {
    struct Caso {
        const char* tabela;
        std::size_t linhas;
    };
    const Caso casos[] = {
        {" 5 ", 3},          // trimmed before binding (101, 150 and 9; 300 is blocked)
        {"5a", 0},           // letters: not a table number
        {"5' OR '1'='1", 0}, // quotes: just an unknown number
        {"5) T1 ON 1=1 --", 0},
    };
    for (const auto& c : casos) {
        // A text that is no number matches no table on the embedded engine; the server, as
        // Oracle (ORA-01722), refuses to compare it with a number. Neither runs it as SQL.
        if (banco_.OnServer() && c.linhas == 0)
            EXPECT_THROW(Linhas(Filtros(1, {c.tabela})), db::EDatabaseError) << c.tabela;
        else
            EXPECT_EQ(Linhas(Filtros(1, {c.tabela})).size(), c.linhas) << c.tabela;
    }
    // The statement is intact afterwards.
    EXPECT_EQ(Linhas(Filtros(1, {"5"})).size(), 3u);
}

TEST_P(StatementTest, EntryLotsCountByWarehouseAndZeroMeansEveryWarehouseOfTheCompany) {
    struct Caso {
        int almoxarifado;
        const char* peso;
        const char* volumes;
    };
    // Product 101: lots of 60 and 40 in 10, 25 in 11; cancelled and shipped lots and the lot of
    // another company never count.
    const Caso casos[] = {{0, "125", "3"}, {10, "100", "2"}, {11, "25", "1"}, {99, "0", "0"}};
    for (const auto& c : casos) {
        auto f = Filtros(1, {"5"});
        f.CodigoAlmoxarifado = c.almoxarifado;
        bool achou = false;
        for (const auto& l : Linhas(f)) {
            if (l.at("CODIGO_PRODUTO") == "101") {
                achou = true;
                EXPECT_EQ(l.at("ESTOQUE_PESO"), c.peso) << c.almoxarifado;
                EXPECT_EQ(l.at("ESTOQUE_VOLUME"), c.volumes) << c.almoxarifado;
            }
        }
        EXPECT_TRUE(achou);
    }
}

TEST_P(StatementTest, TheStockFilterNeedsWeightAndVolumes) {
    // Company 1 ('F'): product 150 has one lot weighing 0 (volumes but no weight).
    auto f = Filtros(1, {"5", "", "7"});
    f.ListarItensComEstoque = true;
    EXPECT_EQ(Coluna(f, "CODIGO_PRODUTO"), (std::vector<std::string>{"101", "33"}));

    // Company 3 ('S'): material of 101 has 50 kg and no quantity, 150 has 30 kg in 2 volumes.
    auto s = Filtros(3, {"5"});
    const auto todas = Linhas(s);
    ASSERT_EQ(todas.size(), 2u);
    EXPECT_EQ(todas[0].at("CODIGO_PRODUTO"), "101");
    EXPECT_EQ(todas[0].at("ESTOQUE_PESO"), "50");
    EXPECT_EQ(todas[0].at("ESTOQUE_VOLUME"), "0");
    s.ListarItensComEstoque = true;
    EXPECT_EQ(Coluna(s, "CODIGO_PRODUTO"), (std::vector<std::string>{"150"}));
}

TEST_P(StatementTest, AStockMethodOutsideSFCGivesZeroStockAndTheFilterEmptiesTheReport) {
    auto f = Filtros(2, {"5"});
    const auto linhas = Linhas(f);
    ASSERT_EQ(linhas.size(), 2u); // 101 and 400 are in company 2's table 5
    for (const auto& l : linhas) {
        EXPECT_EQ(l.at("ESTOQUE_PESO"), "0");
        EXPECT_EQ(l.at("ESTOQUE_VOLUME"), "0");
    }
    f.ListarItensComEstoque = true;
    EXPECT_TRUE(Linhas(f).empty());
}

TEST_P(StatementTest, OrdersByLineThenCodeOrDescription) {
    auto f = Filtros(1, {"5", "", "7"});
    // Codes 9 and 33 sort as numbers (zero-padded), not as texts.
    EXPECT_EQ(Coluna(f, "CODIGO_PRODUTO"), (std::vector<std::string>{"101", "150", "9", "33"}));
    EXPECT_EQ(Coluna(f, "CODIGO_LINHA"),
              (std::vector<std::string>{"000001", "000001", "000002", "000002"}));
    EXPECT_EQ(Coluna(f, "DESCRICAO_LINHA")[2], "2 - SUINOS");
    EXPECT_EQ(Coluna(f, "CODIGO_FAMILIA")[0], "<null>");
    EXPECT_EQ(Coluna(f, "ORDEM_PRODUTO")[0], "00000101");
    f.OrdemProduto = 1;
    EXPECT_EQ(Coluna(f, "CODIGO_PRODUTO"), (std::vector<std::string>{"150", "101", "9", "33"}));
}

TEST_P(StatementTest, FamilyAndGroupBreakOrdersByFamilyGroupAndProduct) {
    auto f = Filtros(1, {"5", "", "7"});
    f.Quebra = 1;
    const auto linhas = Linhas(f);
    ASSERT_EQ(linhas.size(), 4u);
    // Family 1 (group 11): 33 (line 2 but family 1), 101, 150; family 2 (group 21): 9.
    std::vector<std::string> codigos;
    for (const auto& l : linhas) {
        codigos.push_back(l.at("CODIGO_PRODUTO"));
        EXPECT_EQ(l.at("CODIGO_LINHA"), "<null>");
        EXPECT_EQ(l.at("DESCRICAO_LINHA"), "<null>");
    }
    EXPECT_EQ(codigos, (std::vector<std::string>{"33", "101", "150", "9"}));
    EXPECT_EQ(linhas[0].at("CODIGO_FAMILIA"), "00000001");
    EXPECT_EQ(linhas[0].at("FAMILIA"), "1 - CARNES");
    EXPECT_EQ(linhas[0].at("CODIGO_GRUPO"), "00000011");
    EXPECT_EQ(linhas[0].at("GRUPO"), "11 - CORTES");
    EXPECT_EQ(linhas[3].at("GRUPO"), "21 - VISCERAS");
}

TEST_P(StatementTest, TheUserIsTheTrimmedDatabaseUser) {
    if (!banco_.OnServer())
        db::SetConnectionUser(banco_.Handle(), "  VENDAS  ");
    EXPECT_EQ(Coluna(Filtros(1, {"7"}), "P_USUARIO"), (std::vector<std::string>{"VENDAS"}));
}

INSTANTIATE_TEST_SUITE_P(BothEngines, StatementTest,
                         ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),
                         ven119test::BackendName);

} // namespace
