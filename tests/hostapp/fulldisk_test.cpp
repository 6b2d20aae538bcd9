// Outputs written to a file system that is full: a tiny tmpfs with room for the old files and a
// few kilobytes more. The writer itself and qorda-host (mirror, report, init-db) must fail with
// the file and the reason named, keep the old file and leave no temporary file. Mounting needs
// root; elsewhere the tests skip and say so.

#include "outputfolder.h"
#include "peers.h"

#include "rtl/outputfile.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace faulttest;

const std::string kNoSpace = std::strerror(ENOSPC);

// A 64 KiB tmpfs over a fresh folder, unmounted with its object. The mount is made in a mount
// namespace of this process where one can be had, so a test that dies cannot leave it behind.
class TinyFileSystem {
public:
    TinyFileSystem() : folder_(fs::temp_directory_path() / ("qorda-full-" + Unique())) {
        fs::create_directories(folder_);
        static const bool ownNamespace =
            ::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        (void)ownNamespace;
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
            error_ = std::strerror(errno);
        }
    }
    ~TinyFileSystem() {
        if (error_.empty() && ::umount2(folder_.c_str(), 0) != 0) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    TinyFileSystem(const TinyFileSystem&) = delete;
    TinyFileSystem& operator=(const TinyFileSystem&) = delete;

    // Why it could not be mounted; empty once mounted.
    const std::string& Error() const { return error_; }
    const fs::path& Folder() const { return folder_; }

    // Fills the file system up to `room` bytes left.
    void LeaveRoom(std::size_t room) const {
        struct statvfs st {};
        ::statvfs(folder_.c_str(), &st);
        const std::size_t free = st.f_bavail * st.f_bsize;
        WriteFile(folder_ / "ballast", std::string(free > room ? free - room : 0, 'b'));
    }

private:
    static std::string Unique() {
        static int serial = 0;
        return std::to_string(::getpid()) + "-" + std::to_string(++serial);
    }

    fs::path folder_;
    std::string error_;
};

// Skips where no tmpfs can be mounted; the test scripts run as root and require every test to
// run, so there a failed mount fails.
#define QORDA_NEED_TINY_FILE_SYSTEM(disk)                                                          \
    if (!(disk).Error().empty()) {                                                                 \
        if (::geteuid() == 0 && ::peers::Required())                                               \
            FAIL() << "cannot mount a tmpfs as root: " << (disk).Error();                          \
        GTEST_SKIP() << "cannot mount a tmpfs here (" << (disk).Error()                            \
                     << "); run as root to test a full disk";                                      \
    }

constexpr std::size_t kRoom = 8 * 1024;

// --- the writer itself ---------------------------------------------------------------------------

struct WriterCase {
    const char* name;
    bool oldFile;
    void (*write)(const std::string& path);
};

const WriterCase kWriterCases[] = {
    {"OneWriteOverTheRoom", true,
     [](const std::string& path) { rtl::WriteOutputFile(path, std::string(100 * 1024, 'x')); }},
    {"ManySmallWrites", true,
     [](const std::string& path) {
         rtl::OutputFile file(path);
         for (int i = 0; i < 4000; ++i) {
             file.Write("a line of a page dump, one of very many\n");
         }
         file.Commit();
     }},
    {"NewFile", false,
     [](const std::string& path) { rtl::WriteOutputFile(path, std::string(100 * 1024, 'x')); }},
};

class FullDiskWriter : public ::testing::TestWithParam<WriterCase> {};

TEST_P(FullDiskWriter, FailsWithTheReasonAndKeepsTheOldFile) {
    const TinyFileSystem disk;
    QORDA_NEED_TINY_FILE_SYSTEM(disk);
    const fs::path path = disk.Folder() / "saida.json";
    if (GetParam().oldFile) {
        WriteFile(path, "old\n");
    }
    disk.LeaveRoom(kRoom);
    const auto before = NamesIn(disk.Folder());
    try {
        GetParam().write(path.string());
        FAIL() << "no failure on a full disk";
    } catch (const rtl::EOutputFile& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(path.string()), std::string::npos) << message;
        EXPECT_NE(message.find(kNoSpace), std::string::npos) << message;
    }
    if (GetParam().oldFile) {
        EXPECT_EQ(ReadFile(path), "old\n");
    }
    EXPECT_EQ(NamesIn(disk.Folder()), before) << Joined(NamesIn(disk.Folder()));
}

