/*
 * Runs other programs for the tests, feeds their input and collects output, errors and exit status
 * without letting either side block on a full pipe. StartProgram spawns the child with four pipes;
 * Finish then polls these until they are closed or time runs out, and reaps the process. A child
 * job uses the same path to start the test program again, with the job's name and arguments in the
 * environment. In that copy PrepareChildJob has to run after the jobs are registered and before
 * the tests start; it adds one test that runs the job and ends the process.
 */
#include "childprocess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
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
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

extern char** environ;

namespace testsupport {

namespace {

// The copy of the test program learns its job and arguments from these.
constexpr const char* kJobVariable = "QORDA_TEST_CHILD_JOB";
constexpr const char* kArgumentsVariable = "QORDA_TEST_CHILD_ARGUMENTS";
// Ends each argument in the joined text, so an argument must not contain this character itself.
constexpr char kSeparator = '\x1F';
// A job's failure message goes to this descriptor, apart from what the job prints.
constexpr int kMessageFd = 3;

struct Job {
    ChildJobBody body;
    ChildJobFailure failure;
};

// Built on first use, so a ChildJob constructed during static initialisation in another source
// file finds it ready.
std::map<std::string, Job>& jobs() {
    static std::map<std::string, Job> registry;
    return registry;
}

// A pipe whose ends close themselves.
struct Pipe {
    Pipe() {
        // Close-on-exec keeps these descriptors out of spawned programs; a child gets only the
        // duplicates made for it. A child that inherited the write end of its own input would
        // never see that input end.
        if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        }
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    // A copy would close the same descriptors a second time.
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void closeRead() { close(0); }
    void closeWrite() { close(1); }
    int read() const { return fds[0]; }
    int write() const { return fds[1]; }

private:
    void close(int end) {
        // -1 marks a closed end. It makes a second close harmless, and the polling loop uses it to
        // leave the end out.
        if (fds[end] >= 0) {
            ::close(std::exchange(fds[end], -1));
        }
    }
    std::array<int, 2> fds{-1, -1};
};

// The test program's environment with the changes made: a NAME given replaces the one there,
// since the first of two entries is the one a child would see.
std::vector<std::string> environmentWith(const EnvironmentChanges& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    for (const std::string& change : changes) {
        const std::size_t equals = change.find('=');
        if (equals == std::string::npos || equals == 0) {
            throw std::invalid_argument("not NAME=VALUE: " + change);
        }
        // The name is compared with its equals sign: a change of "A=1" removes "A=0" but leaves
        // "AB=0" alone.
        const std::string_view name(change.data(), equals + 1);
        std::erase_if(env, [name](const std::string& entry) { return entry.starts_with(name); });
        env.push_back(change);
    }
    return env;
}

// The pointers lead into the given strings, which must stay alive and unchanged while the result
// is in use. The final null ends the list, as the spawn call requires.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

// Writes to a child's input whose reader may have gone: the SIGPIPE that would end the test
// program is held back on this thread and taken away, leaving the EPIPE.
ssize_t writeQuietly(int fd, const char* data, std::size_t size) {
    sigset_t pipeSignal;
    sigset_t before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    const ssize_t written = ::write(fd, data, size);
    // The calls below may change errno, and feed decides by it, so it is put back before
    // returning.
    const int error = errno;
    if (written < 0 && error == EPIPE) {
        // A zero timeout takes a pending signal without waiting. It must be gone before the old
        // mask returns, or it would be delivered then.
        const timespec none{};
        while (::sigtimedwait(&pipeSignal, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return written;
}

} // namespace

// Everything known about one child. It is held by pointer, so that moving a RunningChild leaves
// the pipes and the process id where they are.
struct RunningChild::State {
    pid_t pid = -1;
    Pipe in, out, err, message;
    std::string input;
    // The number of input bytes already written; the next write starts there.
    std::size_t fed = 0;
    ChildResult result;
    std::optional<int> status; // once reaped; empty too when another waiter took it
    bool reaped = false;
    bool killedByTest = false;
    bool finished = false;

    // One wait of at most `wait` on the pipes (and the switch's wake descriptor): reads what
    // came, feeds input, asks the switch. -1 once every pipe is closed, else how many were ready.
    int round(std::chrono::milliseconds wait, const KillSwitch* killSwitch) {
        struct Stream {
            Pipe* pipe;
            std::string* text;
        };
        const std::array<Stream, 3> streams{
            {{&out, &result.out}, {&err, &result.err}, {&message, &result.message}}};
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
            return -1;
        }
        // The wake descriptor is added after the streams, so cutting the list back to this size
        // keeps it from being counted or read as a stream.
        const std::size_t streamFds = fds.size();
        const bool asking = killSwitch != nullptr && !killedByTest;
        if (asking && killSwitch->wake >= 0) {
            fds.push_back({killSwitch->wake, POLLIN, 0});
        }
        // The wait is capped at the switch's interval, so the switch is asked regularly even while
        // the child is silent: with 5000 ms left and an interval of 50 ms, poll waits 50 ms at
        // most.
        const auto timeout = asking ? std::min(wait, killSwitch->interval) : wait;
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(timeout.count()));
        // An interrupted poll counts as a round in which nothing was ready.
        if (ready < 0 && errno != EINTR) {
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        }
        // The switch is asked in each round, whether or not its descriptor woke the poll. Once a
        // kill has succeeded it is not asked again.
        if (asking && killSwitch->fire()) {
            kill();
        }
        fds.resize(streamFds);
        int streamsReady = 0;
        for (const pollfd& p : fds) {
            // Any event counts, not only the one asked for: a hangup also has to reach drain,
            // which then sees the end and closes the pipe.
            if (p.revents == 0) {
                continue;
            }
            ++streamsReady;
            if (p.fd == in.write()) {
                feed();
                continue;
            }
            for (const Stream& s : streams) {
                if (p.fd == s.pipe->read()) {
                    drain(*s.pipe, *s.text);
                }
            }
        }
        return streamsReady;
    }

    void feed() {
        // The descriptor is non-blocking, so a write may take only part. If 65536 of 100000 bytes
        // go through, fed becomes 65536 and the next round offers the remaining 34464.
        const ssize_t n = writeQuietly(in.write(), input.data() + fed, input.size() - fed);
        fed += n > 0 ? static_cast<std::size_t>(n) : 0;
        // Closing after the last byte gives the child its end of input. A child that stopped
        // reading also ends the feeding, while EAGAIN and EINTR leave the rest for a later round.
        if ((n < 0 && errno != EAGAIN && errno != EINTR) || fed == input.size()) {
            in.closeWrite();
        }
    }

    // Reads once per call, as poll has promised only that one read will not block. More data is
    // picked up in the next round.
    static void drain(Pipe& pipe, std::string& text) {
        std::array<char, 4096> buffer{};
        const ssize_t n = ::read(pipe.read(), buffer.data(), buffer.size());
        if (n > 0) {
            text.append(buffer.data(), static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            pipe.closeRead();
        }
    }

    // Takes the child's exit status; without `block`, only when it has exited already.
    bool reap(bool block) {
        while (!reaped && pid > 0) {
            int code = 0;
            const pid_t r = ::waitpid(pid, &code, block ? 0 : WNOHANG);
            // waitpid gives 0 only in the non-blocking case, when the child is still running. An
            // error other than EINTR means there is nothing left to wait for, so the child counts
            // as reaped but its status stays empty.
            if (r == pid) {
                status = code;
                reaped = true;
            } else if (r == 0) {
                return false;
            } else if (errno != EINTR) {
                reaped = true;
            }
        }
        return true;
    }

    // A reaped child's process id may already be another process's: it is never signalled.
    void kill() {
        if (!reaped && pid > 0 && ::kill(pid, SIGKILL) == 0) {
            killedByTest = true;
        }
    }

    void closeAll() {
        in.closeWrite();
        out.closeRead();
        err.closeRead();
        message.closeRead();
    }

    ChildResult finish(std::chrono::seconds timeout, const KillSwitch* killSwitch) {
        // The process can be reaped only once, so a repeated call returns the stored result.
        if (finished) {
            return result;
        }
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        bool timedOut = false;
        for (;;) {
            // Rounded down to whole milliseconds: less than one left counts as time run out.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                timedOut = true;
                break;
            }
            // The loop ends when all pipes are closed, not when the child exits. A grandchild that
            // still holds an output pipe keeps it going until the deadline.
            if (round(left, killSwitch) < 0) {
                break;
            }
        }
        if (timedOut) {
            // A child that has just exited is reaped here and not signalled. The signal is sent
            // directly and not through kill(), so that a timeout is not recorded as a kill by the
            // switch.
            if (!reap(false)) {
                ::kill(pid, SIGKILL);
            }
            result.err += "\n<killed after " + std::to_string(timeout.count()) + " s>";
        }
        closeAll();
        reap(true);
        finished = true;
        const bool exited = status && WIFEXITED(*status);
        // An exit code of 3 is reported as 3; a timeout, an end by signal or an unknown status
        // gives -1.
        result.exitCode = !timedOut && exited ? WEXITSTATUS(*status) : -1;
        result.timedOut = timedOut;
        // A child that ended by itself just before the test killed it was not cut short.
        result.cutShort =
            killedByTest && status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL;
        return result;
    }
};

RunningChild::RunningChild(std::unique_ptr<State> state) : state_(std::move(state)) {}
RunningChild::RunningChild(RunningChild&&) noexcept = default;

RunningChild& RunningChild::operator=(RunningChild&& other) noexcept {
    if (this != &other) {
        // The child held so far moves into a local whose destructor kills and reaps it. Assigning
        // state_ alone would free the state and leave the process running.
        const RunningChild replaced(std::move(*this));
        state_ = std::move(other.state_);
    }
    return *this;
}

RunningChild::~RunningChild() {
    // A moved-from object has no state, and a finished child is already reaped. Otherwise the
    // child is killed before the blocking wait, which could last as long as the child does.
    if (state_ == nullptr || state_->finished) {
        return;
    }
    state_->kill();
    state_->closeAll();
    state_->reap(true);
}

pid_t RunningChild::pid() const {
    return state_->pid;
}

bool RunningChild::running() {
    if (state_->finished) {
        return false;
    }
    // What waits in the pipes now, a pipe's worth at most, so the child can go on writing.
    for (int i = 0; i < 16 && state_->round(std::chrono::milliseconds(0), nullptr) > 0; ++i) {
    }
    // The check does not block, and a status found here is kept for Finish.
    return !state_->reap(false);
}

// Holds what has been read so far; it grows only while running() or Finish() polls the pipes.
const std::string& RunningChild::err() const {
    return state_->result.err;
}

ChildResult RunningChild::Finish(std::chrono::seconds timeout) {
    return state_->finish(timeout, nullptr);
}

ChildResult RunningChild::Finish(const KillSwitch& killSwitch, std::chrono::seconds timeout) {
    return state_->finish(timeout, &killSwitch);
}

void RunningChild::Kill() {
    state_->kill();
}

RunningChild StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const EnvironmentChanges& environment, const std::string& input) {
    auto state = std::make_unique<RunningChild::State>();
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env = environmentWith(environment);
    // These point into argv and env, so neither may change before the spawn.
    std::vector<char*> argvPointers = pointers(argv);
    std::vector<char*> envPointers = pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates become the child's descriptors 0 to 3 and, unlike their sources, stay open
    // across exec.
    posix_spawn_file_actions_adddup2(&actions, state->in.read(), 0);
    posix_spawn_file_actions_adddup2(&actions, state->out.write(), 1);
    posix_spawn_file_actions_adddup2(&actions, state->err.write(), 2);
    posix_spawn_file_actions_adddup2(&actions, state->message.write(), kMessageFd);
    pid_t child = 0;
    // Returns the error number itself and does not report through errno, which is why rc is used
    // for the message. A name without a slash is searched for in PATH.
    const int rc = ::posix_spawnp(&child, program.c_str(), &actions, nullptr, argvPointers.data(),
                                  envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up the child's ends. If it kept a write end, reading that pipe would never
    // reach its end and Finish would run into its timeout.
    state->in.closeRead();
    state->out.closeWrite();
    state->err.closeWrite();
    state->message.closeWrite();
    // A failed start is not thrown: the caller gets a finished child whose error text gives the
    // reason.
    if (rc != 0) {
        state->result.err = program + ": " + std::strerror(rc);
        state->closeAll();
        state->finished = true;
        return RunningChild(std::move(state));
    }
    state->pid = child;
    state->input = input;
    // With nothing to send, the child sees the end of its input at once.
    if (input.empty()) {
        state->in.closeWrite();
    } else {
        // A child busy writing its output must not hold up the input it has yet to read.
        ::fcntl(state->in.write(), F_SETFL, ::fcntl(state->in.write(), F_GETFL) | O_NONBLOCK);
    }
    return RunningChild(std::move(state));
}

namespace {

// Each argument is followed by the separator, not just parted by it, so empty arguments survive:
// "a", "" and "b" give three separators and split returns the same three. No arguments give an
// empty text.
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
    // Does not return: the process ends here, so the exit code is the job's and not GoogleTest's.
    void TestBody() override {
        int code = 1;
        std::string failure;
        try {
            code = job_.body(arguments_);
        } catch (const std::exception& e) {
            // A job may map its exception to an exit code of its own; without a mapping, the code
            // is 1.
            code = job_.failure ? job_.failure(e) : 1;
            failure = e.what();
        } catch (...) {
            failure = "an exception that is not a std::exception";
        }
        // A message that cannot be delivered turns the code into 1, so the failure is not lost
        // silently.
        if (!failure.empty() && ::write(kMessageFd, failure.data(), failure.size()) < 0) {
            code = 1;
        }
        // _Exit runs no destructors or exit handlers and need not flush the C streams, so they are
        // flushed first.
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
    return StartProgram(program, arguments, {}, input).Finish(timeout);
}

ChildResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const KillSwitch& killSwitch, std::chrono::seconds timeout) {
    return StartProgram(program, arguments).Finish(killSwitch, timeout);
}

// A second job with the same name replaces the first.
ChildJob::ChildJob(const std::string& name, ChildJobBody body, ChildJobFailure failure) {
    jobs()[name] = Job{std::move(body), std::move(failure)};
}

ChildResult RunChildJob(const std::string& name, const std::vector<std::string>& arguments) {
    // Checked in the parent, where a mistyped name can be reported as an exception before a
    // process is started.
    if (jobs().count(name) == 0) {
        throw std::logic_error("no child job " + name);
    }
    // /proc/self/exe is the running test program, so the copy has the same jobs registered. The
    // job's name travels in the environment, where PrepareChildJob looks for it.
    return StartProgram("/proc/self/exe", {"--gtest_filter=QordaChildJob.Run"},
                        {std::string(kJobVariable) + "=" + name,
                         std::string(kArgumentsVariable) + "=" + joined(arguments)})
        .Finish();
}

void PrepareChildJob() {
    const char* name = std::getenv(kJobVariable);
    // Without the variable this is an ordinary test run and nothing is changed.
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
    // The arguments are copied out before the variable is removed below, since the pointer from
    // getenv need not stay valid after that.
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
