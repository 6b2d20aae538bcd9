// TDatabase: the registry by name, foreign handles, own connections from the parameter list.

#include "testobjects.h"

#include "db/dberror.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace dbtest {
namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() : path_(fs::temp_directory_path() / ("qorda_db_" + std::to_string(getpid()))) {
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

TEST(Databases, RegistryFindsANameWithoutRegardToCase) {
    EXPECT_EQ(db::Session::FindDatabase("Base_Teste"), nullptr);
    {
        db::TDatabase database("Base_Teste");
        EXPECT_EQ(db::Session::FindDatabase("base_teste"), &database);
        EXPECT_EQ(db::Session::FindDatabase("BASE_TESTE"), &database);
    }
    EXPECT_EQ(db::Session::FindDatabase("Base_Teste"), nullptr);
}

TEST(Databases, AForeignHandleIsReleasedNotClosed) {
    auto connection = db::OpenConnection(":memory:");
    sqlite3_exec(connection.get(), "CREATE TABLE T (A); INSERT INTO T VALUES (1)", nullptr, nullptr,
                 nullptr);
    db::TDatabase database("Base_Externa");
    database.SetHandle(connection.get());
    EXPECT_TRUE(database.Connected());
    EXPECT_FALSE(database.OwnsHandle());
    db::TQuery q("base_externa");
    q.SQL().SetText("SELECT A FROM T");
    q.Open();
    EXPECT_EQ(database.DataSetCount(), 1);
    database.Close();
    EXPECT_FALSE(q.Active()); // closed with its database
    EXPECT_FALSE(database.Connected());
    // The handle still works.
    EXPECT_EQ(sqlite3_exec(connection.get(), "INSERT INTO T VALUES (2)", nullptr, nullptr, nullptr),
              SQLITE_OK);
}

TEST(Databases, OpensItsOwnConnectionFromParamsAndRunsAfterConnect) {
    TempDir dir;
    const auto path = dir.File("base.db");
    {
        auto created = db::OpenConnection(path, true);
        sqlite3_exec(created.get(), "CREATE TABLE \"QORDA.CONFIG_QORDA\" (TABELA_PAUTA)", nullptr,
                     nullptr, nullptr);
    }
    db::TDatabase database("Base_Propria");
    database.SetParam("SERVER NAME", path);
    database.SetParam("USER NAME", "operador");
    std::vector<std::string> events;
    database.AfterConnect = [&](db::TDatabase& d) {
        db::TQuery q("Base_Propria");
        q.SQL().SetText("INSERT INTO QORDA.CONFIG_QORDA VALUES (9)");
        q.ExecSQL();
        events.push_back(d.DatabaseName());
    };
    db::TQuery q("Base_Propria");
    q.SQL().SetText("SELECT TABELA_PAUTA, USER FROM QORDA.CONFIG_QORDA");
    q.Open(); // connects on demand
    EXPECT_EQ(events, std::vector<std::string>{"Base_Propria"});
    EXPECT_TRUE(database.OwnsHandle());
    EXPECT_EQ(q.Fields(0).AsInteger(), 9);
    EXPECT_EQ(q.Fields(1).AsString(), "OPERADOR");
    EXPECT_THROW(database.SetParam("SERVER NAME", "/outro"), db::EDatabaseError);
    database.Close();
    EXPECT_FALSE(q.Active());
    database.SetParam("SERVER NAME", path); // allowed again
}

TEST(Databases, AFailingAfterConnectLeavesTheDatabaseClosed) {
    TempDir dir;
    const auto path = dir.File("falha.db");
    db::OpenConnection(path, true);
    db::TDatabase database("Base_Falha");
    database.SetParam("SERVER NAME", path);
    database.AfterConnect = [](db::TDatabase&) { throw db::EDatabaseError("recusado", ""); };
    EXPECT_THROW(database.Open(), db::EDatabaseError);
    EXPECT_FALSE(database.Connected());
}

TEST(Databases, MissingOrCorruptFilesNameThePath) {
    TempDir dir;
    const auto missing = dir.File("nao_existe.db");
    const auto corrupt = dir.File("corrompido.db");
    std::ofstream(corrupt) << std::string(4096, 'x');
    for (const auto& path : {missing, corrupt}) {
        try {
            db::OpenConnection(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const db::EDatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(fs::exists(missing)); // not created by the attempt
}

TEST(Databases, AQueryOnAnUnknownDatabaseRaises) {
    db::TQuery q("Nenhuma_Base");
    q.SQL().SetText("SELECT 1 FROM DUAL");
    EXPECT_THROW(q.Open(), db::EDatabaseError);
}

TEST(Databases, ObjectsRegisteredAfterBindingAreInstalledOnUse) {
    auto connection = db::OpenConnection(":memory:");
    db::TDatabase database("Base_Tardia");
    database.SetHandle(connection.get());
    db::AddServerFunction("QORDA.PKG_TARDIO.VALOR", 0,
                          [](sqlite3*, db::Args) { return rtl::Variant(77); });
    db::TQuery q("Base_Tardia");
    q.SQL().SetText("SELECT QORDA.PKG_TARDIO.VALOR FROM DUAL");
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), 77);
}

} // namespace
} // namespace dbtest
