// qorda-host session: the host protocol with no feature: write the session rows, load the
// plug-in, DBSync, LibExit, unload.

#include "commandline.h"
#include "commands.h"
#include "hostdatabase.h"
#include "pluginhost.h"

#include <cstdlib>
#include <iostream>

namespace host {

int SessionCommand(const Arguments& args) {
    const CommandLine line(args, {{"--db", "--language", "--company"}, {}, {}, false});
    const std::string path = line.Required("--db");
    const int language = line.Integer("--language", 1, 1);
    const int company = line.Integer("--company", 1, 0);

    HostSession session(path, language, company);
    PluginHost plugin;
    plugin.DBSync(session.Handle());
    plugin.LibExit();
    std::cout << "Session bound and released (language " << language << ", company " << company
              << ").\n";
    return kExitDone;
}

} // namespace host
