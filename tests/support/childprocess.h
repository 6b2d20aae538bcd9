#pragma once
// The one way a test runs another process: a program with its arguments (no shell between), or a
// job of the test program itself run in a fresh copy of it. The child is waited for, its standard
// output and error are kept apart, and a child that outlives the timeout is killed. A child the
// test needs running while it does something else is started, then finished (or killed) through
// its handle; a handle that goes with its child still running kills and reaps it.
//
// A job is for code that must run in a process of its own (a host command that loads and unloads
// the plug-in, a clock broken for good): the copy runs the job alone, in the test program's
// environment (its QApplication included), and exits with the job's code; it never goes on into
// the rest of the suite, and it starts with none of the parent's threads.

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace testsupport {

struct ChildResult {
    int exitCode = -1;     // -1 when the child did not exit normally (killed, timed out)
    std::string out;       // standard output
    std::string err;       // standard error
    std::string message;   // a job's failure: the what() of the exception that left it
    bool cutShort = false; // the test ended the child (a KillSwitch, RunningChild::Kill)
    bool timedOut = false; // killed for outliving its timeout
};

// Ends a child with SIGKILL at a moment the test chooses, for runs cut short: `fire` is asked
// each time `wake` (an inotify descriptor, say; -1 for none) turns readable and at least every
// `interval`, and the first true kills the child. `fire` drains `wake` itself.
struct KillSwitch {
    std::function<bool()> fire;
    int wake = -1;
    std::chrono::milliseconds interval{1};
};

// Changes to the child's environment, each NAME=VALUE: NAME is added, or replaces the value the
// test program has.
using EnvironmentChanges = std::vector<std::string>;

// A child started by StartProgram. Its output is read only when the handle is asked (running(),
// Finish): a test that lets a talkative child run asks running() now and then, or the child
// waits on a full pipe.
class RunningChild {
public:
    RunningChild(RunningChild&&) noexcept;
    RunningChild& operator=(RunningChild&&) noexcept;
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;
    // Kills a child still running and reaps it.
    ~RunningChild();

    // -1 when the program could not be started.
    pid_t pid() const;
    // False once the child has exited (it is reaped then) or could not be started.
    bool running();
    // What the child wrote to its standard error up to the last running() or Finish.
    const std::string& err() const;
    // Waits for the child to end and close its outputs, killing it after `timeout`. Later
    // calls return the same result.
    ChildResult Finish(std::chrono::seconds timeout = std::chrono::seconds(240));
    // Finish, with a kill switch asked while waiting.
    ChildResult Finish(const KillSwitch& killSwitch,
                       std::chrono::seconds timeout = std::chrono::seconds(240));
    // Ends the child with SIGKILL now; Finish then collects it.
    void Kill();

    struct State;

private:
    explicit RunningChild(std::unique_ptr<State> state);
    friend RunningChild StartProgram(const std::string&, const std::vector<std::string>&,
                                     const EnvironmentChanges&, const std::string&);
    std::unique_ptr<State> state_;
};

// Starts program (looked up on PATH when it holds no slash) with arguments, in the test
// program's environment with `environment` changed; `input` is its standard input.
RunningChild StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const EnvironmentChanges& environment = {},
                          const std::string& input = {});

// Runs program with arguments to its end; `input` is its standard input.
ChildResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& input = {},
                       std::chrono::seconds timeout = std::chrono::seconds(240));

// RunProgram with a kill switch; the result's cutShort tells whether the switch fired before the
// child ended by itself.
ChildResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const KillSwitch& killSwitch,
                       std::chrono::seconds timeout = std::chrono::seconds(240));

using ChildJobBody = std::function<int(const std::vector<std::string>& arguments)>;
// The exit code a job gives an exception that left it.
using ChildJobFailure = std::function<int(const std::exception&)>;

// Registers a job under a name, at static initialisation of the test program.
class ChildJob {
public:
    ChildJob(const std::string& name, ChildJobBody body, ChildJobFailure failure = nullptr);
};

// Runs the job in a fresh copy of this test program with the arguments.
ChildResult RunChildJob(const std::string& name, const std::vector<std::string>& arguments);

// Called by the shared main(): when this process is the copy RunChildJob started, registers the
// test that runs its job and narrows the run to it.
void PrepareChildJob();

} // namespace testsupport
