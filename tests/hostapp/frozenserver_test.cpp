// A server that stops answering ends a run within its time limit, with the translated text for
// it. The test freezes a throwaway server of its own (SIGSTOP on its postmaster: the shared test
// server must go on serving the other suites) and always thaws it before stopping it.

#include "childprocess.h"
#include "hostarguments.h"
#include "peers.h"
#include "scopedenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using HostRun = testsupport::ChildResult;

const std::string kBin = "/usr/lib/postgresql/15/bin/";

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A PostgreSQL cluster in a temporary folder, on a Unix socket only; its postmaster frozen on
// request and thawed, then stopped, when the object goes.
class OwnServer {
public:
    OwnServer() {
        ::chmod(folder_.path().toLocal8Bit().constData(), 0755);
        QDir(folder_.path()).mkdir("data");
        QDir(folder_.path()).mkdir("socket");
        if (::geteuid() == 0) {
            const passwd* owner = ::getpwnam("postgres");
            if (owner == nullptr)
                throw std::runtime_error("no postgres user to run the server");
            for (const char* sub : {"data", "socket"})
                if (::chown(Path(sub).c_str(), owner->pw_uid, owner->pw_gid) != 0)
                    throw std::runtime_error("cannot hand " + Path(sub) + " to postgres");
        }
        Run({kBin + "initdb", "-D", Path("data"), "-U", "postgres", "-A", "trust", "-E", "UTF8",
             "--locale=C.UTF-8"});
        Run({kBin + "pg_ctl", "-D", Path("data"), "-o",
             "-k " + Path("socket") + " -c listen_addresses='' -c fsync=off", "-l",
             Path("data/server.log"), "-w", "start"});
        started_ = true;
        QFile pidFile(QString::fromStdString(Path("data/postmaster.pid")));
        if (!pidFile.open(QIODevice::ReadOnly))
            throw std::runtime_error("the server wrote no postmaster.pid");
        postmaster_ = QString(pidFile.readLine()).trimmed().toInt();
    }
    ~OwnServer() {
        Thaw();
        if (started_) {
            try {
                Run({kBin + "pg_ctl", "-D", Path("data"), "-m", "immediate", "-w", "stop"});
            } catch (...) {
            }
        }
    }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    std::string Uri() const {
        return "postgresql:///postgres?host=" + Path("socket") + "&user=postgres";
    }
    // A URI whose socket folder does not exist: a connection refused at once.
    std::string AbsentUri() const {
        return "postgresql:///postgres?host=" + Path("absent") + "&user=postgres";
    }
    void Freeze() {
        frozen_ = ::kill(postmaster_, SIGSTOP) == 0;
        ASSERT_TRUE(frozen_);
    }
    void Thaw() {
        if (frozen_)
            ::kill(postmaster_, SIGCONT);
        frozen_ = false;
    }

private:
    std::string Path(const char* sub) const { return folder_.filePath(sub).toStdString(); }
    // The server started by pg_ctl lives on and keeps the descriptors it was given: its
    // output goes to /dev/null (and its log file), never to a pipe the test would wait on.
    static void Run(std::vector<std::string> command) {
        if (::geteuid() == 0)
            command.insert(command.begin(), {"/usr/sbin/runuser", "-u", "postgres", "--"});
        std::vector<char*> argv;
        for (std::string& word : command)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = -1;
        const int spawned =
            posix_spawn(&child, argv.front(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            throw std::runtime_error(command.front() + " " + command.back() + " failed");
    }

    QTemporaryDir folder_;
    bool started_ = false;
    bool frozen_ = false;
    pid_t postmaster_ = 0;
};

struct Frozen {
    const char* what;
    std::string uriSuffix;      // the URI's own settings
    const char* connectTimeout; // the deployment setting (QORDA_CONNECT_TIMEOUT)
    int limit;                  // seconds the run may wait for the server
};

TEST(FrozenServer, ARunEndsWithinItsLimitWithTheTextForIt) {
    if (::access((kBin + "initdb").c_str(), X_OK) != 0) {
        if (peers::Required())
            FAIL() << "no PostgreSQL server programs in " << kBin;
        GTEST_SKIP() << "no PostgreSQL server programs in " << kBin;
    }
    OwnServer server;
    ASSERT_NO_FATAL_FAILURE(server.Freeze());
    const QTemporaryDir outputs;
    const Frozen cases[] = {
        {"the deployment setting", "", "2", 2},
        {"the URI's own setting wins", "&connect_timeout=2", "600", 2},
    };
    // How long a run takes to start, fail at once and stop (a socket folder that does not
    // exist), measured beside each frozen run: a sanitised qorda-host on a loaded machine takes
    // seconds of its own, which a fixed margin mistook for a limit not taken.
    const auto timedRun = [&outputs](const std::string& uri) {
        QElapsedTimer clock;
        clock.start();
        auto run = testsupport::StartProgram(
            QORDA_HOST_EXE,
            hosttest::Arguments({"mirror", "morvelo", "--db", QString::fromStdString(uri),
                                 "--invoices", "1", "--dump", outputs.filePath("o.json"),
                                 "--language", "3"}));
        HostRun done = run.Finish(std::chrono::seconds(120));
        return std::pair{std::move(done), clock.elapsed()};
    };
    for (const Frozen& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::ScopedEnv setting("QORDA_CONNECT_TIMEOUT", c.connectTimeout);
        const auto [refused, overhead] = timedRun(server.AbsentUri());
        EXPECT_EQ(refused.exitCode, 1) << refused.err;
        const auto [done, waited] = timedRun(server.Uri() + c.uriSuffix);
        EXPECT_EQ(done.exitCode, 1) << done.err;
        EXPECT_TRUE(Contains(done.err, "The database server did not answer within the time limit"))
            << done.err;
        EXPECT_FALSE(Contains(done.err, "postgresql://")) << done.err;
        // The limit and the run's own start and stop, with a margin well short of the 8 s more
        // that the default limit (10 s) would take, so a setting not taken would show.
        EXPECT_GE(waited, c.limit * 1000);
        EXPECT_LT(waited, overhead + (c.limit + 4) * 1000)
            << "the run waited past its limit (a failing run took " << overhead << " ms)";
    }
    EXPECT_FALSE(QFile::exists(outputs.filePath("o.json")));
    server.Thaw();
}

} // namespace
