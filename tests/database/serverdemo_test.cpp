// The demo database on a PostgreSQL server: the same rows as the SQLite demo, the packages
// giving what the embedded ones give, and per-session selections.

#include "database/demodata.h"
#include "database/serverdemo.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/pgconnection.h"
#include "db/query.h"
#include "rtl/exceptions.h"
#include "scratchserver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows ReadAll(const std::string& database, const std::string& sql) {
    db::TQuery query(database);
    query.SQL().SetText(sql);
    query.Open();
    Rows rows;
    for (; !query.Eof(); query.Next()) {
        rows.emplace_back();
        for (int i = 0; i < query.FieldCount(); ++i) {
            const auto& field = query.Fields(i);
            rows.back().push_back(field.IsNull()                             ? "<null>"
                                  : field.DataType() == db::TFieldType::Blob ? field.AsBytes()
                                                                             : field.AsString());
        }
    }
    return rows;
}

class ServerDemo : public ::testing::Test {
protected:
    // The demo is built once for the suite, by the first test that runs (so that a failure
    // fails a test instead of skipping them all).
    static void BuildOnce(const std::string& uri) {
        if (scratch_ != nullptr)
            return;
        auto scratch = std::make_unique<peers::ScratchDatabase>(uri);
        sqlitePath_ = std::filesystem::temp_directory_path() /
                      ("qorda_serverdemo_" + std::to_string(getpid()) + ".db");
        qordadb::CreateDemoDatabase(sqlitePath_.string(), {});
        qordadb::CreateDemoServerDatabase(scratch->Uri(), {}, false);
        scratch_ = scratch.release();
    }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
        std::error_code ignored;
        std::filesystem::remove(sqlitePath_, ignored);
    }
    void SetUp() override {
        QORDA_NEED_POSTGRES(uri);
        try {
            BuildOnce(*uri);
        } catch (const std::exception& e) {
            FAIL() << "building the demo on the server: " << e.what();
        }
        server_ = Open("Demo_Server", scratch_->Uri());
        embedded_ = Open("Demo_Embedded", sqlitePath_.string());
    }
    static std::unique_ptr<db::TDatabase> Open(const std::string& name, const std::string& at) {
        auto database = std::make_unique<db::TDatabase>(name);
        database->SetParam("SERVER NAME", at);
        database->Open();
        return database;
    }
    static std::string One(const std::string& database, const std::string& sql) {
        const auto rows = ReadAll(database, sql);
        return rows.size() == 1 && rows[0].size() == 1 ? rows[0][0] : "<not one value>";
    }

    static inline peers::ScratchDatabase* scratch_ = nullptr;
    static inline std::filesystem::path sqlitePath_;
    std::unique_ptr<db::TDatabase> server_;
    std::unique_ptr<db::TDatabase> embedded_;
};

TEST_F(ServerDemo, HoldsTheSameRowsAsTheEmbeddedDemo) {
    // The hand-over and selection tables hold each session's own rows on the server.
    const auto tables =
        ReadAll("Demo_Embedded", "SELECT NAME FROM SQLITE_MASTER WHERE TYPE = 'table' AND NAME "
                                 "LIKE '%.%' AND NAME NOT IN ('QORDA.QORDA_SESSION', "
                                 "'QORDA.CLAUSULA_IN') ORDER BY NAME");
    ASSERT_GT(tables.size(), 30u);
    for (const auto& table : tables) {
        db::TQuery probe("Demo_Embedded");
        probe.SQL().SetText("SELECT * FROM \"" + table[0] + "\"");
        probe.Open();
        std::string order;
        for (int i = 1; i <= probe.FieldCount(); ++i)
            order += (i > 1 ? ", " : "") + std::to_string(i);
        const std::string sql = "SELECT * FROM " + table[0] + " ORDER BY " + order;
        EXPECT_EQ(ReadAll("Demo_Server", sql), ReadAll("Demo_Embedded", sql)) << table[0];
    }
}

