// init-db seen through strace: the new database reaches the disk before it takes its name, and
// its folder after, so a power cut never leaves a name that points at a database not yet written
// (SQLite itself runs unsynced while it fills the file). Skips where strace cannot run.

#include "outputfolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>

namespace {

using namespace faulttest;

// The order of the calls that make a file durable, read from strace's log.
struct Syncs {
    bool fileSyncedBeforeRename = false;
    bool renamed = false;
    bool folderSyncedAfterRename = false;
};

Syncs Read(const std::string& log, const fs::path& target) {
    const std::string folder = target.parent_path().string();
    const std::regex openTemporary(
        R"re(openat\(AT_FDCWD, "([^"]*\.tmp)", O_WRONLY[^)]*\) = (\d+))re");
    const std::regex fileSync(R"((?:fdatasync|fsync)\((\d+)\) += 0)");
    const std::regex rename(
        R"re(rename(?:at2?)?\((?:AT_FDCWD, )?"([^"]*)", (?:AT_FDCWD, )?"([^"]*)")re"
        R"re([^=]*= 0)re");
    const std::regex openFolder(
        R"re(openat\(AT_FDCWD, "([^"]*)", [^)]*O_DIRECTORY[^)]*\) = (\d+))re");
    Syncs found;
    std::string temporary;
    std::string temporaryFd;
    std::string folderFd;
    bool fileSynced = false;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, openTemporary) &&
            m[1].str().starts_with(target.string() + ".")) {
            temporary = m[1];
            temporaryFd = m[2];
        } else if (std::regex_search(line, m, fileSync)) {
            fileSynced = fileSynced || (!found.renamed && m[1] == temporaryFd);
            found.folderSyncedAfterRename =
                found.folderSyncedAfterRename || (found.renamed && m[1] == folderFd);
        } else if (std::regex_search(line, m, rename) && !temporary.empty() && m[1] == temporary &&
                   m[2] == target.string()) {
            found.renamed = true;
            found.fileSyncedBeforeRename = fileSynced;
        } else if (std::regex_search(line, m, openFolder) && found.renamed && m[1] == folder) {
            folderFd = m[2];
        }
    }
    return found;
}

TEST(InitDbDurability, TheDatabaseIsSyncedBeforeItsRenameAndTheFolderAfter) {
    if (::access("/usr/bin/strace", X_OK) != 0) {
        GTEST_SKIP() << "strace is not installed";
    }
    const fs::path folder =
        fs::temp_directory_path() / ("qorda-sync-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path database = folder / "demo.db";
    const fs::path log = folder / "strace.log";
    // LeakSanitizer cannot work under ptrace; nothing else changes.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options =
        "ASAN_OPTIONS=" + std::string(asan != nullptr ? asan + std::string(":") : "") +
        "detect_leaks=0";
    const auto run = testsupport::RunProgram(
        "/usr/bin/env", {options, "/usr/bin/strace", "-f", "-s", "4096", "-o", log.string(), "-e",
                         "trace=openat,fsync,fdatasync,rename,renameat,renameat2", QORDA_HOST_EXE,
                         "init-db", "--db", database.string()});
    const std::string trace = ReadFile(log);
    if (run.exitCode != 0 && run.err.find("strace: ") != std::string::npos) {
        fs::remove_all(folder);
        GTEST_SKIP() << "strace cannot trace here: " << run.err;
    }
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Syncs syncs = Read(trace, database);
    EXPECT_TRUE(syncs.renamed) << trace;
    EXPECT_TRUE(syncs.fileSyncedBeforeRename) << trace;
    EXPECT_TRUE(syncs.folderSyncedAfterRename) << trace;
    EXPECT_EQ(IntegrityCheck(database), "ok");
    fs::remove_all(folder);
}

} // namespace
