#pragma once
// Runs the qorda-host executable of this build (QORDA_HOST_EXE) with a command line, capturing
// what it prints, and reads back the files it writes.

#include "childprocess.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace mirrortest {

// The exit code of `qorda-host <arguments>` (no shell between); its standard output and error
// into `output`.
inline int RunHost(const std::vector<std::string>& arguments, std::string* output = nullptr) {
    const testsupport::ChildResult run = testsupport::RunProgram(QORDA_HOST_EXE, arguments);
    if (output != nullptr) {
        *output = run.out + run.err;
    }
    return run.exitCode;
}

// The arguments as one line, for a failure's message.
inline std::string CommandLine(const std::vector<std::string>& arguments) {
    std::string line = "qorda-host";
    for (const std::string& argument : arguments) {
        line += ' ' + argument;
    }
    return line;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace mirrortest
