// init-db --db PATH|URI [--scale N] [--force]: creates the demo database (a file, or the schemas
// on a PostgreSQL server). An existing file or schema set is kept unless --force is given; the new
// database is built under a temporary name and renamed into place, so a failed run leaves nothing
// half-written.

#include "commandline.h"
#include "commands.h"

#include "database/demodata.h"
#include "database/serverdemo.h"
#include "db/pgconnection.h"
#include "hostdatabase.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace host {

int InitDbCommand(const Arguments& args) {
    const CommandLine line(args, {.valued = {"--db", "--scale"}, .flags = {"--force"}});
    const std::string path = line.Required("--db");
    const int scale = line.Integer("--scale", 1, 1);
    if (db::IsServerUri(path)) {
        RefusePasswordInUri(path);
        qordadb::CreateDemoServerDatabase(path, {.scale = scale}, line.Flag("--force"));
        std::cout << "Created the demo schemas on the server (scale " << scale << ")\n";
        return kExitDone;
    }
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
