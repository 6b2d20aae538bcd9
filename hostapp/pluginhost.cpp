#include "pluginhost.h"

#include "db/pgconnection.h"
#include "db/pgfault.h"
#include "db/query.h"

#include <QApplication>

#include <dlfcn.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

// Where the plug-in lies relative to the executable once installed (set by the install rules);
// elsewhere (tests that link this file) only the executable's own folder is looked at.
#ifndef QORDA_PLUGIN_FROM_BINDIR
#define QORDA_PLUGIN_FROM_BINDIR "."
#endif

namespace host {
namespace {

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

} // namespace

void WriteSessionRows(const std::string& database, const SessionSettings& settings) {
    const std::pair<std::string, double> rows[] = {
        {"SERVER NAME=" + settings.serverName, 1},
        {"USER NAME=" + settings.userName, 2},
        {"LANGUAGE=" + std::to_string(settings.language), 3},
        {"DEFAULT COMPANY=" + std::to_string(settings.company), 4}};
    for (const auto& [text, order] : rows) {
        const auto eq = text.find('=');
        db::TQuery insert(database);
        insert.SQL().Add("INSERT INTO QORDA.QORDA_SESSION (NAME, C_VALUE, N_VALUE) "
                         "VALUES (:NAME, :C_VALUE, :N_VALUE)");
        insert.ParamByName("NAME").SetAsString("*BDE*" + text.substr(0, eq));
        insert.ParamByName("C_VALUE").SetAsString(text.substr(eq + 1));
        insert.ParamByName("N_VALUE").SetAsFloat(order);
        insert.ExecSQL();
    }
}

void EnsureHostApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    static int argc = 1;
    static char name[] = "qorda-host";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends, like a host's own application object.
    static const auto* application = new QApplication(argc, argv);
    static_cast<void>(application);
}

namespace {

// The Qt application comes before anything of the host that may need it, and the server's
// warnings are introduced in the session's language from the first connection on.
const std::string& WithApplication(const std::string& path, int language) {
    EnsureHostApplication();
    db::SetServerMessageLanguage(language);
    return path;
}

std::string LoginUser() {
    const char* user = std::getenv("USER");
    return user != nullptr ? user : "QORDA";
}

} // namespace

HostSession::HostSession(const std::string& path, int language, int company) try
    : database_(WithApplication(path, language)) {
    database_.SetSessionCompany(company);
    WriteSessionRows(database_.Name(), {path, LoginUser(), language, company});
} catch (const db::EServerFault& fault) {
    // The user chose the session's language; the server's faults are told in it.
    throw std::runtime_error(db::FailureText(fault, language));
}

std::filesystem::path PluginHost::DefaultLibrary() {
    const auto folder = ExecutableFolder();
    const auto beside = folder / "qorda_plugin.so";
    std::error_code error;
    if (std::filesystem::exists(beside, error))
        return beside;
    return (folder / QORDA_PLUGIN_FROM_BINDIR / "qorda_plugin.so").lexically_normal();
}

PluginHost::PluginHost(std::filesystem::path library) {
    if (library.empty()) {
        library = DefaultLibrary();
    }
    handle_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        throw std::runtime_error("cannot load the plug-in " + library.string() + ": " + dlerror());
    }
}

PluginHost::~PluginHost() {
    if (!exited_) {
        try {
            LibExit();
        } catch (...) {
            // Unloading goes on; the library reported nothing more useful than the earlier error.
        }
    }
    dlclose(handle_);
}

void* PluginHost::Symbol(const char* name) const {
    void* symbol = dlsym(handle_, name);
    if (symbol == nullptr) {
        throw std::runtime_error(std::string("the plug-in does not export ") + name);
    }
    return symbol;
}

void PluginHost::DBSync(const QordaDbHandle& connection) {
    reinterpret_cast<QordaDBSyncFn>(Symbol("DBSync"))(nullptr, &connection, nullptr);
}

void PluginHost::DBSync(void* connection) {
    DBSync(qorda_db_handle(
        db::IsServerConnection(connection) ? QORDA_DB_POSTGRESQL : QORDA_DB_SQLITE, connection));
}

void PluginHost::LibExit() {
    exited_ = true;
    reinterpret_cast<QordaLibExitFn>(Symbol("LibExit"))();
}

} // namespace host
