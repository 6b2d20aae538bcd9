#pragma once
// Runs the qorda-host executable of this build (QORDA_HOST_EXE) with a command line, capturing
// what it prints, and reads back the files it writes.

#include "childprocess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace mirrortest {

// The exit code of `qorda-host <arguments>` (a command line, quoted as for the shell); its
// standard output and error into `output`.
inline int RunHost(const std::string& arguments, std::string* output = nullptr) {
    const testsupport::ChildResult run =
        testsupport::RunProgram("/bin/sh", {"-c", std::string(QORDA_HOST_EXE) + " " + arguments});
    if (output != nullptr) {
        *output = run.out + run.err;
    }
    return run.exitCode;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace mirrortest
