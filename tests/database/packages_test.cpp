// The packages, called the way the library calls them: through statements of the dialect.

#include "db/sqliteengine.h"
#include "schemadb.h"

#include "db/dberror.h"
#include "db/packages.h"
#include "rtl/datetime.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using testing_db::SchemaDatabase;

// A function without arguments is called with no parentheses, as Oracle allows, so the statement
// also checks that both engines accept that form.
constexpr const char* kGetEmpresa = "select QORDA.PKG_QORDA.Get_Empresa EMPRESA from dual";
constexpr const char* kSetEmpresa = "BEGIN QORDA.PKG_QORDA.SET_EMPRESA(:1); END;";

// TEST_P takes the suite's name from a fixture class, so a package without set-up of its own still
// needs an empty one.
class PkgQorda : public testing_db::OnBothBackends {};
class PkgErro : public testing_db::OnBothBackends {};
class PkgInconsistenciaContabil : public testing_db::OnBothBackends {};
class PermissaoEmpresa : public testing_db::OnBothBackends {};

// Two databases are open at once and hold different companies, 3 and 5. State shared between them
// would show as one value overwriting the other.
TEST_P(PkgQorda, SetEmpresaThenGetEmpresaPerConnection) {
    SchemaDatabase first("pkg_qorda_first", GetParam());
    SchemaDatabase second("pkg_qorda_second", GetParam());
    EXPECT_TRUE(first.Value(kGetEmpresa).IsNull()); // nothing set yet
    first.Exec(kSetEmpresa, {rtl::Variant(3.0)});
    second.Exec(kSetEmpresa, {rtl::Variant(5.0)});
    // The company goes in as a floating value, 3.0, and is expected back as the integer 3.
    EXPECT_EQ(first.Value(kGetEmpresa), rtl::Variant(std::int64_t{3}));
    EXPECT_EQ(second.Value(kGetEmpresa), rtl::Variant(std::int64_t{5}));
    // An empty Variant binds Null, which unsets the company: the first connection is back where it
    // started, while the second must still answer 5.
    first.Exec(kSetEmpresa, {rtl::Variant()});
    EXPECT_TRUE(first.Value(kGetEmpresa).IsNull());
    EXPECT_EQ(second.Value(kGetEmpresa), rtl::Variant(std::int64_t{5}));
}

TEST_P(PkgQorda, SetNlsParametersIsRecorded) {
    SchemaDatabase database("nls_db", GetParam());
    database.Exec("BEGIN QORDA.SET_NLS_PARAMETERS; END;");
    // The call leaves its mark in a different place on each engine. On the server it is a session
    // setting, and the second argument of current_setting, true, makes a setting that was never
    // made come back as Null instead of raising an error.
    if (database.OnServer())
        EXPECT_EQ(database
                      .Value("select current_setting('qorda.set_nls_parameters', true) from "
                             "dual")
                      .AsString(),
                  "1");
    else {
        // Reads the mark through the handle the procedure ran on, since it is kept as a value of
        // that connection.
        db::SqliteConnection file(database.Handle(), db::SqliteConnection::Hold::View);
        EXPECT_EQ(db::ConnectionValue(file, "QORDA.SET_NLS_PARAMETERS"), rtl::Variant(true));
    }
}

