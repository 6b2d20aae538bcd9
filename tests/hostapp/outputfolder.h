#pragma once
// What the fault tests of qorda-host look at after a run: the files of a folder, their bytes,
// a PDF without the moment it was made, and the verdict of SQLite's own check on a database.

#include "childprocess.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace faulttest {

namespace fs = std::filesystem;

inline testsupport::ChildResult Host(const std::vector<std::string>& arguments) {
    return testsupport::RunProgram(QORDA_HOST_EXE, arguments);
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

inline std::string Joined(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        out += name + " ";
    }
    return out;
}

// Two runs of the same request make the same PDF but for its creation date.
inline std::string WithoutCreationDate(std::string bytes) {
    static const std::string key = "/CreationDate (";
    const auto at = bytes.find(key);
    if (at != std::string::npos) {
        const auto end = bytes.find(')', at);
        bytes.replace(at, end == std::string::npos ? key.size() : end - at, "/CreationDate (");
    }
    return bytes;
}

// A report prints the minute it was made: two runs a minute apart differ there only.
inline std::string WithoutEmissionTime(const std::string& text) {
    static const std::regex stamp(R"(\d\d/\d\d/\d{4} \d{1,2}:\d\d)");
    return std::regex_replace(text, stamp, "dd/mm/yyyy hh:mm");
}

// A PDF whose end is intact: the trailer's last word, and a cross-reference table where the
// trailer says it is. A file cut anywhere fails one of the two.
inline bool WholePdf(const std::string& bytes) {
    const auto at = bytes.rfind("startxref");
    if (!bytes.starts_with("%PDF-") || !bytes.ends_with("%%EOF\n") || at == std::string::npos) {
        return false;
    }
    const std::size_t offset = std::strtoull(bytes.c_str() + at + 9, nullptr, 10);
    return offset > 0 && bytes.compare(offset, 4, "xref") == 0;
}

inline int PdfPages(const std::string& bytes) {
    static const std::regex page(R"(/Type ?/Page(?!s))");
    return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page),
                                          std::sregex_iterator()));
}

// "ok" when SQLite finds the file sound, else its findings (or why it could not open it). Opened
// for writing, so a journal a killed writer left is rolled back first, as any next user would.
inline std::string IntegrityCheck(const fs::path& path) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(raw, sqlite3_close);
    if (rc != SQLITE_OK) {
        return raw != nullptr ? sqlite3_errmsg(raw) : "cannot open";
    }
    std::string verdict;
    char* error = nullptr;
    sqlite3_exec(
        raw, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] != nullptr ? values[0] : "NULL";
            return 0;
        },
        &verdict, &error);
    if (error != nullptr) {
        verdict = error;
        sqlite3_free(error);
    }
    return verdict;
}

} // namespace faulttest
