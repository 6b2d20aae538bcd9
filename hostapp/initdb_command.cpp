// init-db --db PATH [--scale N] [--force]: creates the demo database. An existing file is kept
// unless --force is given; the new database is built under a temporary name and renamed into
// place, so a failed run leaves nothing half-written.

#include "commandline.h"
#include "commands.h"

#include "database/demodata.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace host {

int InitDbCommand(const Arguments& args) {
    const CommandLine line(args, {.valued = {"--db", "--scale"}, .flags = {"--force"}});
    const std::string path = line.Required("--db");
    const int scale = line.Integer("--scale", 1, 1);
    std::error_code error;
    if (std::filesystem::exists(path, error) && !line.Flag("--force")) {
        std::cerr << "qorda-host init-db: " << path
                  << " already exists; use --force to replace it\n";
        return kExitUsage;
    }
    qordadb::CreateDemoDatabase(path, {.scale = scale});
    std::cout << "Created " << path << " (scale " << scale << ")\n";
    return kExitDone;
}

} // namespace host
