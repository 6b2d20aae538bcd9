// qorda-host price-tables: the multiple price tables filter window through the plug-in's entry
// point Ex_F_RTabelaPrecoMultiplas, following the host protocol (session rows, load, DBSync, the
// window, LibExit, unload). Modal by default; with --modeless the entry point returns at once and
// the host runs its message loop until the window is closed.
//
//   price-tables --db PATH [--language N] [--company N] [--modeless]

#include "commandline.h"
#include "commands.h"
#include "hostdatabase.h"
#include "pluginhost.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

#include <cstdlib>
#include <iostream>

#if defined(__i386__)
#define QORDA_HOST_CALL __attribute__((regparm(3)))
#else
#define QORDA_HOST_CALL
#endif

namespace host {

namespace {

using OpenWindow = void(QORDA_HOST_CALL*)(void* ignored, bool modal);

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
    const auto open = reinterpret_cast<OpenWindow>(plugin.Symbol("Ex_F_RTabelaPrecoMultiplas"));
    open(nullptr, modal);
    if (!modal && AnyWindowVisible()) {
        // The window only hides when closed; the loop ends with the last visible window. When
        // the entry point failed before showing it, there is nothing to wait for.
        QApplication::setQuitOnLastWindowClosed(true);
        QApplication::exec();
    }
    plugin.LibExit();
    return kExitDone;
}

} // namespace host
