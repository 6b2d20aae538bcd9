#pragma once
// Runs the qorda-host executable of this build (QORDA_HOST_EXE) with a command line, capturing
// what it prints, and reads back the files it writes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace mirrortest {

// The exit code of `qorda-host <arguments>`; its standard output and error into `output`.
inline int RunHost(const std::string& arguments, std::string* output = nullptr) {
    namespace fs = std::filesystem;
    const fs::path log =
        fs::temp_directory_path() / ("qorda-host-" + std::to_string(getpid()) + ".log");
    const std::string command =
        std::string(QORDA_HOST_EXE) + " " + arguments + " > " + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    if (output != nullptr) {
        std::ifstream in(log);
        std::ostringstream text;
        text << in.rdbuf();
        *output = text.str();
    }
    fs::remove(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace mirrortest
