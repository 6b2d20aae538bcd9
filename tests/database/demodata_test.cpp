// The demo data set: the variety it promises, valid tax numbers, consistent invoices, and the
// same rows on every generation.

#include "database/demodata.h"
#include "database/schema.h"
#include "db/sqliteengine.h"
#include "rtl/exceptions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lets a smart pointer close the connection, so a test that stops early still releases it.
struct Closer {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

// An in-memory SQLite database lives only as long as its connection, so the connection itself is
// handed to the caller. The wrapper used for filling it only views the handle, which stays open
// after the wrapper is gone.
Connection MemoryDemo(int scale) {
    sqlite3* raw = nullptr;
    sqlite3_open(":memory:", &raw);
    Connection connection(raw);
    db::SqliteConnection file(raw, db::SqliteConnection::Hold::View);
    qordadb::CreateSchema(file);
    qordadb::FillDemoData(file, {.scale = scale});
    return connection;
}

// Rows of a plain SQLite query, every value as text ("" for Null).
std::vector<std::vector<std::string>> Rows(sqlite3* connection, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* statement = nullptr;
    // A query that does not compile is reported with its text and gives no rows. Number turns that
    // into NAN, so the caller's own expectation fails as well.
    if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(connection) << "\n" << sql;
        return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto* text = sqlite3_column_text(statement, i);
            // SQLite returns a null pointer for Null, from which a string must not be built. Null
            // and empty text look the same afterwards, so tests that must tell them apart ask with
            // IS NULL inside the query.
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(std::move(row));
    }
    // sqlite3_close refuses to close a connection that still has open statements, so each one is
    // finalised here.
    sqlite3_finalize(statement);
    return rows;
}

// First value of the first row as a number. Without any row the result is NAN, which is neither
// equal to nor greater than anything, so EXPECT_EQ, EXPECT_GT and EXPECT_GE all fail on it.
double Number(sqlite3* connection, const std::string& sql) {
    const auto rows = Rows(connection, sql);
    return rows.empty() || rows[0].empty() ? NAN : std::stod(rows[0][0]);
}

