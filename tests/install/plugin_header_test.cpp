// The public header against the built module: the wrapper DBSync takes is checked before the
// library touches anything, the version the module reports is the header's, and the entry points
// a C host calls for its failures answer with a status and a message.

#include "enginefixture.h"
#include "fixture.h"

#include "app/application.h"
#include "database/schema.h"
#include "db/pgconnection.h"
#include "rtl/export.h"

#include <dlfcn.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

class Module {
public:
    Module() : handle_(dlopen(QORDA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL)) {
        if (handle_ == nullptr)
            throw std::runtime_error(dlerror());
    }
    ~Module() {
        Get<QordaLibExitFn>("LibExit")();
        dlclose(handle_);
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    template <class Fn> Fn Get(const char* name) const {
        void* symbol = dlsym(handle_, name);
        if (symbol == nullptr)
            throw std::runtime_error(std::string("no export ") + name);
        return reinterpret_cast<Fn>(symbol);
    }
    // DBSync's message, or "" when it bound.
    std::string DBSyncMessage(const QordaDbHandle* handle) const {
        try {
            Get<QordaDBSyncFn>("DBSync")(nullptr, handle, nullptr);
            return "";
        } catch (const std::exception& e) {
            return e.what();
        }
    }

private:
    void* handle_;
};

class PluginHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::Application().EnsureWindow();
        fixture_.AddSessionRow("*BDE*LANGUAGE", "3", 1);
    }
    std::string SessionRows() const {
        return fixture_.Scalar("SELECT count(*) FROM \"QORDA.QORDA_SESSION\"");
    }
    hosttest::FixtureDatabase fixture_;
};

std::string VersionText(uint32_t version) {
    return std::to_string(version >> 16) + "." + std::to_string((version >> 8) & 0xFF) + "." +
           std::to_string(version & 0xFF);
}

TEST_F(PluginHeaderTest, TheModuleReportsTheHeadersVersion) {
    Module module;
    EXPECT_EQ(module.Get<QordaPluginVersionFn>("QordaPluginVersion")(), QORDA_PLUGIN_VERSION);
    EXPECT_EQ(VersionText(QORDA_PLUGIN_VERSION), QORDA_PLUGIN_VERSION_STRING);
}

// Each bad wrapper is refused with its reason, and before the hand-over rows are consumed.
TEST_F(PluginHeaderTest, AWrapperTheLibraryCannotUseIsRefusedBeforeAnythingIsRead) {
    const uint32_t newer =
        QORDA_PLUGIN_MAKE_VERSION(QORDA_PLUGIN_VERSION_MAJOR, QORDA_PLUGIN_VERSION_MINOR + 1, 0);
    QordaDbHandle fromNewerHeader = qorda_db_handle(QORDA_DB_SQLITE, fixture_.Handle());
    fromNewerHeader.version = newer;
    QordaDbHandle ofNoKind = qorda_db_handle(QORDA_DB_SQLITE, fixture_.Handle());
    ofNoKind.kind = 7;
    QordaDbHandle notAWrapper = qorda_db_handle(QORDA_DB_SQLITE, fixture_.Handle());
    notAWrapper.magic = 0;

    const struct {
        const char* what;
        const void* handle;
        std::string says;
        std::string alsoSays;
    } cases[] = {
        {"a newer header", &fromNewerHeader, VersionText(newer), QORDA_PLUGIN_VERSION_STRING},
        {"an unknown kind", &ofNoKind, "unknown connection kind 7", "1 SQLite, 2 PostgreSQL"},
        {"no wrapper", &notAWrapper, "not a QordaDbHandle", "qorda_db_handle()"},
        // An older host hands over the bare connection.
        {"a bare sqlite3*", fixture_.Handle(), "not a QordaDbHandle", "qorda_db_handle()"},
    };
    Module module;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message =
            module.DBSyncMessage(static_cast<const QordaDbHandle*>(c.handle));
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_NE(message.find(c.alsoSays), std::string::npos) << message;
        EXPECT_EQ(SessionRows(), "1");
    }
}

TEST_F(PluginHeaderTest, AWrapperFromAnOlderHeaderBinds) {
    QordaDbHandle older = qorda_db_handle(QORDA_DB_SQLITE, fixture_.Handle());
    older.version = 0;
    Module module;
    EXPECT_EQ(module.DBSyncMessage(&older), "");
    EXPECT_EQ(SessionRows(), "0"); // consumed by the binding
}

// A C host learns of a failure from the status and the message, never from an exception.
TEST_F(PluginHeaderTest, TheCHostsHelpersNeedABindingAndAPort) {
    Module module;
    const auto create = module.Get<QordaMirrorFormCreateFn>("QordaMirrorFormCreate");
    TF_Espelho_Nota_Saida* form = nullptr;
    char message[16];
    EXPECT_EQ(create(1, "/dev/null", "morvelo", &form, message, sizeof message), 1);
    EXPECT_EQ(form, nullptr);
    EXPECT_STREQ(message, "the library is "); // cut to the buffer, terminated
    char unbound[200];
    EXPECT_EQ(
        module.Get<QordaSetSessionCompanyFn>("QordaSetSessionCompany")(1, unbound, sizeof unbound),
        1);
    EXPECT_NE(std::string(unbound).find("call DBSync first"), std::string::npos) << unbound;

    const QordaDbHandle handle = qorda_db_handle(QORDA_DB_SQLITE, fixture_.Handle());
    ASSERT_EQ(module.DBSyncMessage(&handle), "");
    char reason[200];
    EXPECT_EQ(create(1, "", "morvelo", &form, reason, sizeof reason), 1);
    EXPECT_NE(std::string(reason).find("no port"), std::string::npos) << reason;
}

// A host that opened its server connection with libpq alone: the first DBSync sets the session
// up for the library's statements, and LibExit forgets it again before the host closes it.
TEST(PluginHeaderServerTest, AConnectionOpenedWithLibpqAloneIsSetUpAndForgotten) {
    QORDA_NEED_POSTGRES(uri);
    app::Application().EnsureWindow();
    hosttest::EngineDatabase server(db::Target::PostgreSQL);
    const std::unique_ptr<PGconn, void (*)(PGconn*)> own(PQconnectdb(server.Location().c_str()),
                                                         PQfinish);
    ASSERT_EQ(PQstatus(own.get()), CONNECTION_OK) << PQerrorMessage(own.get());
    const auto count = [&] {
        return peers::RunOnServer(
            own.get(), qordadb::ServerDdl("SELECT count(*) FROM \"QORDA.QORDA_SESSION\""),
            PGRES_TUPLES_OK);
    };
    peers::RunOnServer(own.get(),
                       qordadb::ServerDdl("INSERT INTO \"QORDA.QORDA_SESSION\" (NAME, C_VALUE, "
                                          "N_VALUE) VALUES ('*BDE*LANGUAGE', '3', 1)"),
                       PGRES_COMMAND_OK);
    {
        Module module;
        const QordaDbHandle handle = qorda_db_handle(QORDA_DB_POSTGRESQL, own.get());
        EXPECT_EQ(module.DBSyncMessage(&handle), "");
        EXPECT_TRUE(db::IsServerConnection(own.get()));
        EXPECT_STREQ(PQgetvalue(count().get(), 0, 0), "0"); // read through the host's session
    }
    EXPECT_FALSE(db::IsServerConnection(own.get()));
}

} // namespace
