// qorda-host price-tables: the multiple price tables filter window through the plug-in's entry
// point Ex_F_RTabelaPrecoMultiplas, following the host protocol (session rows, load, DBSync, the
// window, LibExit, unload). Modal by default; with --modeless the entry point returns at once and
// the host runs its message loop until the window is closed. When the entry point fails (the
// server time cannot be read), the error is reported like every other failure of a command: its
// message on standard error and exit code 1.
//
//   price-tables --db PATH [--language N] [--company N] [--modeless]

#include "commandline.h"
#include "commands.h"
#include "hostdatabase.h"
#include "pluginhost.h"

#include "rtl/export.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

namespace host {

namespace {

using OpenWindowFn = void(QORDA_CALL*)(void* ignored, bool modal);

// Calls the entry point. Its error is copied into an exception of the host's own while the
// library is still loaded: the object it threw may belong to code that the unload takes away.
void OpenWindow(const PluginHost& plugin, bool modal) {
    const auto open = reinterpret_cast<OpenWindowFn>(plugin.Symbol("Ex_F_RTabelaPrecoMultiplas"));
    try {
        open(nullptr, modal);
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("the price tables window did not open: ") +
                                 error.what());
    } catch (...) {
        throw std::runtime_error("the price tables window did not open: unknown error");
    }
}

bool AnyWindowVisible() {
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget* window) { return window->isVisible(); });
}

} // namespace

int PriceTablesCommand(const Arguments& args) {
    const CommandLine line(args, {{"--db", "--language", "--company"}, {}, {"--modeless"}, false});
    const std::string path = line.Required("--db");
    const int language = line.Integer("--language", 1, 1);
    const int company = line.Integer("--company", 1, 1);
    const bool modal = !line.Flag("--modeless");

    HostSession session(path, language, company);
    PluginHost plugin;
    plugin.DBSync(session.Handle());
    OpenWindow(plugin, modal);
    if (!modal && AnyWindowVisible()) {
        // The window only hides when closed; the loop ends with the last visible window.
        QApplication::setQuitOnLastWindowClosed(true);
        QApplication::exec();
    }
    plugin.LibExit();
    return kExitDone;
}

} // namespace host
