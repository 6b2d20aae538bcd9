// The real plug-in loaded as a host loads it: dlopen, DBSync, LibExit, dlclose.

#include "enginefixture.h"

#include "app/application.h"
#include "app/language.h"
#include "db/database.h"
#include "db/dialect.h"
#include "db/pgconnection.h"
#include "rtl/export.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using DBSyncFn = QordaDBSyncFn;
using LibExitFn = void (*)();

// Loads the plug-in's shared library, drives it through its two entry points and checks what it
// leaves behind in the process: the registered database, its parameter list and the active
// language. Plugin owns the library handle, and its destructor calls LibExit, unless the test
// already has, before unloading. Tests write session rows through the fixture, call DBSync, then
// look at that state or query the fixture again. The tests are instantiated for both SQLite and
// PostgreSQL.
class Plugin {
public:
    // RTLD_NOW resolves undefined symbols at load time, so a missing function fails here with
    // dlerror's text and not in the middle of a test. RTLD_LOCAL keeps the plug-in's symbols from
    // being used to resolve libraries loaded later.
    Plugin() : handle_(dlopen(QORDA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL)) {
        if (handle_ == nullptr) {
            throw std::runtime_error(dlerror());
        }
        dbSync_ = reinterpret_cast<DBSyncFn>(dlsym(handle_, "DBSync"));
        libExit_ = reinterpret_cast<LibExitFn>(dlsym(handle_, "LibExit"));
    }
    ~Plugin() {
        // Has to come before dlclose, which may unmap the code that libExit_ points to.
        if (!exited_) {
            libExit_();
        }
        dlclose(handle_);
    }
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // A null connection stays null: the library then opens one of its own.
    void DBSync(void* connection) {
        // The engine tag is worked out from the pointer, so tests can pass either engine's
        // connection as a plain void*. The handle lives in this frame and is valid only until the
        // call returns.
        const QordaDbHandle handle = qorda_db_handle(
            db::IsServerConnection(connection) ? QORDA_DB_POSTGRESQL : QORDA_DB_SQLITE, connection);
        dbSync_(nullptr, connection != nullptr ? &handle : nullptr, nullptr);
    }
    void LibExit() {
        libExit_();
        // Keeps the destructor from calling LibExit a second time.
        exited_ = true;
    }
    // dlsym on a handle also searches the libraries it depends on, so a false result covers those
    // as well.
    bool Exports(const char* name) const { return dlsym(handle_, name) != nullptr; }

private:
    void* handle_;
    DBSyncFn dbSync_ = nullptr;
    LibExitFn libExit_ = nullptr;
    bool exited_ = false;
};

// Throws when the name is not registered, so a test fails with a message instead of a null
// dereference. Look the database up again after each load of the plug-in; LibExit removes the
// registration.
db::TDatabase& LibraryDatabase() {
    auto* database = db::Session::FindDatabase("data_base");
    if (database == nullptr) {
        throw std::runtime_error("the library's database is not registered");
    }
    return *database;
}

// The connection the library's database is bound to, on either engine.
void* BoundConnection(const db::TDatabase& database) {
    return database.ServerHandle() != nullptr ? static_cast<void*>(database.ServerHandle())
                                              : static_cast<void*>(database.Handle());
}

// Gives -1 without a dispatcher, which matches none of the languages the tests expect.
int ActiveLanguage() {
    auto* dispatcher = app::TsiLangDispatcher::Main();
    return dispatcher == nullptr ? -1 : dispatcher->ActiveLanguage();
}

class BindingTest : public ::testing::TestWithParam<db::Target> {
protected:
    void SetUp() override {
        // Comes first because the steps below need the engine to be there.
        HOST_NEED_ENGINE(GetParam());
        app::Application().EnsureWindow();
        fixture_.OpenHostSession();
    }
    // Built before SetUp runs, so its constructor must cope with an absent server. It also
    // outlives each test's local Plugin, so the host's connection is still open when the library
    // exits.
    hosttest::EngineDatabase fixture_{GetParam()};
};

TEST_P(BindingTest, OnlyTheEntryPointsAreExported) {
    Plugin plugin;
    EXPECT_TRUE(plugin.Exports("DBSync"));
    EXPECT_TRUE(plugin.Exports("LibExit"));
    EXPECT_FALSE(plugin.Exports("LerParametrosSessao"));
    EXPECT_FALSE(plugin.Exports("DataModule_Library"));
}

