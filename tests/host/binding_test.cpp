// The real plug-in loaded as a host loads it: dlopen, DBSync, LibExit, dlclose.

#include "fixture.h"

#include "app/application.h"
#include "app/language.h"
#include "db/database.h"
#include "db/dialect.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using DBSyncFn = void (*)(void*, void*, void*);
using LibExitFn = void (*)();

class Plugin {
public:
    Plugin() : handle_(dlopen(QORDA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL)) {
        if (handle_ == nullptr) {
            throw std::runtime_error(dlerror());
        }
        dbSync_ = reinterpret_cast<DBSyncFn>(dlsym(handle_, "DBSync"));
        libExit_ = reinterpret_cast<LibExitFn>(dlsym(handle_, "LibExit"));
    }
    ~Plugin() {
        if (!exited_) {
            libExit_();
        }
        dlclose(handle_);
    }
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    void DBSync(sqlite3* connection) { dbSync_(nullptr, connection, nullptr); }
    void LibExit() {
        libExit_();
        exited_ = true;
    }
    bool Exports(const char* name) const { return dlsym(handle_, name) != nullptr; }

private:
    void* handle_;
    DBSyncFn dbSync_ = nullptr;
    LibExitFn libExit_ = nullptr;
    bool exited_ = false;
};

db::TDatabase& LibraryDatabase() {
    auto* database = db::Session::FindDatabase("data_base");
    if (database == nullptr) {
        throw std::runtime_error("the library's database is not registered");
    }
    return *database;
}

int ActiveLanguage() {
    auto* dispatcher = app::TsiLangDispatcher::Main();
    return dispatcher == nullptr ? -1 : dispatcher->ActiveLanguage();
}

class BindingTest : public ::testing::Test {
protected:
    void SetUp() override { app::Application().EnsureWindow(); }
    hosttest::FixtureDatabase fixture_;
};

TEST_F(BindingTest, OnlyTheEntryPointsAreExported) {
    Plugin plugin;
    EXPECT_TRUE(plugin.Exports("DBSync"));
    EXPECT_TRUE(plugin.Exports("LibExit"));
    EXPECT_FALSE(plugin.Exports("LerParametrosSessao"));
    EXPECT_FALSE(plugin.Exports("DataModule_Library"));
}

TEST_F(BindingTest, DBSyncStoresTheSessionRowsAndSetsTheLanguage) {
    Plugin plugin;
    fixture_.AddSessionRow("*BDE*USER NAME", "VENDAS", 1);
    fixture_.AddSessionRow("*BDE*LANGUAGE", "3", 2);
    plugin.DBSync(fixture_.Handle());

    auto& database = LibraryDatabase();
    EXPECT_EQ(database.Handle(), fixture_.Handle());
    EXPECT_EQ(database.Params().Text(), "USER NAME=VENDAS\nLANGUAGE=3\n");
    EXPECT_EQ(ActiveLanguage(), 3);
    EXPECT_EQ(fixture_.Scalar("SELECT count(*) FROM \"QORDA.QORDA_SESSION\""), "0");

    // No new rows: an empty list and the first language.
    plugin.DBSync(fixture_.Handle());
    EXPECT_EQ(LibraryDatabase().Params().Count(), 0);
    EXPECT_EQ(ActiveLanguage(), 1);
}

TEST_F(BindingTest, ANonNumericLanguageFallsBackToTheFirst) {
    Plugin plugin;
    fixture_.AddSessionRow("*BDE*LANGUAGE", "ingles", 1);
    plugin.DBSync(fixture_.Handle());
    EXPECT_EQ(ActiveLanguage(), 1);
}

TEST_F(BindingTest, AFailureReadingTheSessionKeepsThePreviousState) {
    Plugin plugin;
    fixture_.AddSessionRow("*BDE*LANGUAGE", "2", 1);
    plugin.DBSync(fixture_.Handle());
    ASSERT_EQ(ActiveLanguage(), 2);

    fixture_.Exec("DROP TABLE \"QORDA.QORDA_SESSION\"");
    EXPECT_ANY_THROW(plugin.DBSync(fixture_.Handle()));
    EXPECT_EQ(LibraryDatabase().Handle(), fixture_.Handle());
    EXPECT_EQ(LibraryDatabase().Params().Text(), "LANGUAGE=2\n");
    EXPECT_EQ(ActiveLanguage(), 2);
}

TEST_F(BindingTest, TheHostConnectionSurvivesTheLibrary) {
    {
        Plugin plugin;
        plugin.DBSync(fixture_.Handle());
        plugin.LibExit();
        EXPECT_EQ(db::Session::FindDatabase("Data_Base"), nullptr);
    }
    EXPECT_EQ(fixture_.Scalar("SELECT RAZAO_SOCIAL FROM \"QORDA_FIS.EMPRESA\" WHERE "
                              "CODIGO_EMPRESA = 3"),
              "Distribuidora Lavrina S.A.");
}

TEST_F(BindingTest, ANullHandleReadsTheSessionThroughTheLibrarysOwnConnection) {
    setenv("QORDA_SERVER_NAME", fixture_.Path().c_str(), 1);
    setenv("QORDA_ROLE_PASSWORD", "papel-de-teste", 1);
    db::SetRolePasswordProvider([](std::string_view role) -> std::optional<std::string> {
        if (role == "QORDA_USER") {
            return "papel-de-teste";
        }
        return std::nullopt;
    });
    {
        Plugin plugin;
        fixture_.AddSessionRow("*BDE*SERVER NAME", fixture_.Path().string(), 1);
        fixture_.AddSessionRow("*BDE*DEFAULT COMPANY", "3", 2);
        plugin.DBSync(nullptr);

        auto& database = LibraryDatabase();
        EXPECT_FALSE(database.Connected()); // closed again before the new list was stored
        EXPECT_EQ(database.Params().Values("DEFAULT COMPANY"), "3");
        EXPECT_EQ(fixture_.Scalar("SELECT count(*) FROM \"QORDA.QORDA_SESSION\""), "0");

        // The next query reopens it with the stored list; the after-connect handler sets the
        // session company from DEFAULT COMPANY.
        database.Open();
        EXPECT_TRUE(database.OwnsHandle());
    }
    db::SetRolePasswordProvider({});
    unsetenv("QORDA_SERVER_NAME");
    unsetenv("QORDA_ROLE_PASSWORD");
}

} // namespace
