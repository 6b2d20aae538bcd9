// The Oracle semantics that engines differ on, run on the embedded engine and on the server: the
// same statements, the same results.

#include "db/database.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/query.h"
#include "db/script.h"
#include "db/secretmask.h"
#include "db/transaction.h"
#include "scratchserver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dbtest {
namespace {

using Params = std::vector<std::pair<std::string, rtl::Variant>>;

// Turns the target into the last part of each test's name. GoogleTest needs these suffixes to be
// unique and made of letters, digits and underscores.
std::string BackendName(const ::testing::TestParamInfo<db::Target>& info) {
    return info.param == db::Target::PostgreSQL ? "PostgreSQL" : "SQLite";
}

// Every test gets a fresh database with three products: 101 PICANHA at 59.9, 102 ALCATRA with no
// price and 103 COSTELA at 25.5. The expected counts and values below all start from these rows.
// The helpers reach the database by its name, "Backend_Base", so the text goes through TQuery in
// Oracle form, and an expectation must hold on both engines.
class Backends : public ::testing::TestWithParam<db::Target> {
protected:
    void SetUp() override {
        database_ = std::make_unique<db::TDatabase>("Backend_Base");
        // The server run gets a scratch database of its own, and its schemas must exist before the
        // first qualified table name. The embedded run creates none, because there the whole
        // dotted name is the name of the table.
        if (GetParam() == db::Target::PostgreSQL) {
            QORDA_NEED_POSTGRES(uri);
            scratch_.emplace(*uri);
            database_->SetParam("SERVER NAME", scratch_->Uri());
            database_->Open();
            for (const char* schema : {"QORDA", "QORDA_VEN", "QORDA_FIS"})
                Exec(std::string("CREATE SCHEMA ") + schema);
        } else {
            // The fixture keeps the in-memory connection and lends TDatabase only the raw handle,
            // so sqlite_ must outlive database_'s use of it.
            sqlite_ = db::OpenConnection(":memory:");
            database_->SetHandle(sqlite_.get());
        }
        // These run through Exec like the tests' own statements, so the Oracle column types and
        // the dotted names are exercised on both engines before any test body starts.
        for (const char* ddl : {
                 "CREATE TABLE QORDA_VEN.PRODUTO (CODIGO_PRODUTO NUMBER(6), DESCRICAO "
                 "VARCHAR2(60), PRECO NUMBER(12,4), CADASTRO DATE, FOTO BLOB)",
                 "INSERT INTO QORDA_VEN.PRODUTO VALUES (101, 'PICANHA', 59.9, NULL, NULL)",
                 "INSERT INTO QORDA_VEN.PRODUTO VALUES (102, 'ALCATRA', NULL, NULL, NULL)",
                 "INSERT INTO QORDA_VEN.PRODUTO VALUES (103, 'COSTELA', 25.5, NULL, NULL)",
             })
            Exec(ddl);
    }
    void TearDown() override {
        // The order matters. database_ goes first because it uses the borrowed SQLite handle or a
        // connection to the scratch database; what it depends on is dropped only after that.
        database_.reset();
        sqlite_.reset();
        scratch_.reset();
    }

    // Builds a query without running it. The text is set before the parameters, because the
    // parameters are then looked up by name.
    std::unique_ptr<db::TQuery> Query(const std::string& sql, const Params& params = {}) {
        auto q = std::make_unique<db::TQuery>("Backend_Base");
        q->SQL().SetText(sql);
        for (const auto& [name, value] : params)
            q->ParamByName(name).SetValue(value);
        return q;
    }
    // Returns the affected row count, which for a BEGIN ... END; block is the sum over its steps.
    long long Exec(const std::string& sql, const Params& params = {}) {
        auto q = Query(sql, params);
        q->ExecSQL();
        return q->RowsAffected();
    }
    // Reads the first field of every row as text. A null becomes "<null>", so a test can tell it
    // from a value that reads as empty text.
    std::vector<std::string> Column(const std::string& sql, const Params& params = {}) {
        auto q = Query(sql, params);
        q->Open();
        std::vector<std::string> values;
        for (; !q->Eof(); q->Next())
            values.push_back(q->Fields(0).IsNull() ? "<null>" : q->Fields(0).AsString());
        return values;
    }
    // Expects exactly one row. Any other number comes back as text such as "<0 rows>", so a failed
    // comparison shows the row count instead of reading past the end.
    std::string One(const std::string& sql, const Params& params = {}) {
        const auto values = Column(sql, params);
        return values.size() == 1 ? values.front() : "<" + std::to_string(values.size()) + " rows>";
    }
    // An empty result means that the statement ran. Exceptions other than EDatabaseError pass
    // through and fail the test.
    std::string ErrorOf(const std::string& sql) {
        try {
            Exec(sql);
        } catch (const db::EDatabaseError& e) {
            return e.what();
        }
        return "";
    }