TEST_P(PkgErro, TranslatesKnownMessagesAndKeepsUnknownOnes) {
    SchemaDatabase database("pkg_erro_db", GetParam());
    const char* sql = "select qorda.pkg_erro.mensagem_erro(:1) mensagem from dual";
    // The table name that follows the known part of the message is carried over into the
    // Portuguese text.
    EXPECT_EQ(database.Value(sql, {rtl::Variant("no such table: QORDA_VEN.NADA")}).AsString(),
              "Tabela ou visão inexistente no banco de dados: QORDA_VEN.NADA.");
    EXPECT_EQ(database.Value(sql, {rtl::Variant("Saldo insuficiente no caixa")}).AsString(),
              "Saldo insuficiente no caixa");
    // The raw message of a real failure, as the error dialog passes it.
    database.Exec("insert into qorda.clausula_in (chave, numero) values (1, 1)");
    // Declared outside the try block so that the message outlives the exception and can be passed
    // to the function below.
    std::string raw;
    try {
        // Leaves out NUMERO, which the row before it supplied, so the insert has to fail on that
        // column; the expected texts below name it.
        database.Exec("insert into qorda.clausula_in (chave) values (2)");
    } catch (const db::EDatabaseError& e) {
        raw = e.what();
    }
    // Had the insert gone through, raw would still be empty; stopping here reports that, not a
    // puzzling mismatch of translations.
    ASSERT_FALSE(raw.empty());
    // The server names the column alone, as it gives it.
    EXPECT_EQ(database.Value(sql, {rtl::Variant(raw)}).AsString(),
              database.OnServer() ? "Campo obrigatório não preenchido: numero."
                                  : "Campo obrigatório não preenchido: QORDA.CLAUSULA_IN.NUMERO.");
}

