#pragma once
// Deployment settings of the library's own connection: server (the database file), user,
// password and the role password. They come from "qorda.conf" beside the plug-in, overridden by
// the environment (QORDA_SERVER_NAME, QORDA_USER_NAME, QORDA_PASSWORD, QORDA_ROLE_PASSWORD).
// Nothing is built in; passwords are never logged nor shown.

#include <filesystem>
#include <string>

namespace host {

struct DeploymentSettings {
    std::string serverName;
    std::string userName;
    std::string password;
    std::string rolePassword;
};

// Reads the file (missing: empty settings) and applies the environment on top.
DeploymentSettings ReadDeploymentSettings(const std::filesystem::path& file);
// The settings file beside the loaded library.
std::filesystem::path DeploymentSettingsFile();
// The settings in force for this process (read once).
const DeploymentSettings& Deployment();

} // namespace host