// Check digits computed here, apart from the generator's own code.
bool CheckDigitsValid(const std::string& digits, const std::vector<int>& weights1,
                      const std::vector<int>& weights2) {
    // The first weights cover just the base digits, so their count tells where the two check
    // digits begin.
    const std::size_t n = weights1.size();
    if (digits.size() != n + 2 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // Weighted sum modulo 11, where a rest of 0 or 1 gives the digit 0. For the base 123456789
    // with the CPF weights the sum is 210 and the rest 1, so the first digit is 0. The second sum,
    // which includes that 0, is 255 with rest 2, so the second digit is 9.
    const auto digit = [&](const std::vector<int>& weights) {
        int sum = 0;
        for (std::size_t i = 0; i < weights.size(); ++i)
            sum += (digits[i] - '0') * weights[i];
        const int rest = sum % 11;
        return rest < 2 ? 0 : 11 - rest;
    };
    // The second list of weights is one longer than the first, so the second check digit also
    // covers the first one.
    return digit(weights1) == digits[n] - '0' && digit(weights2) == digits[n + 1] - '0';
}

// Twelve base digits and two check digits, 14 in all, without punctuation.
bool ValidCnpj(const std::string& d) {
    return CheckDigitsValid(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2},
                            {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}

// Nine base digits and two check digits, 11 in all, without punctuation.
bool ValidCpf(const std::string& d) {
    return CheckDigitsValid(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
}

// FNV-1a over every value (with its type) of every table, in a fixed order.
std::uint64_t Fingerprint(sqlite3* connection) {
    std::uint64_t hash = 1469598103934665603ULL;
    // Each byte is mixed into the running value before the multiplication, so the order of the
    // bytes counts, not only their values. The unsigned product wraps around at 64 bits, which is
    // well defined and intended.
    const auto mix = [&](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ULL;
    };
    for (const auto& table :
         Rows(connection, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        // The table's name goes in too, so the same rows under another table give another result.
        mix(table[0].data(), table[0].size());
        sqlite3_stmt* statement = nullptr;
        // Without an explicit order SQLite may return rows in any sequence, and equal data could
        // then give different results.
        const std::string sql = "SELECT * FROM \"" + table[0] + "\" ORDER BY rowid";
        sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                // Read before the value is fetched, because fetching a number as a blob converts
                // it and the type is undefined after that. Mixing the type in keeps the integer 1
                // apart from the text "1", and Null apart from an empty text, which both have no
                // bytes.
                const int type = sqlite3_column_type(statement, i);
                mix(&type, sizeof type);
                // The value is fetched before its size, since the conversion settles how many
                // bytes there are. Null comes as a null pointer with size 0, and mix then reads
                // nothing.
                const void* blob = sqlite3_column_blob(statement, i);
                mix(blob, static_cast<std::size_t>(sqlite3_column_bytes(statement, i)));
            }
        }
        sqlite3_finalize(statement);
    }
    return hash;
}

// One database at scale 1 serves the whole suite, as generating it for each test would be repeated
// work. This holds only while the tests do nothing but read; a test that writes needs a database
// of its own.
class DemoData : public ::testing::Test {
protected:
    // Ownership leaves the smart pointer here and passes to the static member, so the suite's
    // teardown must close the connection by hand.
    static void SetUpTestSuite() { connection_ = MemoryDemo(1).release(); }
    static void TearDownTestSuite() {
        sqlite3_close(connection_);
        connection_ = nullptr;
    }
    sqlite3* db() const { return connection_; }
    double N(const std::string& sql) const { return Number(connection_, sql); }

    static sqlite3* connection_;
};

sqlite3* DemoData::connection_ = nullptr;

TEST_F(DemoData, FiveCompaniesWithLogosAndLineOfBusiness) {
    // Ordered by company code, so that row i can be compared with entry i of the list of names.
    const auto rows = Rows(db(), "SELECT RAZAO_SOCIAL, RAMO_ATIVIDADE, hex(substr(LOGOTIPO, 1, 8)),"
                                 " length(LOGOTIPO) FROM \"QORDA_FIS.EMPRESA\" "
                                 "ORDER BY CODIGO_EMPRESA");
    ASSERT_EQ(rows.size(), 5u);
    const char* firms[] = {"MORVELO", "LAVRINA", "QUINTAVELA", "NODIM", "POLVARIS"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NE(rows[i][0].find(firms[i]), std::string::npos) << rows[i][0];
        EXPECT_FALSE(rows[i][1].empty());
        // The eight bytes that every PNG file begins with, as hexadecimal text.
        EXPECT_EQ(rows[i][2], "89504E470D0A1A0A") << "logo of " << firms[i] << " is not a PNG";
        EXPECT_GT(std::stoi(rows[i][3]), 100);
    }
    EXPECT_EQ(N("SELECT count(DISTINCT LOGOTIPO) FROM \"QORDA_FIS.EMPRESA\""), 5);
    EXPECT_EQ(N("SELECT count(*) FROM \"QORDA_FIS.EMPRESA\" WHERE RAMO_ATIVIDADE = 'SOAP'"), 1);
    EXPECT_EQ(N("SELECT count(*) FROM \"QORDA_VEN.PARAMETROS\""), 5);
}

TEST_F(DemoData, ProductsInLinesFamiliesAndGroups) {
    EXPECT_GE(N("SELECT count(*) FROM \"QORDA_VEN.PRODUTO\""), 300);
    // Every product's group belongs to its family, and every key resolves.
    EXPECT_EQ(N("SELECT count(*) FROM \"QORDA_VEN.V_PRODUTO\" WHERE DESCRICAO_LINHA IS NULL "
                "OR DESCRICAO_FAMILIA IS NULL OR DESCRICAO_GRUPO IS NULL"),
              0);
    EXPECT_EQ(N("SELECT count(*) FROM \"QORDA_VEN.PRODUTO\" P JOIN \"QORDA_MAT.GRUPO\" G "
                "ON G.CODIGO_GRUPO = P.CODIGO_GRUPO WHERE G.CODIGO_FAMILIA <> P.CODIGO_FAMILIA"),
              0);
    // The left join keeps a product whose classification does not exist, with Null in the joined
    // columns. An inner join would drop it, and the count would be 0 for the wrong reason.
    EXPECT_EQ(N("SELECT count(*) FROM \"QORDA_VEN.PRODUTO\" P LEFT JOIN "
                "\"QORDA_FIS.CLASSIFICACAO_FISCAL\" C USING (ID_CLASSIFICACAO_FISCAL) "
                "WHERE C.CODIGO_NCM IS NULL"),
              0);
    // These two ask that the exceptions do occur, so that code reading the demo meets a product
    // without a brand and one with ATIVO 'B'.
    EXPECT_GT(N("SELECT count(*) FROM \"QORDA_VEN.PRODUTO\" WHERE CODIGO_MARCA IS NULL"), 0);
    EXPECT_GT(N("SELECT count(*) FROM \"QORDA_VEN.PRODUTO\" WHERE ATIVO = 'B'"), 0);
    EXPECT_EQ(N("SELECT count(*) FROM \"QORDA_VEN.PRODUTO\" "
                "WHERE DESCRICAO = 'PICANHA BOVINA KG'"),
              1);
}

TEST_F(DemoData, PriceTablesInEveryCombinationForEveryCompany) {
    EXPECT_GE(N("SELECT count(*) FROM \"QORDA_VEN.TABELA_PRECO\""), 10);
    // Counts distinct combinations, not tables: 5 companies by 2 values of SITUACAO by 2 of
    // CANCELADO by 3 price types make 60. Tables of other price types, such as the 'PT' one looked
    // up below, are filtered out and cannot swell the number.
    EXPECT_EQ(N("SELECT count(*) FROM (SELECT DISTINCT CODIGO_EMPRESA, SITUACAO, CANCELADO, "
                "TIPO_PRECO FROM \"QORDA_VEN.TABELA_PRECO\" WHERE TIPO_PRECO IN "
                "('UN', 'KG', 'CX'))"),
              5 * 2 * 2 * 3);
    // At least the seven tables a report takes for the first company (closed, not cancelled,
    // unit price).
    EXPECT_GE(N("SELECT count(*) FROM \"QORDA_VEN.TABELA_PRECO\" WHERE CODIGO_EMPRESA = 1 AND "
                "SITUACAO = 'F' AND CANCELADO = 0 AND TIPO_PRECO = 'UN'"),
              7);
    // Some products are priced in only one of those seven.
    EXPECT_GT(N("SELECT count(*) FROM (SELECT I.SEQUENCIAL_PRODUTO FROM \"QORDA_VEN.ITEM_PRECO\" I"
                " JOIN \"QORDA_VEN.TABELA_PRECO\" T USING (SEQUENCIAL_TABELA_PRECO) "
                "WHERE T.CODIGO_EMPRESA = 1 AND T.SITUACAO = 'F' AND T.CANCELADO = 0 AND "
                "T.TIPO_PRECO = 'UN' GROUP BY I.SEQUENCIAL_PRODUTO HAVING count(*) = 1)"),
              0);
    // The configured fiscal price list exists.
    EXPECT_EQ(N("SELECT count(*) FROM \"QORDA.CONFIG_QORDA\" C JOIN \"QORDA_VEN.TABELA_PRECO\" T "
                "ON T.SEQUENCIAL_TABELA_PRECO = C.TABELA_PAUTA WHERE T.TIPO_PRECO = 'PT' "
                "AND C.CALCULO_FATURAMENTO = 'METODO_C'"),
              1);
}

TEST_F(DemoData, InvoicesOfBothOriginsWithOneToFortyFiveItems) {
    EXPECT_GE(N("SELECT count(*) FROM \"QORDA_VEN.NOTA_SAIDA\""), 200);
    EXPECT_EQ(N("SELECT count(DISTINCT ORIGEM) FROM \"QORDA_VEN.NOTA_SAIDA\""), 2);
    // A subquery to be placed after FROM: one row per invoice, with N its number of items and LAST
    // its highest item number.
    const char* counts = "(SELECT SEQUENCIAL_NOTA_SAIDA, count(*) N, max(ITEM) LAST "
                         "FROM \"QORDA_VEN.ITEM_SAIDA_PRODUTO\" GROUP BY 1)";
    EXPECT_EQ(N(std::string("SELECT min(N) FROM ") + counts), 1);
    EXPECT_EQ(N(std::string("SELECT max(N) FROM ") + counts), 45);
    EXPECT_GT(N(std::string("SELECT count(*) FROM ") + counts + " WHERE N > 40"), 0);
    EXPECT_GT(N(std::string("SELECT count(*) FROM ") + counts + " WHERE N BETWEEN 21 AND 40"), 0);
    // Items must run from 1 without gaps. Items 1, 2 and 4 would give N = 3 but LAST = 4, and the
    // invoice would be counted.
    EXPECT_EQ(N(std::string("SELECT count(*) FROM ") + counts + " WHERE N <> LAST"), 0);
    // An invoice without items has no row in the subquery above, so the minimum of 1 would not
    // reveal it and it is looked for separately.
    EXPECT_EQ(N("SELECT count(*) FROM \"QORDA_VEN.NOTA_SAIDA\" N WHERE NOT EXISTS (SELECT 1 FROM "
                "\"QORDA_VEN.ITEM_SAIDA_PRODUTO\" I WHERE I.SEQUENCIAL_NOTA_SAIDA = "
                "N.SEQUENCIAL_NOTA_SAIDA)"),
              0);
    // Every company issues long invoices (the Polvaris form breaks pages after 20 items).
    EXPECT_EQ(N(std::string("SELECT count(DISTINCT CODIGO_EMPRESA) FROM \"QORDA_VEN.NOTA_SAIDA\" "
                            "JOIN ") +
                counts + " USING (SEQUENCIAL_NOTA_SAIDA) WHERE N > 40"),
              5);
}

TEST_F(DemoData, InvoiceTotalsAddUp) {
    // Amounts are floating point, so they are compared within half a cent. For an invoice without
    // items the sum is Null and the row is not counted; the test before this one rules that case
    // out.
    EXPECT_EQ(N("SELECT count(*) FROM \"QORDA_VEN.NOTA_SAIDA\" N WHERE abs(N.TOTAL_PRODUTOS - "
                "(SELECT sum(TOTAL_ITEM) FROM \"QORDA_VEN.ITEM_SAIDA_PRODUTO\" I "
                "WHERE I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA)) > 0.005"),
              0);
    // Both discounts are percentages of the products, added together and rounded once. With
    // products of 1000, discounts of 3 and 2, freight 30, IPI 20, substitution tax 10 and the rest
    // 0, the total is 1000 - 50 + 30 + 20 + 10 = 1010. The tolerance is just over one cent.
    EXPECT_EQ(N("SELECT count(*) FROM \"QORDA_VEN.NOTA_SAIDA\" WHERE abs(VALOR_TOTAL - "
                "(TOTAL_PRODUTOS - round(TOTAL_PRODUTOS * (DESCONTO_PROMOCIONAL + "
                "DESCONTO_CONCEDIDO) / 100.0, 2) - VALOR_DESCONTO_SUFRAMA + FRETE + "
                "DESPESAS_ACESSORIAS + VALOR_TOTAL_IPI + IMPOSTO_ICMS_SUBSTITUICAO)) > 0.011"),
              0);
}

TEST_F(DemoData, CustomersCarriersLoadsAndObservations) {
    for (const char* type : {"J", "F", "E"})
        EXPECT_GT(N(std::string("SELECT count(*) FROM \"QORDA_VEN.NOTA_SAIDA\" N JOIN "
                                "\"QORDA_FIN.CLIENTE\" C USING (CODIGO_CLIENTE) "
                                "WHERE C.TIPO_PESSOA = '") +
                    type + "'"),
                  0)
            << type;
    // Left open at the issue date so that both sides can be asked: an invoice issued while the
    // customer's registration was valid, and one issued after it ran out.
    const char* suframa = "SELECT count(*) FROM \"QORDA_VEN.NOTA_SAIDA\" N JOIN "
                          "\"QORDA_FIN.CLIENTE\" C USING (CODIGO_CLIENTE) "
                          "WHERE C.SUFRAMA IS NOT NULL AND N.DATA_EMISSAO ";
    EXPECT_GT(N(std::string(suframa) + "<= C.DATA_VALIDADE_SUFRAMA"), 0);
    EXPECT_GT(N(std::string(suframa) + "> C.DATA_VALIDADE_SUFRAMA"), 0);
    // Loads have drivers of their own company; invoices from orders have a load and an order.
    EXPECT_EQ(N("SELECT count(*) FROM \"QORDA_VEN.ROMANEIO\" R LEFT JOIN \"QORDA_RH.FUNCIONARIO\""
                " F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA AND F.CODIGO_EMPRESA = "
                "R.CODIGO_EMPRESA AND F.CARGO = 'MOTORISTA' WHERE F.NOME IS NULL"),
              0);
    // In SQLite each comparison gives 0 or 1, so <> finds the rows where the two disagree. An
    // invoice of origin 'A' with a load but no order gives 1 <> 0 and is counted.
    EXPECT_EQ(N("SELECT count(*) FROM \"QORDA_VEN.NOTA_SAIDA\" WHERE (ORIGEM = 'A') <> "
                "(SEQUENCIAL_ROMANEIO IS NOT NULL AND SEQUENCIAL_PEDIDO IS NOT NULL)"),
              0);
    EXPECT_GT(N("SELECT count(*) FROM \"QORDA_VEN.ROMANEIO\" WHERE DISTRIBUIR = 'C'"), 0);
    EXPECT_GT(N("SELECT count(*) FROM \"QORDA_VEN.NOTA_SAIDA\" WHERE CODIGO_TRANSPORTADORA IS "
                "NOT NULL"),
              0);
    EXPECT_GT(N("SELECT count(*) FROM \"QORDA_VEN.NOTA_SAIDA\" WHERE DESCONTO_PROMOCIONAL > 0"), 0);
    EXPECT_GT(N("SELECT count(*) FROM \"QORDA_VEN.NOTA_SAIDA\" WHERE DESCONTO_CONCEDIDO > 0"), 0);
    EXPECT_GT(N("SELECT count(*) FROM \"QORDA_VEN.NOTA_SAIDA\" WHERE FRETE > 0"), 0);
    EXPECT_GT(N("SELECT count(*) FROM \"QORDA_VEN.NOTA_SAIDA\" WHERE trim(ESPECIE_VOLUMES) = ''"),
              0);
    // The text must hold a carriage return followed by a line feed, so that there is an
    // observation of more than one line.
    EXPECT_GT(N("SELECT count(*) FROM \"QORDA_VEN.NOTA_SAIDA\" WHERE OBSERVACOES_CORPO LIKE "
                "'%' || char(13, 10) || '%'"),
              0);
    EXPECT_GT(N("SELECT count(*) FROM \"QORDA_VEN.NOTA_SAIDA\" WHERE length(OBSERVACOES_CORPO) > "
                "300"),
              0);
    EXPECT_GT(N("SELECT count(*) FROM \"QORDA_VEN.NOTA_SAIDA_OBSERVACAO\" WHERE "
                "length(OBSERVACAO) > 140"),
              0);
    EXPECT_GT(N("SELECT count(*) FROM \"QORDA_VEN.NOTA_SAIDA\" WHERE IMPOSTO_ICMS_SUBSTITUICAO > "
                "0"),
              0);
}

TEST_F(DemoData, EveryTaxNumberHasValidCheckDigits) {
    struct Source {
        const char* sql;
        const char* what;
    };
    // Every query returns the kind of person and the number, in that order. Tables that hold just
    // one kind supply it as a constant, so one loop can check them all.
    const Source sources[] = {
        {"SELECT 'J', CNPJ FROM \"QORDA_FIS.EMPRESA\"", "company"},
        {"SELECT TIPO_PESSOA, CGC_CPF FROM \"QORDA_FIN.CLIENTE\" WHERE TIPO_PESSOA <> 'E'",
         "customer"},
        {"SELECT TIPO_PESSOA, CGC_CPF FROM \"QORDA_FIN.AGENTE\"", "agent"},
        {"SELECT 'J', CGC FROM \"QORDA_VEN.TRANSPORTADORA\"", "carrier"},
        {"SELECT 'F', CPF FROM \"QORDA_RH.FUNCIONARIO\"", "employee"},
    };
    int checked = 0;
    for (const Source& source : sources) {
        for (const auto& row : Rows(db(), source.sql)) {
            // Everything that is not 'J' is checked as a CPF, which is why the customer query
            // leaves out type 'E'.
            const bool valid = row[0] == "J" ? ValidCnpj(row[1]) : ValidCpf(row[1]);
            EXPECT_TRUE(valid) << source.what << " " << row[0] << " " << row[1];
            ++checked;
        }
    }
    // Empty tables would pass the loop without checking anything; this makes sure that enough
    // numbers were really seen.
    EXPECT_GT(checked, 150);
    // Foreign customers have no Brazilian number.
    EXPECT_EQ(N("SELECT count(*) FROM \"QORDA_FIN.CLIENTE\" WHERE TIPO_PESSOA = 'E' AND "
                "CGC_CPF IS NOT NULL"),
              0);
}

TEST_F(DemoData, StockInSeveralWarehouses) {
    // The minimum over the companies must exceed 1, so every company with stock has at least two
    // warehouses, not merely the company with the most.
    EXPECT_GT(N("SELECT min(n) FROM (SELECT count(DISTINCT CODIGO_ALMOXARIFADO) n FROM "
                "\"QORDA_PCP.LOTE_ENTRADA\" GROUP BY CODIGO_EMPRESA)"),
              1);
    EXPECT_GT(N("SELECT count(*) FROM \"QORDA_PCP.LOTE_ENTRADA\" WHERE CANCELADO = 1"), 0);
    EXPECT_GT(N("SELECT count(*) FROM \"QORDA_PCP.LOTE_ENTRADA\" WHERE EXPEDIDO = 1"), 0);
    EXPECT_GT(N("SELECT count(DISTINCT CODIGO_ALMOXARIFADO) FROM \"QORDA_MAT.MOVIMENTO_ESTOQUE\""),
              2);
}

TEST_F(DemoData, SessionRowsAreNotHandOverRows) {
    // Asked first, because the count of 0 below would mean nothing if the table were empty.
    EXPECT_GT(N("SELECT count(*) FROM \"QORDA.QORDA_SESSION\""), 0);
    EXPECT_EQ(N("SELECT count(*) FROM \"QORDA.QORDA_SESSION\" WHERE substr(NAME, 1, 5) = "
                "'*BDE*'"),
              0);
}

TEST(DemoDataGeneration, IsDeterministicAndScales) {
    const Connection first = MemoryDemo(1);
    // Built from nothing a second time, so that equal fingerprints speak for the generator and not
    // for a shared database.
    const Connection second = MemoryDemo(1);
    EXPECT_EQ(Fingerprint(first.get()), Fingerprint(second.get()));
    const Connection doubled = MemoryDemo(2);
    // Different data must give a different fingerprint, or the equality above would prove little.
    EXPECT_NE(Fingerprint(first.get()), Fingerprint(doubled.get()));
    for (const char* table : {"\"QORDA_VEN.PRODUTO\"", "\"QORDA_VEN.NOTA_SAIDA\""}) {
        const std::string sql = std::string("SELECT count(*) FROM ") + table;
        EXPECT_EQ(Number(doubled.get(), sql), 2 * Number(first.get(), sql)) << table;
    }
}

TEST(DemoDataFile, ReplacesTheTargetOnlyWhenComplete) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path dir = folder.path().toStdString();
    // The target is a folder: the database is built, the rename fails, nothing is left behind.
    const std::filesystem::path blocked = dir / "blocked.db";
    std::filesystem::create_directory(blocked);
    // A folder with something in it cannot be replaced by a rename, so the last step is sure to
    // fail. Its content also shows afterwards that the target was left untouched.
    std::filesystem::create_directory(blocked / "content");
    EXPECT_THROW(qordadb::CreateDemoDatabase(blocked.string(), {}), rtl::Exception);
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "content"));
    // Only the blocked folder itself should be there. The iteration does not enter it, so its
    // content is not counted, and demo.db is created later.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1) << "a temporary file was left behind";
    // A folder that does not exist: the error names the path.
    const std::string missing = (dir / "nowhere" / "demo.db").string();
    // Written out with try and catch because the message is examined too, not only the type of the
    // exception.
    try {
        qordadb::CreateDemoDatabase(missing, {});
        FAIL() << "no error for " << missing;
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("nowhere"), std::string::npos) << e.what();
    }
    // A good run replaces an existing file.
    const std::filesystem::path target = dir / "demo.db";
    { std::ofstream(target) << "old"; }
    qordadb::CreateDemoDatabase(target.string(), {});
    sqlite3* raw = nullptr;
    // Opened only for reading, so the check cannot create or change the file. Had the old text
    // stayed in place, the query would fail, as it is no database.
    sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // SQLite hands out a handle to be closed even when opening fails, so it is owned before its
    // use. It is also declared after the temporary folder, and so is closed before the folder is
    // removed.
    const Connection connection(raw);
    EXPECT_EQ(Number(raw, "SELECT count(*) FROM \"QORDA_FIS.EMPRESA\""), 5);
}

} // namespace
