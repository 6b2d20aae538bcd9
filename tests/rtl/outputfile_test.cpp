// The one output-file writer, one row per kind of path it may be given: what ends up at the path,
// what is left beside it, and what a refusal says.

#include "rtl/outputfile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, const std::string& bytes, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary) << bytes;
    ::chmod(path.c_str(), mode);
}

mode_t modeOf(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A pid no process has: pids stay below the kernel's pid_max.
pid_t goneProcess() {
    std::ifstream in("/proc/sys/kernel/pid_max");
    pid_t max = 0;
    in >> max;
    return max;
}

constexpr const char* kNew = "new content";

struct Case {
    const char* name;
    // Prepares the folder and returns the path given to the writer.
    std::function<std::string(const fs::path& dir)> setup;
    // Empty: the write succeeds; else words the error must hold besides the path.
    std::string error;
    // What must hold afterwards.
    std::function<void(const fs::path& dir)> check;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const int kDatabaseOwner = 0; // stands for an open database connection

std::vector<Case> cases() {
    return {
        {"NewFileGetsTheUsualPermissionsAndNothingBeside",
         [](const fs::path& dir) { return (dir / "out.prn").string(); }, "",
         [](const fs::path& dir) {
             EXPECT_EQ(readAll(dir / "out.prn"), kNew);
             EXPECT_EQ(modeOf(dir / "out.prn"), newFileMode());
             EXPECT_EQ(namesIn(dir), std::set<std::string>{"out.prn"});
         }},
        {"ReplacedFileKeepsItsPermissions",
         [](const fs::path& dir) {
             writeFile(dir / "out.json", "an older and much longer content", 0640);
             return (dir / "out.json").string();
         },
         "",
         [](const fs::path& dir) {
             EXPECT_EQ(readAll(dir / "out.json"), kNew);
             EXPECT_EQ(modeOf(dir / "out.json"), 0640U);
             EXPECT_EQ(namesIn(dir), std::set<std::string>{"out.json"});
         }},
        {"SymlinkIsFollowedAndItsTargetReplaced",
         [](const fs::path& dir) {
             fs::create_directory(dir / "real");
             writeFile(dir / "real" / "out.pdf", "old", 0600);
             fs::create_symlink("real/out.pdf", dir / "link.pdf");
             return (dir / "link.pdf").string();
         },
         "",
         [](const fs::path& dir) {
             EXPECT_TRUE(fs::is_symlink(dir / "link.pdf"));
             EXPECT_EQ(readAll(dir / "real" / "out.pdf"), kNew);
             EXPECT_EQ(modeOf(dir / "real" / "out.pdf"), 0600U);
             EXPECT_EQ(namesIn(dir / "real"), std::set<std::string>{"out.pdf"});
         }},
        {"DanglingSymlinkCreatesItsTarget",
         [](const fs::path& dir) {
             fs::create_symlink("made.pdf", dir / "link.pdf");
             return (dir / "link.pdf").string();
         },
         "",
         [](const fs::path& dir) {
             EXPECT_TRUE(fs::is_symlink(dir / "link.pdf"));
             EXPECT_EQ(readAll(dir / "made.pdf"), kNew);
         }},
        {"CharacterDeviceIsWrittenNotReplaced",
         [](const fs::path&) { return std::string("/dev/null"); }, "",
         [](const fs::path&) { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
        {"DeviceErrorSaysWhy", [](const fs::path&) { return std::string("/dev/full"); },
         "No space left on device",
         [](const fs::path&) { EXPECT_TRUE(fs::is_character_file("/dev/full")); }},
        {"OpenDatabaseIsRefusedUnderAnyName",
         [](const fs::path& dir) {
             writeFile(dir / "demo.db", "database");
             rtl::ProtectFile(&kDatabaseOwner, (dir / "demo.db").string());
             fs::create_symlink("demo.db", dir / "other.pdf");
             return (dir / "other.pdf").string();
         },
         "banco de dados",
         [](const fs::path& dir) {
             rtl::ReleaseFiles(&kDatabaseOwner);
             EXPECT_EQ(readAll(dir / "demo.db"), "database");
             EXPECT_EQ(namesIn(dir), (std::set<std::string>{"demo.db", "other.pdf"}));
         }},
        {"MissingFolderSaysWhyAndLeavesNothing",
         [](const fs::path& dir) { return (dir / "nowhere" / "out.prn").string(); },
         "No such file or directory",
         [](const fs::path& dir) { EXPECT_TRUE(namesIn(dir).empty()); }},
        {"FolderIsRefusedAndKept",
         [](const fs::path& dir) {
             fs::create_directories(dir / "out.pdf" / "inside");
             return (dir / "out.pdf").string();
         },
         "Is a directory",
         [](const fs::path& dir) {
             EXPECT_TRUE(fs::is_directory(dir / "out.pdf" / "inside"));
             EXPECT_EQ(namesIn(dir), std::set<std::string>{"out.pdf"});
         }},
        {"LeftoversOfAKilledRunOfTheSameOutputAreRemoved",
         [](const fs::path& dir) {
             const std::string gone = std::to_string(goneProcess());
             writeFile(dir / ("out.json." + gone + "-1.tmp"), "half a dump");
             writeFile(dir / "other.json.1-1.tmp", "another output's, still written"); // pid 1
             writeFile(dir / ("other.json." + gone + "-1.tmp"), "another output's leftover");
             writeFile(dir / "out.json.1-1.tmp", "a living writer's");
             writeFile(dir / "out.json.notes.tmp", "the user's");
             return (dir / "out.json").string();
         },
         "",
         [](const fs::path& dir) {
             std::set<std::string> names = namesIn(dir);
             EXPECT_EQ(names.count("out.json"), 1U);
             EXPECT_EQ(names.count("out.json.1-1.tmp"), 1U);
             EXPECT_EQ(names.count("out.json.notes.tmp"), 1U);
             EXPECT_EQ(names.count("other.json.1-1.tmp"), 1U);
             EXPECT_EQ(names.size(), 5U) << "the dead writer's file of out.json stays";
         }},
    };
}

class OutputFileCases : public ::testing::TestWithParam<Case> {
protected:
    OutputFileCases() {
        char pattern[] = "/tmp/qorda-outputfile-XXXXXX";
        dir_ = ::mkdtemp(pattern);
    }
    ~OutputFileCases() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_P(OutputFileCases, WritesOrRefusesAsThePathDemands) {
    const Case& c = GetParam();
    const std::string path = c.setup(dir_);
    try {
        rtl::WriteOutputFile(path, kNew);
        EXPECT_TRUE(c.error.empty()) << "no error for " << path;
    } catch (const rtl::EOutputFile& e) {
        const std::string message = e.what();
        EXPECT_FALSE(c.error.empty()) << message;
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(c.error), std::string::npos) << message;
    }
    c.check(dir_);
}

INSTANTIATE_TEST_SUITE_P(Paths, OutputFileCases, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO's reader gets the bytes as they are written; the FIFO stays.
TEST(OutputFile, FifoIsWrittenDirectly) {
    char pattern[] = "/tmp/qorda-outputfile-XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    const fs::path fifo = dir / "port";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto reader = std::async(std::launch::async, [&] { return readAll(fifo); });
    rtl::WriteOutputFile(fifo.string(), kNew);
    EXPECT_EQ(reader.get(), kNew);
    EXPECT_TRUE(fs::is_fifo(fifo));
    fs::remove_all(dir);
}

// A writer dropped before Commit (the run failed half-way) keeps the old file and leaves
// nothing beside it; the path it wrote to while open was beside the target.
TEST(OutputFile, DroppedBeforeCommitKeepsTheOldFile) {
    char pattern[] = "/tmp/qorda-outputfile-XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    writeFile(dir / "out.prn", "old");
    {
        rtl::OutputFile file((dir / "out.prn").string());
        file.Write("half");
        EXPECT_EQ(fs::path(file.WritingPath()).parent_path(), dir);
        EXPECT_EQ(readAll(dir / "out.prn"), "old");
    }
    EXPECT_EQ(readAll(dir / "out.prn"), "old");
    EXPECT_EQ(namesIn(dir), std::set<std::string>{"out.prn"});
    fs::remove_all(dir);
}

// A run with nothing to write removes the file its output would replace, through a symlink,
// and leaves devices and the open database alone.
TEST(OutputFile, RemovingAnOutputFollowsLinksAndSparesDevicesAndTheDatabase) {
    char pattern[] = "/tmp/qorda-outputfile-XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    writeFile(dir / "real.pdf", "earlier");
    fs::create_symlink("real.pdf", dir / "link.pdf");
    rtl::RemoveOutputFile((dir / "link.pdf").string());
    EXPECT_FALSE(fs::exists(dir / "real.pdf"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.pdf"));

    writeFile(dir / "demo.db", "database");
    rtl::ProtectFile(&kDatabaseOwner, (dir / "demo.db").string());
    rtl::RemoveOutputFile((dir / "demo.db").string());
    rtl::ReleaseFiles(&kDatabaseOwner);
    EXPECT_EQ(readAll(dir / "demo.db"), "database");

    rtl::RemoveOutputFile("/dev/null");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    rtl::RemoveOutputFile((dir / "never.pdf").string());
    fs::remove_all(dir);
}

// --- a run's batch ----------------------------------------------------------------------------

struct BatchFolder {
    BatchFolder() {
        char pattern[] = "/tmp/qorda-outputbatch-XXXXXX";
        dir = ::mkdtemp(pattern);
        writeFile(dir / "out.prn", "old stream");
        writeFile(dir / "out.json", "old dump");
        writeFile(dir / "out.pdf", "old pdf");
    }
    ~BatchFolder() { fs::remove_all(dir); }
    std::string operator/(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

// Until the batch commits, every file of the run is complete beside its name and none replaces
// an old one; the removal of an output waits likewise; a file written on another thread (the
// page dump is) joins the same batch; then they all take their places at once.
TEST(OutputBatch, FilesTakeTheirPlacesTogetherOnCommit) {
    const BatchFolder folder;
    rtl::OutputBatch batch;
    EXPECT_TRUE(batch.Outer());
    rtl::WriteOutputFile(folder / "out.prn", "new stream");
    std::async(std::launch::async, [&] {
        rtl::WriteOutputFile(folder / "out.json", "new dump");
    }).get();
    rtl::RemoveOutputFile(folder / "out.pdf");
    rtl::WriteOutputFile(folder / "made.txt", "first");
    rtl::WriteOutputFile(folder / "made.txt", "second"); // the last write of a file counts
    EXPECT_EQ(readAll(folder.dir / "out.prn"), "old stream");
    EXPECT_EQ(readAll(folder.dir / "out.json"), "old dump");
    EXPECT_EQ(readAll(folder.dir / "out.pdf"), "old pdf");
    EXPECT_FALSE(fs::exists(folder.dir / "made.txt"));
    EXPECT_EQ(namesIn(folder.dir).size(), 6u) << "three ready files wait beside the old ones";

    batch.Commit();
    EXPECT_EQ(readAll(folder.dir / "out.prn"), "new stream");
    EXPECT_EQ(readAll(folder.dir / "out.json"), "new dump");
    EXPECT_EQ(readAll(folder.dir / "made.txt"), "second");
    EXPECT_EQ(namesIn(folder.dir), (std::set<std::string>{"made.txt", "out.json", "out.prn"}));
}

// A run that fails drops its batch: the old files stay, nothing is left beside them, and a
// batch opened inside the run's (a report the demo runs) commits nothing of its own.
TEST(OutputBatch, ADroppedBatchLeavesEveryOldFile) {
    const BatchFolder folder;
    {
        rtl::OutputBatch run;
        rtl::WriteOutputFile(folder / "out.prn", "new stream");
        {
            rtl::OutputBatch inner;
            EXPECT_FALSE(inner.Outer());
            rtl::WriteOutputFile(folder / "out.json", "new dump");
            rtl::RemoveOutputFile(folder / "out.pdf");
            inner.Commit();
        }
        EXPECT_EQ(readAll(folder.dir / "out.json"), "old dump");
    }
    EXPECT_EQ(readAll(folder.dir / "out.prn"), "old stream");
    EXPECT_EQ(readAll(folder.dir / "out.json"), "old dump");
    EXPECT_EQ(readAll(folder.dir / "out.pdf"), "old pdf");
    EXPECT_EQ(namesIn(folder.dir), (std::set<std::string>{"out.json", "out.pdf", "out.prn"}));

    // Without a batch the writer replaces at once, as before.
    rtl::WriteOutputFile(folder / "out.prn", "at once");
    EXPECT_EQ(readAll(folder.dir / "out.prn"), "at once");
}

// A device cannot wait: it is written as the bytes come. A failure while the batch commits names
// the user's file, not the file written beside it.
TEST(OutputBatch, DevicesAreWrittenAtOnceAndACommitFailureNamesTheUsersFile) {
    const BatchFolder folder;
    ::mkfifo((folder.dir / "port").c_str(), 0600);
    std::future<std::string> reader =
        std::async(std::launch::async, [&] { return readAll(folder.dir / "port"); });
    rtl::OutputBatch batch;
    rtl::WriteOutputFile(folder / "port", "to the printer");
    EXPECT_EQ(reader.get(), "to the printer");

    rtl::WriteOutputFile(folder / "out.json", "new dump");
    fs::remove(folder.dir / "out.json");
    fs::create_directory(folder.dir / "out.json"); // taken by a folder meanwhile
    fs::create_directory(folder.dir / "out.json" / "inside");
    try {
        batch.Commit();
        ADD_FAILURE() << "the commit over a folder succeeded";
    } catch (const rtl::EOutputFile& e) {
        EXPECT_NE(e.Message().find("\"" + (folder / "out.json") + "\""), std::string::npos)
            << e.Message();
        EXPECT_EQ(e.Message().find(".tmp"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(namesIn(folder.dir),
              (std::set<std::string>{"out.json", "out.pdf", "out.prn", "port"}));
}

} // namespace