TEST_P(BindingTest, DBSyncStoresTheSessionRowsAndSetsTheLanguage) {
    Plugin plugin;
    fixture_.AddSessionRow("*BDE*USER NAME", "VENDAS", 1);
    fixture_.AddSessionRow("*BDE*LANGUAGE", "3", 2);
    plugin.DBSync(fixture_.Connection());

    auto& database = LibraryDatabase();
    EXPECT_EQ(BoundConnection(database), fixture_.Connection());
    // The "*BDE*" prefix is dropped and the lines follow the order numbers 1 and 2.
    EXPECT_EQ(database.Params().Text(), "USER NAME=VENDAS\nLANGUAGE=3\n");
    EXPECT_EQ(ActiveLanguage(), 3);
    // DBSync uses the rows up, which is why the second call below finds none.
    EXPECT_EQ(fixture_.Scalar("SELECT count(*) FROM \"QORDA.QORDA_SESSION\""), "0");

    // No new rows: an empty list and the first language.
    plugin.DBSync(fixture_.Connection());
    EXPECT_EQ(LibraryDatabase().Params().Count(), 0);
    EXPECT_EQ(ActiveLanguage(), 1);
}

TEST_P(BindingTest, ANonNumericLanguageFallsBackToTheFirst) {
    Plugin plugin;
    fixture_.AddSessionRow("*BDE*LANGUAGE", "ingles", 1);
    plugin.DBSync(fixture_.Connection());
    EXPECT_EQ(ActiveLanguage(), 1);
}

TEST_P(BindingTest, AFailureReadingTheSessionKeepsThePreviousState) {
    Plugin plugin;
    fixture_.AddSessionRow("*BDE*LANGUAGE", "2", 1);
    plugin.DBSync(fixture_.Connection());
    // Language 2 differs from the fallback of 1, so the last check can tell a kept state from a
    // reset one.
    ASSERT_EQ(ActiveLanguage(), 2);

    // Renaming the table makes the session read fail while the connection itself stays usable.
    fixture_.Exec("ALTER TABLE \"QORDA.QORDA_SESSION\" RENAME TO SESSAO_ANTIGA");
    EXPECT_ANY_THROW(plugin.DBSync(fixture_.Connection()));
    EXPECT_EQ(BoundConnection(LibraryDatabase()), fixture_.Connection());
    EXPECT_EQ(LibraryDatabase().Params().Text(), "LANGUAGE=2\n");
    EXPECT_EQ(ActiveLanguage(), 2);
}

TEST_P(BindingTest, TheHostConnectionSurvivesTheLibrary) {
    {
        // The inner block unloads the library before the host's connection is queried again.
        Plugin plugin;
        plugin.DBSync(fixture_.Connection());
        plugin.LibExit();
        EXPECT_EQ(db::Session::FindDatabase("Data_Base"), nullptr);
    }
    EXPECT_EQ(fixture_.Scalar("SELECT RAZAO_SOCIAL FROM \"QORDA_FIS.EMPRESA\" WHERE "
                              "CODIGO_EMPRESA = 3"),
              "Distribuidora Lavrina S.A.");
}

TEST_P(BindingTest, ANullHandleReadsTheSessionThroughTheLibrarysOwnConnection) {
    if (fixture_.OnServer())
        GTEST_SKIP() << "the server keeps the hand-over rows per session: a connection of the "
                        "library's own cannot read the rows the host's session wrote";
    // These variables and the password provider are process-wide, so they are set before the
    // plug-in loads and undone once it has gone.
    setenv("QORDA_SERVER_NAME", fixture_.Location().c_str(), 1);
    setenv("QORDA_ROLE_PASSWORD", "papel-de-teste", 1);
    db::SetRolePasswordProvider([](std::string_view role) -> std::optional<std::string> {
        if (role == "QORDA_USER") {
            return "papel-de-teste";
        }
        return std::nullopt;
    });
    {
        Plugin plugin;
        fixture_.AddSessionRow("*BDE*SERVER NAME", fixture_.Location(), 1);
        fixture_.AddSessionRow("*BDE*DEFAULT COMPANY", "3", 2);
        plugin.DBSync(nullptr);

        auto& database = LibraryDatabase();
        EXPECT_FALSE(database.Connected()); // closed again before the new list was stored
        EXPECT_EQ(database.Params().Values("DEFAULT COMPANY"), "3");
        EXPECT_EQ(fixture_.Scalar("SELECT count(*) FROM \"QORDA.QORDA_SESSION\""), "0");

        // The next query reopens it with the stored list; the after-connect handler sets the
        // session company from DEFAULT COMPANY.
        database.Open();
        // Tells a connection the library opened itself from one borrowed from a host.
        EXPECT_TRUE(database.OwnsHandle());
    }
    db::SetRolePasswordProvider({});
    unsetenv("QORDA_SERVER_NAME");
    unsetenv("QORDA_ROLE_PASSWORD");
}

INSTANTIATE_TEST_SUITE_P(BothEngines, BindingTest,
                         ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),
                         hosttest::BackendName);

} // namespace