// The platform's own messages go through the same patterns as the database's, in the session's
// language: 1 Portuguese (also without a language), 2 Spanish, 3 English.
TEST_P(PkgErro, TranslatesIntoTheSessionLanguage) {
    SchemaDatabase database("pkg_erro_idioma_db", GetParam());
    const char* sql = "select qorda.pkg_erro.mensagem_erro(:1, :2) mensagem from dual";
    // The English row for "Page 9 does not exist" differs from its raw message only by the final
    // full stop. That stop proves a text was found, since an unknown message would come back
    // without it.
    const struct {
        const char* raw;
        int language;
        const char* expected;
    } cases[] = {
        {"Page 9 does not exist", 1, "A página 9 não existe."},
        {"Page 9 does not exist", 2, "La página 9 no existe."},
        {"Page 9 does not exist", 3, "Page 9 does not exist."},
        {"List index out of bounds (7)", 1, "Índice de lista fora dos limites (7)."},
        {"The search statement has lost its marker /*FILTRO*/", 2,
         "La sentencia de búsqueda perdió el marcador /*FILTRO*/."},
        {"no such table: QORDA_VEN.NADA", 3,
         "Table or view not found in the database: QORDA_VEN.NADA."},
        // A language without texts of its own shows the Portuguese ones.
        {"Page 9 does not exist", 7, "A página 9 não existe."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(database.Value(sql, {rtl::Variant(c.raw), rtl::Variant(c.language)}).AsString(),
                  c.expected)
            << c.raw << " / " << c.language;
    }
    EXPECT_EQ(database
                  .Value("select qorda.pkg_erro.mensagem_erro(:1) mensagem from dual",
                         {rtl::Variant("Page 9 does not exist")})
                  .AsString(),
              "A página 9 não existe.");
    // Every pattern has its text in the other two languages.
    EXPECT_EQ(database
                  .Value("select count(*) from qorda.mensagem_erro m where (select count(*) "
                         "from qorda.mensagem_erro_idioma t where t.sequencia = m.sequencia "
                         "and t.idioma in (2, 3)) <> 2")
                  .AsInteger(),
              0);
}

// Follows log rows through the package: log adds them, record copies the pending ones to the
// inconsistency table, and clear empties that table. The counts after each step show that a row is
// recorded once and does not return after clearing.
TEST_P(PkgInconsistenciaContabil, RecordsPendingErrorsOnceAndClears) {
    SchemaDatabase database("inconsistencia_db", GetParam());
    // Arguments are bound by the number in the placeholder, not by where it stands in the
    // statement: :3, the date, comes before :2, the description. Keep the numbers when moving
    // columns.
    const auto log = [&](int sequential, const char* description) {
        database.Exec("insert into qorda_fis.log_contabilizacao (sequencial_log, codigo_empresa, "
                      "data, chave, especie, documento, descricao_erro) "
                      "values (:1, 1, :3, 'NF-1', 'NFS', '1', :2)",
                      {rtl::Variant(sequential), rtl::Variant(description),
                       rtl::Variant(rtl::EncodeDate(2023, 3, 15))});
    };
    const char* count = "select count(*) from qorda_fis.inconsistencia_contabilizacao";
    // Adjacent literals are joined with nothing between them, so the leading blanks are what keep
    // BEGIN apart from the package name.
    const char* record = "BEGIN"
                         "  QORDA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"
                         "END;";
    const char* clear = "BEGIN"
                        "  QORDA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                        "  DELETE QORDA_FIS.INCONSISTENCIA_CONTABILIZACAO;"
                        "END;";
    log(1, "CTB_ONLINE: CONTA INEXISTENTE");
    log(2, "CTB_ONLINE: PERIODO ENCERRADO");
    database.Exec(record);
    EXPECT_EQ(database.Value(count).AsInteger(), 2);
    // A second run over the same two log rows must leave 2 records, not 4.
    database.Exec(record); // nothing new to record
    EXPECT_EQ(database.Value(count).AsInteger(), 2);
    database.Exec(clear);
    EXPECT_EQ(database.Value(count).AsInteger(), 0);
    // A new log row after clearing gives 1 record. A count of 3 would mean that rows 1 and 2 had
    // become pending again.
    log(3, "CTB_ONLINE: HISTORICO INVALIDO");
    database.Exec(record);
    EXPECT_EQ(database.Value(count).AsInteger(), 1);
    EXPECT_EQ(database
                  .Value("select descricao_erro from "
                         "qorda_fis.inconsistencia_contabilizacao")
                  .AsString(),
              "CTB_ONLINE: HISTORICO INVALIDO");
}

// Opens a fresh database for each test and fills it with five stock moves of company 1 and
// material 7. Type E adds to the balance and S takes from it, and Balance reads the result through
// the package's table function.
class StockBalance : public testing_db::OnBothBackends {
protected:
    void SetUp() override {
        OnBothBackends::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it has to be
        // checked here before a database is opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        database_.emplace("stock_db", GetParam());
        // The balance is taken at SYSDATE: the library's clock on the embedded engine, the
        // server's own there. The moves are dated from the day that clock gives.
        if (!OnServer())
            rtl::SetClock([] { return rtl::EncodeDateTime(2024, 6, 10, 15, 30, 0); });
        // Must come after the clock is set: on the embedded engine this gives 10 June 2024, the
        // day SYSDATE will show.
        const rtl::TDateTime today = rtl::Date();
        // The day is an offset around today, which is day 10: day 1 is nine days ago and day 11 is
        // tomorrow. The same numbers therefore work with the fixed clock and with the server's.
        const auto move = [&](int warehouse, int day, const char* type, double weight,
                              int quantity) {
            database_->Exec("insert into qorda_mat.movimento_estoque (codigo_empresa, "
                            "codigo_almoxarifado, codigo_material, data_movimento, "
                            "tipo_movimento, peso, quantidade) values (1, :1, 7, :2, :3, :4, :5)",
                            {rtl::Variant(warehouse),
                             rtl::Variant(rtl::TDateTime(today.value + (day - 10))),
                             rtl::Variant(type), rtl::Variant(weight), rtl::Variant(quantity)});
        };
        move(101, 1, "E", 100.5, 10);
        move(102, 2, "E", 50.0, 5);
        move(101, 3, "S", 30.25, 3);
        move(101, 10, "E", 1.0, 1);    // later in the same day as the clock: counts
        move(101, 11, "E", 999.0, 99); // tomorrow: does not count
    }
    // Replaces the fixed clock with an empty function so that later tests in the same process do
    // not run in June 2024. Googletest calls this even when SetUp skipped the test.
    void TearDown() override { rtl::SetClock({}); }

    // Takes the balance as of today's midnight date, through named parameters. The query finds its
    // connection by the database's name, so database_ must be open.
    std::pair<double, double> Balance(double company, double warehouse, double material) {
        db::TQuery query(database_->Name());
        query.SQL().Add("select PESO, QUANTIDADE");
        query.SQL().Add("  from TABLE(QORDA_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL(");
        query.SQL().Add("       :empresa, :almoxarifado, :material, trunc(sysdate)))");
        query.ParamByName("empresa").SetAsFloat(company);
        query.ParamByName("almoxarifado").SetAsFloat(warehouse);
        query.ParamByName("material").SetAsFloat(material);
        query.Open();
        // The function gives one row even when no move matches, which the zero cases rely on. This
        // check does not stop the test, so the fields are read whatever the count.
        EXPECT_EQ(query.RecordCount(), 1);
        return {query.FieldByName("PESO").AsFloat(), query.FieldByName("QUANTIDADE").AsFloat()};
    }

    // Optional so that the database is opened in SetUp, after the skip check, and not when the
    // fixture is constructed.
    std::optional<SchemaDatabase> database_;
};

// Warehouse 0 stands for all of them: 71.25 from 101 plus 50 from 102 gives 121.25, and 8 plus 5
// pieces gives 13.
TEST_P(StockBalance, WarehouseZeroSumsEveryWarehouse) {
    const auto [weight, quantity] = Balance(1, 0, 7);
    EXPECT_DOUBLE_EQ(weight, 121.25);
    EXPECT_DOUBLE_EQ(quantity, 13);
}

// For warehouse 101 the weight is 100.5 - 30.25 + 1 = 71.25 and the quantity 10 - 3 + 1 = 8.
// Counting tomorrow's move would add 999 and 99.
TEST_P(StockBalance, OneWarehouse) {
    const auto [weight, quantity] = Balance(1, 101, 7);
    EXPECT_DOUBLE_EQ(weight, 71.25);
    EXPECT_DOUBLE_EQ(quantity, 8);
    EXPECT_DOUBLE_EQ(Balance(1, 102, 7).first, 50.0);
}

// One query misses on the company, the other on the material.
TEST_P(StockBalance, NothingMovedGivesZero) {
    EXPECT_EQ(Balance(2, 0, 7), std::make_pair(0.0, 0.0));
    EXPECT_EQ(Balance(1, 0, 8), std::make_pair(0.0, 0.0));
}

// The session's user is vendedor. While the permission table is empty each company asked for is
// granted; once it has rows, a company needs one for PUBLIC or for the user.
TEST_P(PermissaoEmpresa, GrantsFromThePermissionTable) {
    SchemaDatabase database("permissao_db", GetParam(), "vendedor");
    const char* sql = "select QORDA.PERMISSAO_EMPRESA(:1) from dual";
    // No rows: no restriction.
    EXPECT_EQ(database.Value(sql, {rtl::Variant(2.0)}).AsInteger(), 1);
    database.Exec("insert into qorda.usuario_empresa (usuario, codigo_empresa) "
                  "values ('PUBLIC', 1), ('vendedor', 3), ('GERENTE', 2)");
    EXPECT_EQ(database.Value(sql, {rtl::Variant(1.0)}).AsInteger(), 1);
    // The same question gave 1 before the rows were inserted. Now only GERENTE holds company 2, so
    // vendedor is refused.
    EXPECT_EQ(database.Value(sql, {rtl::Variant(2.0)}).AsInteger(), 0);
    EXPECT_EQ(database.Value(sql, {rtl::Variant(3.0)}).AsInteger(), 1);
    // The user named explicitly.
    EXPECT_EQ(database.Value("select QORDA.PERMISSAO_EMPRESA(2, 'gerente') from dual").AsInteger(),
              1);
}

// A TEST_P suite runs no test until it is instantiated, so a new fixture needs its own line here.
QORDA_SCHEMA_ON_BOTH_BACKENDS(PkgQorda);
QORDA_SCHEMA_ON_BOTH_BACKENDS(PkgErro);
QORDA_SCHEMA_ON_BOTH_BACKENDS(PkgInconsistenciaContabil);
QORDA_SCHEMA_ON_BOTH_BACKENDS(PermissaoEmpresa);
QORDA_SCHEMA_ON_BOTH_BACKENDS(StockBalance);

} // namespace
