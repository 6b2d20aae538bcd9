// qorda-host runs killed with SIGKILL part-way: init-db, a mirror run with every output and the
// price tables report with PDF and dump. Whatever the moment, each output is then the old file or
// the complete new one, the database passes SQLite's integrity check, the same run done again
// succeeds, and after it no temporary file is left in the folder.
//
// The moments are a table: delays after the start, and events in the output folder that the test
// watches for (a temporary file appears; one is closed, so its rename comes next; an output has
// just taken its name). An event kill lands within microseconds of the event, so those rows cut
// the run at the same step every time.
//
// On the PostgreSQL test server the same holds for init-db and a mirror run, with the server's
// own check (pg_amcheck) in place of SQLite's and the demo schemas all there or none.

#include "outputfolder.h"
#include "scratchserver.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace faulttest;
using testsupport::ChildResult;
using testsupport::KillSwitch;

// Counts, as they come, the events of one kind on the temporary files of a folder (or, for
// renames, on any file: the rename's target is the output itself).
class FolderWatch {
public:
    explicit FolderWatch(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ < 0 || ::inotify_add_watch(fd_, folder.c_str(),
                                           IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
            throw std::runtime_error("inotify on " + folder.string());
        }
    }
    ~FolderWatch() { ::close(fd_); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    int Fd() const { return fd_; }

    // Reads what arrived; the number of events of `kind` so far.
    int Count(std::uint32_t kind) {
        alignas(inotify_event) std::array<char, 16384> buffer{};
        for (;;) {
            const ssize_t size = ::read(fd_, buffer.data(), buffer.size());
            if (size <= 0) {
                return count_;
            }
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                const std::string name = event->len > 0 ? event->name : "";
                const bool temporary = name.ends_with(".tmp");
                if ((event->mask & kind) != 0 && (temporary || kind == IN_MOVED_TO)) {
                    ++count_;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int fd_;
    int count_ = 0;
};

// When the run is cut: after a delay, or at the nth event of a kind in the output folder.
struct Moment {
    int delayMs = 0;
    std::uint32_t event = 0;
    int nth = 0;

    std::string Describe() const {
        std::ostringstream out;
        if (event == 0) {
            out << delayMs << " ms after the start";
        } else {
            out << (event == IN_CREATE        ? "temporary file created"
                    : event == IN_CLOSE_WRITE ? "temporary file closed (rename next)"
                                              : "output renamed into place")
                << " #" << nth;
        }
        return out.str();
    }
};

constexpr Moment After(int ms) {
    return {.delayMs = ms};
}
constexpr Moment Created(int nth) {
    return {.event = IN_CREATE, .nth = nth};
}
constexpr Moment Closed(int nth) {
    return {.event = IN_CLOSE_WRITE, .nth = nth};
}
constexpr Moment Renamed(int nth) {
    return {.event = IN_MOVED_TO, .nth = nth};
}

// One request of qorda-host: its arguments for a folder and a database, and the outputs it
// writes in the folder (for init-db, the database itself when it is a file).
struct Request {
    std::vector<std::string> (*arguments)(const fs::path& folder, const std::string& db,
                                          const std::string& pick);
    std::vector<std::string> outputs;
};

std::string In(const fs::path& folder, const char* name) {
    return (folder / name).string();
}

const Request kInitDb{
    [](const fs::path&, const std::string& db, const std::string&) -> std::vector<std::string> {
        return {"init-db", "--db", db, "--force"};
    },
    {"demo.db"}};

const Request kMirror{[](const fs::path& f, const std::string& db,
                         const std::string& invoices) -> std::vector<std::string> {
                          return {"mirror",     "morvelo",
                                  "--db",       db,
                                  "--invoices", invoices,
                                  "--output",   In(f, "espelho.prn"),
                                  "--dump",     In(f, "espelho.json"),
                                  "--pdf",      In(f, "espelho.pdf")};
                      },
                      {"espelho.prn", "espelho.json", "espelho.pdf"}};

const Request kReport{[](const fs::path& f, const std::string& db,
                         const std::string& tables) -> std::vector<std::string> {
                          return {"report",    "ven119",
                                  "--db",      db,
                                  "--tables",  tables,
                                  "--company", "1",
                                  "--pdf",     In(f, "ven119.pdf"),
                                  "--dump",    In(f, "ven119.json")};
                      },
                      {"ven119.pdf", "ven119.json"}};

// The bytes two complete runs share: all but a PDF's creation date and a report's emission
// time.
std::string Comparable(const std::string& name, const std::string& bytes) {
    return name.ends_with(".pdf")    ? WithoutCreationDate(bytes)
           : name.ends_with(".json") ? WithoutEmissionTime(bytes)
                                     : bytes;
}

// A complete output: the reference run's, or for a PDF (whose emission time is inside compressed
// page text) one that is whole and has the reference's pages.
bool Complete(const std::string& name, const std::string& bytes, const std::string& reference) {
    return Comparable(name, bytes) == Comparable(name, reference) ||
           (name.ends_with(".pdf") && WholePdf(bytes) && PdfPages(bytes) == PdfPages(reference));
}

// A demo the runs read (or, for init-db, replace): a file in each run's folder, or a database
// on the PostgreSQL test server (see KilledServerRun).
class KilledRun : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("qorda-kill-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        reference_ = root_ / "reference";
        fs::create_directories(reference_);
        // The runs' own temporary folder, to see what a killed run leaves there.
        fs::create_directories(root_ / "tmp");
        const char* tmp = std::getenv("TMPDIR");
        savedTmp_ = tmp ? std::optional<std::string>(tmp) : std::nullopt;
        ::setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
        const ChildResult created = Host(kInitDb.arguments({}, In(reference_, "demo.db"), ""));
        ASSERT_EQ(created.exitCode, 0) << created.err;
        demo_ = ReadFile(reference_ / "demo.db");
    }
    void TearDown() override {
        if (savedTmp_) {
            ::setenv("TMPDIR", savedTmp_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        scratch_.reset();
        fs::remove_all(root_);
    }

    bool Server() const { return !serverUri_.empty(); }
    std::string Db(const fs::path& folder) const {
        return Server() ? scratch_->Uri() : In(folder, "demo.db");
    }
    // The outputs that are files in the folder.
    std::vector<std::size_t> Files(const Request& request) const {
        std::vector<std::size_t> files;
        for (std::size_t i = 0; i < request.outputs.size(); ++i) {
            if (!Server() || request.outputs[i] != "demo.db") {
                files.push_back(i);
            }
        }
        return files;
    }

    // The first values of a query's only column, joined by commas.
    std::string First(int count, const std::string& select, const std::string& db = {}) {
        const ChildResult run =
            Host({"sql", "--db", db.empty() ? In(reference_, "demo.db") : db, select});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::istringstream lines(run.out);
        std::string line, joined;
        std::getline(lines, line); // the column's name
        for (int i = 0; i < count && std::getline(lines, line); ++i) {
            joined += (i > 0 ? "," : "") + line;
        }
        return joined;
    }

    // The outputs of an uninterrupted run, kept as the complete new files.
    void RunUncut(const Request& request, const std::string& pick) {
        pick_ = pick;
        if (Server()) {
            scratch_ = std::make_unique<peers::ScratchDatabase>(serverUri_);
            const ChildResult created = Host(kInitDb.arguments({}, scratch_->Uri(), ""));
            ASSERT_EQ(created.exitCode, 0) << created.err;
        }
        const ChildResult run = Host(request.arguments(reference_, Db(reference_), pick_));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (const std::string& name : request.outputs) {
            complete_.push_back(ReadFile(reference_ / name));
            ASSERT_GT(complete_.back().size(), 100u) << name;
            if (name.ends_with(".pdf")) {
                const std::string& pdf = complete_.back();
                ASSERT_TRUE(WholePdf(pdf) && PdfPages(pdf) > 0) << name;
                ASSERT_FALSE(WholePdf(pdf.substr(0, pdf.size() - 10))) << name;
            }
        }
    }

    // A folder with an old file at each output and bytes no run writes; for init-db an older
    // database (on the server: a database without the demo), else the demo.
    fs::path Prepare(const Request& request, int row) {
        const fs::path folder = root_ / ("run" + std::to_string(row));
        fs::create_directories(folder);
        if (Server()) {
            if (&request == &kInitDb) {
                scratch_ = std::make_unique<peers::ScratchDatabase>(serverUri_);
            }
        } else if (&request != &kInitDb) {
            WriteFile(folder / "demo.db", demo_);
        } else {
            sqlite3* raw = nullptr;
            sqlite3_open(In(folder, "demo.db").c_str(), &raw);
            sqlite3_exec(raw, "CREATE TABLE earlier(x); INSERT INTO earlier VALUES (1)", nullptr,
                         nullptr, nullptr);
            sqlite3_close(raw);
        }
        for (const std::string& name : request.outputs) {
            if (name != "demo.db") {
                WriteFile(folder / name, "old " + name + "\n");
            }
        }
        return folder;
    }

    ChildResult Cut(const Request& request, const fs::path& folder, const Moment& moment) {
        FolderWatch watch(folder);
        const auto start = std::chrono::steady_clock::now();
        KillSwitch killSwitch;
        if (moment.event == 0) {
            killSwitch.fire = [start, delay = std::chrono::milliseconds(moment.delayMs)] {
                return std::chrono::steady_clock::now() - start >= delay;
            };
        } else {
            killSwitch.wake = watch.Fd();
            killSwitch.interval = std::chrono::milliseconds(50);
            killSwitch.fire = [&watch, moment] { return watch.Count(moment.event) >= moment.nth; };
        }
        return testsupport::RunProgram(QORDA_HOST_EXE, request.arguments(folder, Db(folder), pick_),
                                       killSwitch);
    }

    // Each output is the old file or the complete new one.
    void ExpectOldOrComplete(const Request& request, const fs::path& folder,
                             const std::string& oldDatabase) {
        for (const std::size_t i : Files(request)) {
            const std::string& name = request.outputs[i];
            const std::string bytes = ReadFile(folder / name);
            const std::string old = name == "demo.db" ? oldDatabase : "old " + name + "\n";
            EXPECT_TRUE(bytes == old || Complete(name, bytes, complete_[i]))
                << name << ": " << bytes.size() << " bytes, neither the old file (" << old.size()
                << ") nor the complete one (" << complete_[i].size() << ")";
        }
    }

    // The database is sound: SQLite's integrity check, or the server's own (pg_amcheck, heap and
    // B-tree indexes) and, after init-db, the demo schemas all there or none.
    void ExpectSoundDatabase(const Request& request, const fs::path& folder, bool complete) {
        if (!Server()) {
            EXPECT_EQ(IntegrityCheck(folder / "demo.db"), "ok");
            return;
        }
        const ChildResult check = testsupport::RunProgram(
            PgProgram("pg_amcheck"), {"--install-missing", "--heapallindexed", Db(folder)});
        EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
        if (&request == &kInitDb) {
            const std::string schemas =
                First(1,
                      "select count(*) N from information_schema.schemata where schema_name "
                      "like 'qorda%'",
                      Db(folder));
            if (complete || schemas != "0") {
                EXPECT_EQ(schemas, "8"); // the seven of the demo, and qorda_oracle
                EXPECT_EQ(First(1, kDemoRows, Db(folder)), First(1, kDemoRows));
            }
        }
    }

    static std::string PgProgram(const char* name) {
        const char* bin = std::getenv("QORDA_PG_BIN");
        return std::string(bin != nullptr ? bin : "/usr/lib/postgresql/15/bin") + "/" + name;
    }

    void Check(const Request& request, const std::vector<Moment>& moments) {
        int row = 0;
        int cut = 0;
        for (const Moment& moment : moments) {
            SCOPED_TRACE("killed at " + moment.Describe());
            const fs::path folder = Prepare(request, ++row);
            const std::string oldDatabase = ReadFile(folder / "demo.db");
            const ChildResult killed = Cut(request, folder, moment);
            if (moment.event != 0) {
                // The event came while the run had work left: a kill that came too late would
                // make the row test nothing.
                EXPECT_TRUE(killed.cutShort) << "exit " << killed.exitCode << "\n" << killed.err;
            }
            cut += killed.cutShort ? 1 : 0;
            if (!killed.cutShort) {
                EXPECT_EQ(killed.exitCode, 0) << killed.err;
            }
            ExpectOldOrComplete(request, folder, oldDatabase);
            ExpectSoundDatabase(request, folder, false);

            const ChildResult again = Host(request.arguments(folder, Db(folder), pick_));
            ASSERT_EQ(again.exitCode, 0) << again.err;
            for (const std::size_t i : Files(request)) {
                const std::string& name = request.outputs[i];
                EXPECT_TRUE(Complete(name, ReadFile(folder / name), complete_[i])) << name;
            }
            ExpectSoundDatabase(request, folder, true);
            if (!Server() && &request == &kInitDb) {
                // The new database took its name whole: the very bytes of an uninterrupted run.
                EXPECT_TRUE(ReadFile(folder / "demo.db") == demo_);
            }
            std::set<std::string> expected;
            for (const std::size_t i : Files(request)) {
                expected.insert(request.outputs[i]);
            }
            if (!Server()) {
                expected.insert("demo.db");
            }
            EXPECT_EQ(NamesIn(folder), expected) << Joined(NamesIn(folder));
            // Nor in the temporary folder: the re-run removed what the killed run held there
            // (Qt's own runtime folder aside).
            std::set<std::string> leftovers = NamesIn(root_ / "tmp");
            leftovers.erase("runtime-root");
            EXPECT_TRUE(leftovers.empty()) << Joined(leftovers);
        }
        EXPECT_GT(cut, 0) << "no run was cut short";
    }

    static constexpr const char* kDemoRows =
        "select (select count(*) from qorda_ven.nota_saida) + (select count(*) from "
        "qorda_ven.produto) + (select count(*) from qorda_ven.tabela_preco) N from dual";

    fs::path root_;
    fs::path reference_;
    std::string demo_;
    std::string pick_;
    std::vector<std::string> complete_;
    std::string serverUri_;
    std::unique_ptr<peers::ScratchDatabase> scratch_;
    std::optional<std::string> savedTmp_;
};

const char* const kInvoices = "select sequencial_nota_saida from qorda_ven.nota_saida where "
                              "codigo_empresa = 1 and cancelada = 0 order by nota_saida";
const char* const kTables = "select numero_tabela from qorda_ven.tabela_preco where codigo_empresa "
                            "= 1 and situacao = 'F' and cancelado = 0 and tipo_preco = 'UN' "
                            "order by numero_tabela";

TEST_F(KilledRun, InitDbLeavesTheOldDatabaseOrTheCompleteNewOne) {
    complete_.push_back(demo_);
    Check(kInitDb, {After(150), After(600), Created(1), Closed(1), Closed(2)});
}

TEST_F(KilledRun, MirrorLeavesEachOutputOldOrComplete) {
    ASSERT_NO_FATAL_FAILURE(RunUncut(kMirror, First(3, kInvoices)));
    Check(kMirror,
          {After(300), After(900), Created(1), Closed(1), Renamed(1), Created(3), Closed(3)});
}

TEST_F(KilledRun, ReportLeavesEachOutputOldOrComplete) {
    ASSERT_NO_FATAL_FAILURE(RunUncut(kReport, First(2, kTables)));
    Check(kReport, {After(400), After(1200), Created(1), Closed(1), Renamed(1), Closed(2)});
}

// The same on the PostgreSQL test server: the server ends what a killed client left open.
class KilledServerRun : public KilledRun {
protected:
    void SetUp() override {
        QORDA_NEED_POSTGRES(uri);
        serverUri_ = *uri;
        KilledRun::SetUp();
    }
};

TEST_F(KilledServerRun, InitDbLeavesNoSchemasOrTheCompleteDemo) {
    Check(kInitDb, {After(500), After(2000), After(4000)});
}

TEST_F(KilledServerRun, MirrorLeavesEachOutputOldOrCompleteAndTheServerSound) {
    ASSERT_NO_FATAL_FAILURE(RunUncut(kMirror, First(3, kInvoices)));
    Check(kMirror, {After(300), Created(1), Closed(1), Renamed(1)});
}

} // namespace
