/*
 * Builds the connection settings once per process, in layers: defaults, then the file beside the
 * library, then environment variables. Deployment() is the entry point; its first call does the
 * reading and passes the time limits to the database layer before any caller sees the settings.
 */
#include "deployment.h"

#include "rtl/stringlist.h"
#include "rtl/strutils.h"

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace host {
namespace {

// A variable that is set but empty still counts, and replaces the file's value with an empty
// string.
void Override(std::string& value, const char* variable) {
    if (const char* text = std::getenv(variable); text != nullptr) {
        value = text;
    }
}

// A limit in whole seconds (0 allowed); anything else keeps what was there.
void Seconds(int& value, const std::string& text) {
    const std::string trimmed = rtl::Trim(text);
    // Digits only and at most six of them, so stoi can neither throw nor overflow: "0030" gives
    // 30, while "-5", "1.5" and "1000000" leave the value alone.
    if (trimmed.empty() || trimmed.size() > 6 ||
        trimmed.find_first_not_of("0123456789") != std::string::npos) {
        return;
    }
    value = std::stoi(trimmed);
}

void SecondsFrom(int& value, const char* variable) {
    if (const char* text = std::getenv(variable); text != nullptr) {
        Seconds(value, text);
    }
}

} // namespace

DeploymentSettings ReadDeploymentSettings(const std::filesystem::path& file) {
    DeploymentSettings settings;
    if (std::ifstream in(file); in) {
        std::stringstream text;
        text << in.rdbuf();
        rtl::TStringList lines;
        lines.SetText(text.str());
        settings.serverName = rtl::Trim(lines.Values("SERVER NAME"));
        settings.userName = rtl::Trim(lines.Values("USER NAME"));
        // Passwords are not trimmed, unlike the names above, because blanks may belong to them.
        settings.password = lines.Values("PASSWORD");
        settings.rolePassword = lines.Values("ROLE PASSWORD");
        Seconds(settings.limits.connectTimeout, lines.Values("CONNECT TIMEOUT"));
        Seconds(settings.limits.keepalivesIdle, lines.Values("KEEPALIVES"));
        Seconds(settings.limits.statementTimeout, lines.Values("STATEMENT TIMEOUT"));
    }
    Override(settings.serverName, "QORDA_SERVER_NAME");
    Override(settings.userName, "QORDA_USER_NAME");
    Override(settings.password, "QORDA_PASSWORD");
    Override(settings.rolePassword, "QORDA_ROLE_PASSWORD");
    SecondsFrom(settings.limits.connectTimeout, "QORDA_CONNECT_TIMEOUT");
    SecondsFrom(settings.limits.keepalivesIdle, "QORDA_KEEPALIVES");
    SecondsFrom(settings.limits.statementTimeout, "QORDA_STATEMENT_TIMEOUT");
    return settings;
}

std::filesystem::path DeploymentSettingsFile() {
    Dl_info info{};
    // Looking up the address of this very function yields the path of the binary that contains it,
    // which for a plug-in is not the host program's.
    if (dladdr(reinterpret_cast<void*>(&DeploymentSettingsFile), &info) != 0 &&
        info.dli_fname != nullptr) {
        return std::filesystem::path(info.dli_fname).parent_path() / "qorda.conf";
    }
    // A relative path, so the file is then sought in the working directory.
    return "qorda.conf";
}

const DeploymentSettings& Deployment() {
    // The static is initialised once, even with concurrent first calls. Later changes to the file
    // or the environment have no effect until the process restarts.
    static const DeploymentSettings settings = [] {
        DeploymentSettings read = ReadDeploymentSettings(DeploymentSettingsFile());
        db::SetServerLimits(read.limits);
        return read;
    }();
    return settings;
}

} // namespace host