    // One run fills either scratch_ or sqlite_, never both, depending on GetParam().
    std::optional<peers::ScratchDatabase> scratch_;
    db::ConnectionPtr sqlite_;
    std::unique_ptr<db::TDatabase> database_;
};

TEST_P(Backends, EmptyTextIsNullAndConcatenationSkipsNulls) {
    struct Case {
        const char* sql;
        const char* expected;
    };
    // In the first case = '' compares with null and matches no row, so MAX is null and NVL
    // supplies 'vazio'. Product 102 has no price, so its text ends after the dash: "P102-". 10 / 4
    // must give 2,5 where integer division would give 2, and numbers read as text carry a decimal
    // comma. The last case joins a derived table that has no alias, which Oracle allows.
    const Case cases[] = {
        {"SELECT NVL(MAX(DESCRICAO), 'vazio') FROM QORDA_VEN.PRODUTO WHERE DESCRICAO = ''",
         "vazio"},
        {"SELECT CASE WHEN '' IS NULL THEN 'nulo' ELSE 'texto' END FROM DUAL", "nulo"},
        {"SELECT 'a' || NULL || 'b' FROM DUAL", "ab"},
        {"SELECT NVL(NULL || NULL, 'nada') FROM DUAL", "nada"},
        {"SELECT 'P' || CODIGO_PRODUTO || '-' || PRECO FROM QORDA_VEN.PRODUTO "
         "WHERE CODIGO_PRODUTO = 102",
         "P102-"},
        {"SELECT 10 / 4 FROM DUAL", "2,5"},
        {"SELECT 7 / 7 FROM DUAL", "1"},
        {"SELECT COUNT(*) FROM DUAL", "1"},
        {"SELECT MAX(C) FROM (SELECT CODIGO_PRODUTO C FROM QORDA_VEN.PRODUTO UNION ALL "
         "SELECT 7 FROM DUAL) WHERE C > 0",
         "103"},
        {"SELECT COUNT(*) FROM (SELECT 1 X FROM DUAL), (SELECT 2 Y FROM DUAL) T", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(One(c.sql), c.expected) << c.sql;
}

TEST_P(Backends, AConcatenationChainOfAnyLengthRuns) {
    // The lengths go from the shortest chain to one of 300 operands, so a limit on nesting depth
    // or on argument count in an engine would show up here.
    for (const int operands : {2, 99, 128, 300}) {
        std::string sql = "SELECT 'x'";
        for (int i = 1; i < operands; ++i)
            sql += i % 7 == 0 ? " || NULL" : " || 'x'";
        // Every seventh operand after the first is NULL and adds nothing. With 300 operands that
        // is 299 / 7 = 42 nulls, which leaves 258 letters x.
        const auto nulls = (operands - 1) / 7;
        EXPECT_EQ(One(sql + " FROM DUAL"),
                  std::string(static_cast<std::size_t>(operands - nulls), 'x'))
            << operands;
    }
}

TEST_P(Backends, ParametersAndFieldsByNameWithoutRegardToCase) {
    // The parameters are written :Codigo and :codigo_texto but bound as CODIGO and Codigo_Texto.
    // One name is a prefix of the other, so a replacement by plain text search would break the
    // longer one.
    auto q = Query("SELECT descricao, PRECO preco_venda, 1 abc FROM QORDA_VEN.PRODUTO "
                   "WHERE CODIGO_PRODUTO = :Codigo OR DESCRICAO = :codigo_texto",
                   {{"CODIGO", rtl::Variant(std::int64_t{103})}, {"Codigo_Texto", "ALCATRA"}});
    q->Open();
    ASSERT_EQ(q->RecordCount(), 2);
    // Unquoted names are reported in upper case as Oracle does, whatever case the statement used
    // and whatever case the engine itself would return.
    EXPECT_EQ(q->Fields(0).FieldName(), "DESCRICAO");
    EXPECT_EQ(q->Fields(1).FieldName(), "PRECO_VENDA");
    EXPECT_EQ(q->Fields(2).FieldName(), "ABC");
    std::vector<std::string> seen;
    for (; !q->Eof(); q->Next())
        seen.push_back(q->FieldByName("Descricao").AsString() + "=" +
                       q->FieldByName("preco_VENDA").AsString());
    // The query has no ORDER BY, so the engines may return the rows in different orders. ALCATRA
    // has no price, and its null reads as empty text after the equals sign.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"ALCATRA=", "COSTELA=25,5"}));
    EXPECT_EQ(One("SELECT 1 \"abc\" FROM DUAL"), "1");
    // A quoted alias with lower-case letters keeps its case, unlike the unquoted abc above.
    auto quoted = Query("SELECT 1 \"abc\" FROM DUAL");
    quoted->Open();
    EXPECT_EQ(quoted->Fields(0).FieldName(), "abc");
    // A quoted upper-case alias is Oracle's plain name: ABC on both engines.
    auto upper = Query("SELECT 1 \"ABC\" FROM DUAL");
    upper->Open();
    EXPECT_EQ(upper->Fields(0).FieldName(), "ABC");
}

TEST_P(Backends, NullsComeLastAscendingAndFirstDescending) {
    // SQLite by itself treats null as the smallest value and would put it first here. The expected
    // order is Oracle's, where null sorts as the largest.
    EXPECT_EQ(Column("SELECT PRECO FROM QORDA_VEN.PRODUTO ORDER BY PRECO"),
              (std::vector<std::string>{"25,5", "59,9", "<null>"}));
    EXPECT_EQ(Column("SELECT PRECO FROM QORDA_VEN.PRODUTO ORDER BY PRECO DESC"),
              (std::vector<std::string>{"<null>", "59,9", "25,5"}));
    // The null rule must also hold when the key says ASC explicitly and a second, positional key
    // follows: 25.5 is product 103, 59.9 is 101 and the null price is 102.
    EXPECT_EQ(Column("SELECT CODIGO_PRODUTO FROM QORDA_VEN.PRODUTO ORDER BY PRECO ASC, 1 DESC"),
              (std::vector<std::string>{"103", "101", "102"}));
    // An explicit NULLS FIRST wins over the default placement.
    EXPECT_EQ(Column("SELECT PRECO FROM QORDA_VEN.PRODUTO ORDER BY PRECO NULLS FIRST"),
              (std::vector<std::string>{"<null>", "25,5", "59,9"}));
}

TEST_P(Backends, ValuesKeepTheirTypes) {
    // The seconds are set so that the exact comparison below would notice a value cut to the
    // minute.
    const rtl::TDateTime when = rtl::EncodeDateTime(2024, 3, 15, 10, 30, 5);
    Exec("UPDATE QORDA_VEN.PRODUTO SET CADASTRO = :quando, FOTO = :foto WHERE CODIGO_PRODUTO = 101",
         {{"quando", when}, {"foto", std::string("\x89PNG\0\x01", 6)}});
    auto q = Query("SELECT CADASTRO, FOTO, CODIGO_PRODUTO, PRECO, DESCRICAO FROM "
                   "QORDA_VEN.PRODUTO WHERE CODIGO_PRODUTO = 101");
    // Each field is read through the accessor for its own type, so a date or a blob that came back
    // as plain text would be noticed.
    q->Open();
    EXPECT_EQ(q->FieldByName("CADASTRO").DataType(), db::TFieldType::DateTime);
    EXPECT_EQ(q->FieldByName("CADASTRO").AsDateTime(), when);
    // The length 6 is given because the bytes contain a zero; built from the bare literal, the
    // string would end after four bytes.
    EXPECT_EQ(q->FieldByName("FOTO").AsBytes(), std::string("\x89PNG\0\x01", 6));
    EXPECT_EQ(q->FieldByName("CODIGO_PRODUTO").AsInteger(), 101);
    EXPECT_DOUBLE_EQ(q->FieldByName("PRECO").AsFloat(), 59.9);
    EXPECT_EQ(q->FieldByName("DESCRICAO").DataType(), db::TFieldType::String);
    // The format has no seconds, so 10:30:05 becomes 10:30.
    EXPECT_EQ(One("SELECT TO_CHAR(CADASTRO, 'DD/MM/YYYY HH24:MI') FROM QORDA_VEN.PRODUTO WHERE "
                  "CODIGO_PRODUTO = 101"),
              "15/03/2024 10:30");
    // Only product 101 has a date. Comparing the other two nulls with SYSDATE matches nothing, so
    // the count is 1.
    EXPECT_EQ(One("SELECT COUNT(*) FROM QORDA_VEN.PRODUTO WHERE CADASTRO < SYSDATE"), "1");
}

TEST_P(Backends, DeleteWithoutFromBlocksAndRowsAffected) {
    EXPECT_EQ(
        Exec("UPDATE QORDA_VEN.PRODUTO SET DESCRICAO = :d WHERE PRECO IS NOT NULL", {{"d", ""}}),
        2);
    // Binding empty text stores null, as the literal '' does. Products 101 and 103 had a price and
    // lost their description; 102 keeps ALCATRA.
    EXPECT_EQ(One("SELECT COUNT(*) FROM QORDA_VEN.PRODUTO WHERE DESCRICAO IS NULL"), "2");
    // The DELETE and the UPDATE touch one row each and NULL; adds nothing, so the block reports 2.
    // DELETE without FROM is Oracle's short form and must work inside a block as well.
    EXPECT_EQ(Exec("BEGIN\n  DELETE QORDA_VEN.PRODUTO WHERE CODIGO_PRODUTO = 101;\n  NULL;\n"
                   "  UPDATE QORDA_VEN.PRODUTO SET PRECO = 1 WHERE CODIGO_PRODUTO = :c;\nEND;",
                   {{"c", rtl::Variant(std::int64_t{102})}}),
              2);
    EXPECT_EQ(Column("SELECT CODIGO_PRODUTO FROM QORDA_VEN.PRODUTO ORDER BY 1"),
              (std::vector<std::string>{"102", "103"}));
    // A failing step undoes the whole block.
    EXPECT_THROW(Exec("BEGIN DELETE QORDA_VEN.PRODUTO; INSERT INTO QORDA_VEN.NADA VALUES (1); "
                      "END;"),
                 db::EDatabaseError);
    // The block's DELETE comes before the refused INSERT, so the count is 2 again only if that
    // DELETE was undone.
    EXPECT_EQ(One("SELECT COUNT(*) FROM QORDA_VEN.PRODUTO"), "2");
    EXPECT_EQ(Exec("DELETE QORDA_VEN.PRODUTO"), 2);
}

TEST_P(Backends, AnErrorNamesTheStatementAndNeverAPassword) {
    const auto error = ErrorOf("SELECT NADA FROM QORDA_VEN.PRODUTO");
    EXPECT_NE(error.find("Statement: SELECT NADA FROM QORDA_VEN.PRODUTO"), std::string::npos)
        << error;
    // The provider supplies the password that SET ROLE is checked against. The statements below
    // carry a different one and must fail, each with a message that would normally quote the
    // statement.
    db::SetRolePasswordProvider([](std::string_view) { return std::string("Certa#1"); });
    // The password appears unquoted inside a block, quoted in a plain SET ROLE, and after a SELECT
    // where the clause does not belong, so masking cannot depend on the statement being a valid
    // SET ROLE.
    for (const char* statement : {"BEGIN SET ROLE QORDA_USER IDENTIFIED BY Segredo-Azul99; END;",
                                  "SET ROLE QORDA_USER IDENTIFIED BY \"Segredo-Azul99\"",
                                  "SELECT 1 FROM DUAL IDENTIFIED BY Segredo-Azul99"}) {
        const auto message = ErrorOf(statement);
        // Without this check a statement that raised nothing would pass the two searches below
        // with an empty message.
        EXPECT_FALSE(message.empty()) << statement;
        // The two halves are searched for separately, because masking that stopped at the hyphen
        // would still show the second one.
        EXPECT_EQ(message.find("Segredo"), std::string::npos) << message;
        EXPECT_EQ(message.find("Azul99"), std::string::npos) << message;
    }
    EXPECT_NO_THROW(Exec("SET ROLE QORDA_USER IDENTIFIED BY \"Certa#1\""));
    // The provider is set through a free function and not on this database, so it is cleared
    // before the next test runs.
    db::SetRolePasswordProvider({});
}

TEST_P(Backends, RoundsTheDecimalNotItsBinaryNeighbour) {
    // The nearest double to 2.675 lies slightly below it, so rounding the binary value would give
    // 2,67. The same holds for 1.005.
    EXPECT_EQ(One("SELECT ROUND(2.675, 2) FROM DUAL"), "2,68");
    EXPECT_EQ(One("SELECT ROUND(1.005, 2) FROM DUAL"), "1,01");
    // Halves round away from zero, so -2.5 becomes -3 and not -2.
    EXPECT_EQ(One("SELECT ROUND(-2.5) FROM DUAL"), "-3");
    // A value bound as a double must round like the literal, although its decimal digits were
    // never part of the statement.
    EXPECT_EQ(One("SELECT ROUND(:v, 2) FROM DUAL", {{"v", 2.675}}), "2,68");
}

TEST_P(Backends, ATransactionKeepsOnlyWhatItCommits) {
    {
        db::Transaction transaction(*database_);
        Exec("DELETE FROM QORDA_VEN.PRODUTO WHERE CODIGO_PRODUTO = 101");
        // Left without Commit, as when a step fails half-way: nothing of it stays.
    }
    EXPECT_EQ(One("SELECT COUNT(*) FROM QORDA_VEN.PRODUTO"), "3");
    {
        // The same DELETE again, this time committed, so the two blocks differ only in the call to
        // Commit.
        db::Transaction transaction(*database_);
        Exec("DELETE FROM QORDA_VEN.PRODUTO WHERE CODIGO_PRODUTO = 101");
        transaction.Commit();
    }
    EXPECT_EQ(One("SELECT COUNT(*) FROM QORDA_VEN.PRODUTO"), "2");
    // A transaction inside another is refused by the engine, and the outer one is kept.
    db::Transaction outer(*database_);
    // The refusal comes from the constructor, so no inner object exists whose destructor could end
    // the outer transaction.
    EXPECT_THROW(db::Transaction inner(*database_), db::EDatabaseError);
    Exec("DELETE FROM QORDA_VEN.PRODUTO WHERE CODIGO_PRODUTO = 102");
    outer.Commit();
    EXPECT_EQ(One("SELECT COUNT(*) FROM QORDA_VEN.PRODUTO"), "1");
}

TEST_P(Backends, AScriptRunsAsOneUnit) {
    // Engine text as it stands: the file and the server name the schema's table differently.
    const std::string table =
        GetParam() == db::Target::SQLite ? "\"QORDA_VEN.PRODUTO\"" : "QORDA_VEN.PRODUTO";
    // ExecScript takes several statements in one string. Two inserts on top of the three products
    // make 5 rows.
    db::ExecScript(*database_, "INSERT INTO " + table +
                                   " (CODIGO_PRODUTO) VALUES (201);\n"
                                   "INSERT INTO " +
                                   table + " (CODIGO_PRODUTO) VALUES (202);");
    EXPECT_EQ(One("SELECT COUNT(*) FROM QORDA_VEN.PRODUTO"), "5");
    try {
        // The DELETE is valid and runs first; if it stayed, the last check would find 4 rows
        // instead of 5.
        db::ExecScript(*database_, "DELETE FROM " + table +
                                       " WHERE CODIGO_PRODUTO = 201;"
                                       "INSERT INTO NO_SUCH_TABLE VALUES (1);");
        ADD_FAILURE() << "a script with a refused statement ran through";
    } catch (const db::EDatabaseError& e) {
        // The engine's reason names the table: "no such table" on the file, "relation ... does
        // not exist" on the server.
        std::string reason = e.EngineMessage();
        // PostgreSQL folds unquoted names to lower case while SQLite repeats them as written, so
        // the message is lowered before the search. The cast to unsigned char is needed because
        // tolower is undefined for negative char values, which accented letters can be.
        for (char& c : reason)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(reason.find("no_such_table"), std::string::npos) << e.what();
    }
    EXPECT_EQ(One("SELECT COUNT(*) FROM QORDA_VEN.PRODUTO"), "5")
        << "a refused statement undoes the whole script";
}

// Runs each test once per engine. The names end in /SQLite or /PostgreSQL, which a test filter can
// select.
INSTANTIATE_TEST_SUITE_P(BothEngines, Backends,
                         ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),
                         BackendName);

} // namespace
} // namespace dbtest