INSTANTIATE_TEST_SUITE_P(Writes, FullDiskWriter, ::testing::ValuesIn(kWriterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- qorda-host ----------------------------------------------------------------------------------

struct HostCase {
    const char* what;
    std::vector<std::string> arguments; // after --db; "@name" is a file on the full disk
};

class FullDiskHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = fs::temp_directory_path() / ("qorda-full-db-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        const auto created = Host({"init-db", "--db", Database()});
        ASSERT_EQ(created.exitCode, 0) << created.err;
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }
    static std::string Database() { return (folder_ / "demo.db").string(); }

    // The first value of a query's only column.
    static std::string First(const std::string& select) {
        const auto run = Host({"sql", "--db", Database(), select});
        const auto start = run.out.find('\n') + 1;
        return run.out.substr(start, run.out.find('\n', start) - start);
    }

    // Runs one request with its outputs on the full disk, each an old file beforehand.
    void Check(const std::string& command, const HostCase& c) {
        SCOPED_TRACE(c.what);
        const TinyFileSystem disk;
        QORDA_NEED_TINY_FILE_SYSTEM(disk);
        std::vector<std::string> arguments{command};
        std::vector<fs::path> outputs;
        for (const std::string& a : c.arguments) {
            if (a.starts_with("@")) {
                outputs.push_back(disk.Folder() / a.substr(1));
                arguments.push_back(outputs.back().string());
            } else {
                arguments.push_back(a);
            }
        }
        for (const fs::path& output : outputs) {
            WriteFile(output, "old " + output.filename().string() + "\n");
        }
        disk.LeaveRoom(kRoom);
        const auto before = NamesIn(disk.Folder());

        const auto run = Host(arguments);
        EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
        EXPECT_NE(run.err.find(kNoSpace), std::string::npos) << run.err;
        bool named = false;
        for (const fs::path& output : outputs) {
            named = named || run.err.find(output.string()) != std::string::npos;
            EXPECT_EQ(ReadFile(output), "old " + output.filename().string() + "\n") << output;
        }
        EXPECT_TRUE(named) << run.err;
        EXPECT_EQ(NamesIn(disk.Folder()), before) << Joined(NamesIn(disk.Folder()));
    }

    static inline fs::path folder_;
};

TEST_F(FullDiskHost, MirrorFailsWithTheReasonAndKeepsEveryOldOutput) {
    const std::string invoice =
        First("select sequencial_nota_saida from qorda_ven.nota_saida where codigo_empresa = 1 "
              "and cancelada = 0 order by nota_saida");
    ASSERT_FALSE(invoice.empty());
    const std::vector<std::string> mirror{"morvelo", "--db", Database(), "--invoices", invoice};
    const auto with = [&](std::vector<std::string> outputs) {
        std::vector<std::string> all = mirror;
        all.insert(all.end(), outputs.begin(), outputs.end());
        return all;
    };
    const HostCase cases[] = {
        {"--pdf", with({"--pdf", "@espelho.pdf"})},
        {"--dump", with({"--dump", "@espelho.json"})},
        {"--output --dump --pdf",
         with({"--output", "@espelho.prn", "--dump", "@espelho.json", "--pdf", "@espelho.pdf"})},
    };
    for (const HostCase& c : cases) {
        Check("mirror", c);
    }
}

TEST_F(FullDiskHost, ReportFailsWithTheReasonAndKeepsEveryOldOutput) {
    const std::string table =
        First("select numero_tabela from qorda_ven.tabela_preco where codigo_empresa = 1 and "
              "situacao = 'F' and cancelado = 0 and tipo_preco = 'UN' order by numero_tabela");
    ASSERT_FALSE(table.empty());
    const std::vector<std::string> report{"ven119", "--db",      Database(), "--tables",
                                          table,    "--company", "1"};
    const auto with = [&](std::vector<std::string> outputs) {
        std::vector<std::string> all = report;
        all.insert(all.end(), outputs.begin(), outputs.end());
        return all;
    };
    const HostCase cases[] = {
        {"--pdf", with({"--pdf", "@ven119.pdf"})},
        {"--pdf --dump", with({"--pdf", "@ven119.pdf", "--dump", "@ven119.json"})},
    };
    for (const HostCase& c : cases) {
        Check("report", c);
    }
}

TEST_F(FullDiskHost, InitDbFailsWithTheReasonAndKeepsTheOldDatabase) {
    Check("init-db", {"over an old file", {"--db", "@demo.db", "--force"}});
}

} // namespace