TEST_F(ServerDemo, PackagesGiveWhatTheEmbeddedOnesGive) {
    const std::vector<std::string> statements = {
        "SELECT QORDA.PERMISSAO_EMPRESA(1, 'PUBLIC') FROM DUAL",
        "SELECT QORDA.PKG_ERRO.MENSAGEM_ERRO('no such table: QORDA_VEN.NADA') FROM DUAL",
        "SELECT QORDA.PKG_ERRO.MENSAGEM_ERRO('Saldo insuficiente') FROM DUAL",
        "SELECT COUNT(*), SUM(S.PESO), SUM(S.QUANTIDADE) FROM QORDA_MAT.MOVIMENTO_ESTOQUE M, "
        "TABLE(QORDA_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL(M.CODIGO_EMPRESA, 0, "
        "M.CODIGO_MATERIAL, M.DATA_MOVIMENTO)) S",
    };
    for (const auto& sql : statements)
        EXPECT_EQ(ReadAll("Demo_Server", sql), ReadAll("Demo_Embedded", sql)) << sql;
    for (const char* name : {"Demo_Server", "Demo_Embedded"}) {
        db::TQuery set(name);
        set.SQL().SetText("BEGIN QORDA.PKG_QORDA.SET_EMPRESA(:e); QORDA.SET_NLS_PARAMETERS; END;");
        set.ParamByName("e").SetAsInteger(3);
        set.ExecSQL();
        EXPECT_EQ(One(name, "SELECT QORDA.PKG_QORDA.GET_EMPRESA FROM DUAL"), "3") << name;
    }
}

TEST_F(ServerDemo, SessionsNeverSeeEachOthersSelection) {
    auto other = Open("Demo_Server_2", scratch_->Uri());
    const auto select = [](const std::string& database, std::int64_t first, std::int64_t last) {
        for (const char* sql :
             {"DELETE FROM QORDA.CLAUSULA_IN WHERE CHAVE = 1", "DELETE FROM QORDA.QORDA_SESSION"}) {
            db::TQuery clear(database);
            clear.SQL().SetText(sql);
            clear.ExecSQL();
        }
        for (auto n = first; n <= last; ++n) {
            db::TQuery insert(database);
            insert.SQL().SetText("INSERT INTO QORDA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :N)");
            insert.ParamByName("N").SetAsInteger(n);
            insert.ExecSQL();
        }
        db::TQuery row(database);
        row.SQL().SetText("INSERT INTO QORDA.QORDA_SESSION (NAME, C_VALUE, N_VALUE) VALUES "
                          "('*BDE*USER NAME', :u, 1)");
        row.ParamByName("u").SetAsString(database);
        row.ExecSQL();
    };
    select("Demo_Server", 10, 12);
    select("Demo_Server_2", 20, 21);
    const char* chosen =
        "SELECT COUNT(*) || ':' || MIN(NUMERO) || '-' || MAX(NUMERO) FROM QORDA.CLAUSULA_IN "
        "WHERE CHAVE = 1";
    EXPECT_EQ(One("Demo_Server", chosen), "3:10-12");
    EXPECT_EQ(One("Demo_Server_2", chosen), "2:20-21");
    EXPECT_EQ(One("Demo_Server", "SELECT C_VALUE FROM QORDA.QORDA_SESSION"), "Demo_Server");
    EXPECT_EQ(One("Demo_Server_2", "SELECT C_VALUE FROM QORDA.QORDA_SESSION"), "Demo_Server_2");
    // Clearing one session's selection leaves the other's.
    select("Demo_Server", 30, 30);
    EXPECT_EQ(One("Demo_Server_2", chosen), "2:20-21");
    // A session that ends takes its rows out of sight; a new one starts with none.
    other.reset();
    auto fresh = Open("Demo_Server_3", scratch_->Uri());
    EXPECT_EQ(One("Demo_Server_3", "SELECT COUNT(*) FROM QORDA.CLAUSULA_IN"), "0");
}

TEST_F(ServerDemo, AServerHoldingTheSchemasIsKeptWithoutForce) {
    try {
        qordadb::CreateDemoServerDatabase(scratch_->Uri(), {}, false);
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("--force"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find(scratch_->Name()), std::string::npos) << e.what();
    }
    EXPECT_NE(One("Demo_Server", "SELECT COUNT(*) FROM QORDA_VEN.PRODUTO"), "0");
}

TEST(ServerConnection, ADownServerOrARefusedLoginIsAClearErrorWithoutTheUri) {
    QORDA_NEED_POSTGRES(uri);
    const std::vector<std::string> bad = {
        "postgresql:///qorda?host=/nonexistent/socket&user=postgres",
        peers::WithDatabase(*uri, "no_such_database"),
    };
    for (const auto& target : bad) {
        db::TDatabase database("Bad_Server");
        database.SetParam("SERVER NAME", target);
        try {
            database.Open();
            ADD_FAILURE() << "connected";
        } catch (const db::EDatabaseError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Cannot connect to the database server"), std::string::npos)
                << message;
            EXPECT_EQ(message.find("postgresql://"), std::string::npos) << message;
        }
        EXPECT_FALSE(database.Connected());
    }
    EXPECT_TRUE(db::UriHasPassword("postgresql://u:Segredo@localhost/x"));
    EXPECT_FALSE(db::UriHasPassword(*uri));
}

} // namespace
