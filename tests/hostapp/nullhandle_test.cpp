// A host that calls DBSync with a null handle, then the batch price report: the report opens the
// library's own connection with the parameter list DBSync stored, as every other query does, and
// writes its PDF. The plug-in is loaded as a host loads it.

#include "childprocess.h"

#include "db/dialect.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QApplication>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace {

using DBSyncFn = void (*)(void*, void*, void*);
using LibExitFn = void (*)();
using BatchReportFn = int (*)(const char*, const char*, const char*, char*, int);

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Statements on the file by a plain client; the first column of the last row.
std::string OnFile(const std::string& path, const std::string& sql) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> file(raw, sqlite3_close);
    std::string value;
    char* error = nullptr;
    if (sqlite3_exec(
            file.get(), sql.c_str(),
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] ? values[0] : "";
                return 0;
            },
            &value, &error) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    return value;
}

QApplication& Application() {
    static int argc = 1;
    static char name[] = "nullhandle_test";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

TEST(NullHandle, TheBatchReportReopensTheLibrarysOwnConnection) {
    Application();
    const QTemporaryDir folder;
    const std::string database = folder.filePath("demo.db").toStdString();
    const auto created = testsupport::RunProgram(QORDA_HOST_EXE, {"init-db", "--db", database});
    ASSERT_EQ(created.exitCode, 0) << created.err;
    const std::string table =
        OnFile(database, "SELECT min(NUMERO_TABELA) FROM \"QORDA_VEN.TABELA_PRECO\" WHERE "
                         "CODIGO_EMPRESA = 1 AND SITUACAO = 'F' AND CANCELADO = 0");
    ASSERT_FALSE(table.empty());
    // The host's hand-over rows, written before it binds (a plain connection of its own).
    OnFile(database, "INSERT INTO \"QORDA.QORDA_SESSION\" VALUES ('*BDE*SERVER NAME', '" +
                         database +
                         "', 1), ('*BDE*DEFAULT COMPANY', '1', 2), ('*BDE*LANGUAGE', '1', 3)");
    // The deployment settings the library's own connection starts from.
    setenv("QORDA_SERVER_NAME", database.c_str(), 1);
    setenv("QORDA_ROLE_PASSWORD", "papel-do-lote", 1);
    db::SetRolePasswordProvider([](std::string_view role) -> std::optional<std::string> {
        return role == "QORDA_USER" ? std::optional<std::string>("papel-do-lote") : std::nullopt;
    });
    const std::shared_ptr<void> restore(nullptr, [](void*) {
        db::SetRolePasswordProvider({});
        unsetenv("QORDA_SERVER_NAME");
        unsetenv("QORDA_ROLE_PASSWORD");
    });

    void* plugin = dlopen(QORDA_PLUGIN_SO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << dlerror();
    const std::string pdf = folder.filePath("ven119.pdf").toStdString();
    std::array<char, 2048> message{};
    int result = -1;
    {
        reinterpret_cast<DBSyncFn>(dlsym(plugin, "DBSync"))(nullptr, nullptr, nullptr);
        const std::string filters = "TABELA1=" + table + "\nEMPRESA=1\n";
        result = reinterpret_cast<BatchReportFn>(dlsym(plugin, "Ex_RTabelaPrecoMultiplasLote"))(
            filters.c_str(), "PDF", pdf.c_str(), message.data(), static_cast<int>(message.size()));
        reinterpret_cast<LibExitFn>(dlsym(plugin, "LibExit"))();
    }
    dlclose(plugin);
    EXPECT_EQ(result, 0) << message.data();
    EXPECT_EQ(std::string(message.data()), "");
    EXPECT_TRUE(Read(pdf).starts_with("%PDF-")) << "no report written";
    // DBSync consumed the hand-over rows through that connection.
    EXPECT_EQ(OnFile(database, "SELECT count(*) FROM \"QORDA.QORDA_SESSION\" WHERE "
                               "substr(NAME, 1, 5) = '*BDE*'"),
              "0");
}

} // namespace
