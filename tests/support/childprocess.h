#pragma once
// The one way a test runs another process: a program with its arguments (no shell between), or a
// job of the test program itself run in a fresh copy of it. The child is waited for, its standard
// output and error are kept apart, and a child that outlives the timeout is killed.
//
// A job is for code that must run in a process of its own (a host command that loads and unloads
// the plug-in, a clock broken for good): the copy runs the job alone, in the test program's
// environment (its QApplication included), and exits with the job's code; it never goes on into
// the rest of the suite, and it starts with none of the parent's threads.

#include <chrono>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct ChildResult {
    int exitCode = -1;     // -1 when the child did not exit normally (killed, timed out)
    std::string out;       // standard output
    std::string err;       // standard error
    std::string message;   // a job's failure: the what() of the exception that left it
    bool cutShort = false; // the kill switch ended the child (see KillSwitch)
};

// Runs program (looked up on PATH when it holds no slash) with arguments; `input` is its
// standard input.
ChildResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& input = {},
                       std::chrono::seconds timeout = std::chrono::seconds(240));

// Ends a child with SIGKILL at a moment the test chooses, for runs cut short: `fire` is asked
// each time `wake` (an inotify descriptor, say; -1 for none) turns readable and at least every
// `interval`, and the first true kills the child. `fire` drains `wake` itself.
struct KillSwitch {
    std::function<bool()> fire;
    int wake = -1;
    std::chrono::milliseconds interval{1};
};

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
