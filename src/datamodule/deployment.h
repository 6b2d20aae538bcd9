#pragma once
// Deployment settings of the library's own connection: server (the database file), user,
// password and the role password, and the time limits of every server connection of the process.
// They come from "qorda.conf" beside the plug-in, overridden by the environment
// (QORDA_SERVER_NAME, QORDA_USER_NAME, QORDA_PASSWORD, QORDA_ROLE_PASSWORD,
// QORDA_CONNECT_TIMEOUT, QORDA_KEEPALIVES, QORDA_STATEMENT_TIMEOUT). Nothing is built in but the
// limits' defaults; passwords are never logged nor shown.

#include "db/pgconnection.h"

#include <filesystem>
#include <string>

namespace host {

struct DeploymentSettings {
    std::string serverName;
    std::string userName;
    std::string password;
    std::string rolePassword;
    // "CONNECT TIMEOUT", "KEEPALIVES" (seconds before the first probe, 0 off) and "STATEMENT
    // TIMEOUT", in whole seconds; a value that is not one keeps the default.
    db::ServerLimits limits;
};

// Reads the file (missing: empty settings) and applies the environment on top.
DeploymentSettings ReadDeploymentSettings(const std::filesystem::path& file);
// The settings file beside the loaded library.
std::filesystem::path DeploymentSettingsFile();
// The settings in force for this process (read once); reading them puts their time limits in
// force for every server connection opened afterwards (db::SetServerLimits).
const DeploymentSettings& Deployment();

} // namespace host
