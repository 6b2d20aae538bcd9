#include "childprocess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <utility>

extern char** environ;

namespace testsupport {

namespace {

// The copy of the test program learns its job and arguments from these.
constexpr const char* kJobVariable = "QORDA_TEST_CHILD_JOB";
constexpr const char* kArgumentsVariable = "QORDA_TEST_CHILD_ARGUMENTS";
constexpr char kSeparator = '\x1F';
// A job's failure message goes to this descriptor, apart from what the job prints.
constexpr int kMessageFd = 3;

struct Job {
    ChildJobBody body;
    ChildJobFailure failure;
};

std::map<std::string, Job>& jobs() {
    static std::map<std::string, Job> registry;
    return registry;
}

// A pipe whose ends close themselves.
struct Pipe {
    Pipe() {
        if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        }
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void closeRead() { close(0); }
    void closeWrite() { close(1); }
    int read() const { return fds[0]; }
    int write() const { return fds[1]; }

private:
    void close(int end) {
        if (fds[end] >= 0) {
            ::close(std::exchange(fds[end], -1));
        }
    }
    std::array<int, 2> fds{-1, -1};
};

std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

// The kill switch, when there is one, is asked between rounds and ends the child once.
struct Switch {
    const KillSwitch* kill = nullptr;
    pid_t child = 0;

    std::chrono::milliseconds wait(std::chrono::milliseconds left) const {
        return kill != nullptr && !fired ? std::min(left, kill->interval) : left;
    }
    void check() {
        if (kill != nullptr && !fired && kill->fire()) {
            fired = ::kill(child, SIGKILL) == 0;
        }
    }
    bool fired = false;
};

// Feeds the input and drains the outputs until the child closes them or time runs out.
bool exchange(Pipe& in, const std::string& input, Pipe& out, Pipe& err, Pipe& message,
              ChildResult& result, std::chrono::steady_clock::time_point deadline, Switch& cut) {
    std::size_t fed = 0;
    if (input.empty()) {
        in.closeWrite();
    }
    struct Stream {
        Pipe* pipe;
        std::string* text;
    };
    std::array<Stream, 3> streams{
        {{&out, &result.out}, {&err, &result.err}, {&message, &result.message}}};
    for (;;) {
        std::vector<pollfd> fds;
        for (const Stream& s : streams) {
            if (s.pipe->read() >= 0) {
                fds.push_back({s.pipe->read(), POLLIN, 0});
            }
        }
        if (in.write() >= 0) {
            fds.push_back({in.write(), POLLOUT, 0});
        }
        if (fds.empty()) {
            return true;
        }
        const std::size_t streamFds = fds.size();
        if (cut.kill != nullptr && !cut.fired && cut.kill->wake >= 0) {
            fds.push_back({cut.kill->wake, POLLIN, 0});
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        if (::poll(fds.data(), fds.size(), static_cast<int>(cut.wait(left).count())) < 0 &&
            errno != EINTR) {
            return false;
        }
        cut.check();
        fds.resize(streamFds);
        for (const pollfd& p : fds) {
            if (p.revents == 0) {
                continue;
            }
            if (p.fd == in.write()) {
                const ssize_t n = ::write(p.fd, input.data() + fed, input.size() - fed);
                fed += n > 0 ? static_cast<std::size_t>(n) : 0;
                if (n < 0 || fed == input.size()) {
                    in.closeWrite();
                }
                continue;
            }
            for (const Stream& s : streams) {
                if (p.fd == s.pipe->read()) {
                    std::array<char, 4096> buffer{};
                    const ssize_t n = ::read(p.fd, buffer.data(), buffer.size());
                    if (n > 0) {
                        s.text->append(buffer.data(), static_cast<std::size_t>(n));
                    } else if (n == 0 || errno != EINTR) {
                        s.pipe->closeRead();
                    }
                }
            }
        }
    }
}

ChildResult spawn(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& extraEnvironment, const std::string& input,
                  std::chrono::seconds timeout, const KillSwitch* killSwitch = nullptr) {
    Pipe in, out, err, message;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read(), 0);
    posix_spawn_file_actions_adddup2(&actions, out.write(), 1);
    posix_spawn_file_actions_adddup2(&actions, err.write(), 2);
    posix_spawn_file_actions_adddup2(&actions, message.write(), kMessageFd);

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env = environmentWith(extraEnvironment);
    std::vector<char*> argvPointers = pointers(argv);
    std::vector<char*> envPointers = pointers(env);
    pid_t child = 0;
    const int rc = ::posix_spawnp(&child, program.c_str(), &actions, nullptr, argvPointers.data(),
                                  envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    ChildResult result;
    if (rc != 0) {
        result.err = program + ": " + std::strerror(rc);
        return result;
    }
    in.closeRead();
    out.closeWrite();
    err.closeWrite();
    message.closeWrite();
    Switch cut{killSwitch, child};
    const bool finished = exchange(in, input, out, err, message, result,
                                   std::chrono::steady_clock::now() + timeout, cut);
    if (!finished) {
        ::kill(child, SIGKILL);
        result.err += "\n<killed after " + std::to_string(timeout.count()) + " s>";
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = finished && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A child that ended by itself just before the switch fired was not cut short.
    result.cutShort = cut.fired && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return result;
}

std::string joined(const std::vector<std::string>& arguments) {
    std::string out;
    for (const std::string& a : arguments) {
        out += a;
        out += kSeparator;
    }
    return out;
}

std::vector<std::string> split(const char* text) {
    std::vector<std::string> out;
    std::string current;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == kSeparator) {
            out.push_back(std::exchange(current, {}));
        } else {
            current += *c;
        }
    }
    return out;
}

// Runs the job of this copy and ends the process with its code, whatever the job did.
class JobTest : public ::testing::Test {
public:
    JobTest(Job job, std::vector<std::string> arguments)
        : job_(std::move(job)), arguments_(std::move(arguments)) {}
    void TestBody() override {
        int code = 1;
        std::string failure;
        try {
            code = job_.body(arguments_);
        } catch (const std::exception& e) {
            code = job_.failure ? job_.failure(e) : 1;
            failure = e.what();
        } catch (...) {
            failure = "an exception that is not a std::exception";
        }
        if (!failure.empty() && ::write(kMessageFd, failure.data(), failure.size()) < 0) {
            code = 1;
        }
        std::fflush(nullptr);
        std::_Exit(code);
    }

private:
    Job job_;
    std::vector<std::string> arguments_;
};

} // namespace

ChildResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& input, std::chrono::seconds timeout) {
    return spawn(program, arguments, {}, input, timeout);
}

ChildResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const KillSwitch& killSwitch, std::chrono::seconds timeout) {
    return spawn(program, arguments, {}, {}, timeout, &killSwitch);
}

ChildJob::ChildJob(const std::string& name, ChildJobBody body, ChildJobFailure failure) {
    jobs()[name] = Job{std::move(body), std::move(failure)};
}

ChildResult RunChildJob(const std::string& name, const std::vector<std::string>& arguments) {
    if (jobs().count(name) == 0) {
        throw std::logic_error("no child job " + name);
    }
    return spawn("/proc/self/exe", {"--gtest_filter=QordaChildJob.Run"},
                 {std::string(kJobVariable) + "=" + name,
                  std::string(kArgumentsVariable) + "=" + joined(arguments)},
                 {}, std::chrono::seconds(240));
}

void PrepareChildJob() {
    const char* name = std::getenv(kJobVariable);
    if (name == nullptr) {
        return;
    }
    const auto found = jobs().find(name);
    if (found == jobs().end()) {
        std::fprintf(stderr, "no child job %s\n", name);
        std::_Exit(1);
    }
    const char* arguments = std::getenv(kArgumentsVariable);
    Job job = found->second;
    std::vector<std::string> args = split(arguments != nullptr ? arguments : "");
    // The job's own children are not jobs.
    ::unsetenv(kJobVariable);
    ::unsetenv(kArgumentsVariable);
    // GoogleTest owns the tests its factories make.
    ::testing::RegisterTest("QordaChildJob", "Run", nullptr, nullptr, __FILE__, __LINE__,
                            [job, args]() -> ::testing::Test* { return new JobTest(job, args); });
    ::testing::GTEST_FLAG(filter) = "QordaChildJob.Run";
}

} // namespace testsupport
