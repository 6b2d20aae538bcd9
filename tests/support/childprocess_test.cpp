// The test programs' one way to run a child: what comes back from it, the environment it sees,
// its input, and children ended by the test, by a timeout or by their handle going.

#include "childprocess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::ChildResult;
using testsupport::KillSwitch;
using testsupport::RunningChild;
using testsupport::RunProgram;
using testsupport::StartProgram;

// One row of the table below. Exit code and standard output must match whole; `err` is a prefix,
// because the text after it may vary.
struct Outcome {
    const char* what;
    std::string program;
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;
    std::string err; // the start of standard error
};

TEST(ChildProcess, ExitCodeAndOutputsComeBackApart) {
    // In the third row "sh" becomes $0, so "$@" begins at "a b". The child's printf repeats its
    // format for each argument, so four arguments give four bracketed groups; a shell in between
    // would have split "a b" and expanded $HOME and *.
    const Outcome cases[] = {
        {"output only", "/bin/sh", {"-c", "printf 'one\\ntwo\\n'"}, 0, "one\ntwo\n", ""},
        {"both outputs and a code",
         "/bin/sh",
         {"-c", "printf out; printf err >&2; exit 7"},
         7,
         "out",
         "err"},
        {"arguments as given, no shell between",
         "/bin/sh",
         {"-c", "printf '[%s]' \"$@\"", "sh", "a b", "$HOME", "*", "'q'"},
         0,
         "[a b][$HOME][*]['q']",
         ""},
        {"looked up on PATH", "printf", {"%s", "found"}, 0, "found", ""},
        {"ended by a signal", "/bin/sh", {"-c", "printf before; kill -TERM $$"}, -1, "before", ""},
        {"no such program", "qorda-no-such-program", {}, -1, "", "qorda-no-such-program: "},
    };
    for (const Outcome& c : cases) {
        SCOPED_TRACE(c.what);
        const ChildResult run = RunProgram(c.program, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
        // An empty `err` is a prefix of anything, so the line above proves nothing for such rows;
        // this one demands that standard error be really empty there.
        EXPECT_EQ(run.err.empty(), c.err.empty()) << run.err;
        EXPECT_FALSE(run.cutShort);
        EXPECT_FALSE(run.timedOut);
    }
}

// The entries of the child's environment whose names start with QORDA_CHILD_, in its order:
// env prints what the child was given, with nothing merged on the way.
std::vector<std::string> ChildEntries(const testsupport::EnvironmentChanges& changes) {
    // StartProgram with Finish, since RunProgram takes no environment changes.
    const ChildResult run = StartProgram("env", {}, changes).Finish();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> entries;
    std::size_t start = 0;
    // Each pass takes one line ended by a newline; `start` moves past that newline before the next
    // search.
    for (std::size_t end = run.out.find('\n'); end != std::string::npos;
         start = end + 1, end = run.out.find('\n', start)) {
        const std::string line = run.out.substr(start, end - start);
        if (line.starts_with("QORDA_CHILD_")) {
            entries.push_back(line);
        }
    }
    return entries;
}

TEST(ChildProcess, EnvironmentChangesAddOrReplaceWhatTheTestProgramHas) {
    // Set in the test program itself before any child starts, so each case begins with an
    // inherited value. The expected entries are compared in order: an added name comes after the
    // inherited one, and a replaced one appears once.
    ASSERT_EQ(::setenv("QORDA_CHILD_VARIABLE", "parent", 1), 0);
    struct Case {
        const char* what;
        testsupport::EnvironmentChanges changes;
        std::vector<std::string> entries;
    } const cases[] = {
        {"unchanged", {}, {"QORDA_CHILD_VARIABLE=parent"}},
        {"replaced", {"QORDA_CHILD_VARIABLE=child"}, {"QORDA_CHILD_VARIABLE=child"}},
        {"replaced by an empty value", {"QORDA_CHILD_VARIABLE="}, {"QORDA_CHILD_VARIABLE="}},
        {"added, an equals sign in the value",
         {"QORDA_CHILD_ADDED=a=b"},
         {"QORDA_CHILD_VARIABLE=parent", "QORDA_CHILD_ADDED=a=b"}},
        {"a name that only starts like another",
         {"QORDA_CHILD_VARIABLE_NOT=x"},
         {"QORDA_CHILD_VARIABLE=parent", "QORDA_CHILD_VARIABLE_NOT=x"}},
        {"the last of two changes",
         {"QORDA_CHILD_ADDED=1", "QORDA_CHILD_ADDED=2"},
         {"QORDA_CHILD_VARIABLE=parent", "QORDA_CHILD_ADDED=2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChildEntries(c.changes), c.entries);
    }
    // A change needs an equals sign with a non-empty name before it; otherwise StartProgram
    // throws.
    for (const char* wrong : {"NO_EQUALS", "=value"}) {
        EXPECT_THROW(StartProgram("true", {}, {std::string(wrong)}), std::invalid_argument)
            << wrong;
    }
    ::unsetenv("QORDA_CHILD_VARIABLE");
}

TEST(ChildProcess, InputReachesTheChildOrIsDroppedWhenItStopsReading) {
    // More than a pipe holds each way: the input must go on while the output is read.
    std::string large;
    // Stops at the first line that brings the size to 1000000 bytes or more. The numbers differ
    // from line to line, so lost or reordered pieces would show in the comparison.
    for (int i = 0; large.size() < 1000000; ++i) {
        large += std::to_string(i) + '\n';
    }
    const ChildResult echoed = RunProgram("cat", {}, large, std::chrono::seconds(60));
    EXPECT_EQ(echoed.exitCode, 0) << echoed.err.substr(0, 200);
    // EXPECT_TRUE on the comparison, not EXPECT_EQ, keeps a failure from printing both megabyte
    // strings.
    EXPECT_TRUE(echoed.out == large) << echoed.out.size() << " of " << large.size() << " bytes";

    // A child gone without reading leaves the test program running, and its own code.
    const ChildResult ignored =
        RunProgram("/bin/sh", {"-c", "exec 0<&-; exit 3"}, large, std::chrono::seconds(60));
    // Writing to a pipe nobody reads raises SIGPIPE, which by default ends the writer; reaching
    // this line with code 3 shows that neither the signal nor the failed write got in the way.
    EXPECT_EQ(ignored.exitCode, 3) << ignored.err;
}

// Waits, a bounded while, for the child to exit by itself.
bool Exits(RunningChild& child) {
    // At least 30 s in all (3000 waits of 10 ms). Asking running() also reads the child's output,
    // so the loop itself keeps a talkative child from blocking on a full pipe.
    for (int i = 0; i < 3000 && child.running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !child.running();
}

TEST(ChildProcess, ARunningChildIsAskedAboutWhileItWritesMoreThanAPipeHolds) {
    // The child writes a million bytes to standard error before it reads its input, so it gets to
    // `read` only if running() keeps emptying the pipe.
    RunningChild child = StartProgram(
        "/bin/sh", {"-c", "head -c 1000000 /dev/zero | tr '\\0' e >&2; read line; echo $line"}, {},
        "next\n");
    EXPECT_GT(child.pid(), 0);
    ASSERT_TRUE(Exits(child)) << "the child stalled after " << child.err().size() << " bytes";
    EXPECT_EQ(child.err().size(), 1000000u);
    const ChildResult run = child.Finish();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "next\n");
    EXPECT_EQ(run.err, std::string(1000000, 'e'));
    // The child was reaped before the first Finish, so the handle must answer from what it kept,
    // and a second Finish must give the same result.
    EXPECT_FALSE(child.running());
    const ChildResult again = child.Finish();
    EXPECT_EQ(again.exitCode, run.exitCode);
    EXPECT_EQ(again.out, run.out);
}

// A process id this test program can no longer wait for is gone for good (never a zombie).
bool Reaped(pid_t pid) {
    int status = 0;
    // waitpid returns 0 for a child still running and its id for a zombie; only an id that is no
    // longer our child gives ECHILD. Signal 0 sends nothing and just asks whether the process
    // exists.
    return ::waitpid(pid, &status, WNOHANG) < 0 && errno == ECHILD && ::kill(pid, 0) < 0;
}

TEST(ChildProcess, AChildEndedByTheTestIsCutShort) {
    struct Case {
        const char* what;
        std::function<ChildResult(RunningChild&)> end;
    } const cases[] = {
        {"killed",
         [](RunningChild& child) {
             child.Kill();
             return child.Finish();
         }},
        {"a kill switch",
         [](RunningChild& child) {
             int asked = 0;
             // With no descriptor to wake it, the switch is asked by interval alone: two answers
             // of false, then the third ask kills. `asked` is captured by reference and outlives
             // the Finish call.
             return child.Finish(
                 KillSwitch{[&asked] { return ++asked == 3; }, -1, std::chrono::milliseconds(5)});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // `exec` puts sleep in the shell's place, so SIGKILL hits the sleeper itself and no
        // grandchild is left holding the output pipes, whose closing Finish waits for.
        RunningChild child = StartProgram("/bin/sh", {"-c", "printf started >&2; exec sleep 120"});
        // Waits for the child's first words, so that the kill cannot come before they are written.
        for (int i = 0; i < 3000 && child.running() && child.err().empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(child.err(), "started");
        ASSERT_TRUE(child.running());
        const ChildResult run = c.end(child);
        EXPECT_EQ(run.exitCode, -1);
        EXPECT_TRUE(run.cutShort);
        EXPECT_EQ(run.err, "started");
        EXPECT_FALSE(child.running());
        EXPECT_TRUE(Reaped(child.pid()));
    }
    // A child that ended by itself just before the test killed it ran its course.
    RunningChild done = StartProgram("/bin/sh", {"-c", "exit 4"});
    siginfo_t info{};
    // WNOWAIT waits for the exit but leaves the child unreaped, so Kill comes surely after the end
    // while the handle can still collect the exit code.
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(done.pid()), &info, WEXITED | WNOWAIT), 0);
    done.Kill();
    const ChildResult finished = done.Finish();
    EXPECT_EQ(finished.exitCode, 4);
    EXPECT_FALSE(finished.cutShort);
}

TEST(ChildProcess, AHandleGoneOrATimeoutLeavesNoProcess) {
    pid_t dropped = -1;
    {
        const RunningChild child = StartProgram("sleep", {"120"});
        // The id is kept outside the block because the handle is gone when it is checked.
        dropped = child.pid();
        ASSERT_GT(dropped, 0);
    }
    EXPECT_TRUE(Reaped(dropped));

    std::optional<RunningChild> replaced = StartProgram("sleep", {"120"});
    const pid_t first = replaced->pid();
    // Assigning to a filled optional move-assigns the handle inside, which must kill and reap the
    // first sleep before taking over the new child.
    replaced = StartProgram("true", {});
    EXPECT_TRUE(Reaped(first));
    EXPECT_EQ(replaced->Finish().exitCode, 0);

    RunningChild slow = StartProgram("/bin/sh", {"-c", "printf partial; exec sleep 120"});
    // One second against a sleep of 120: the output written before the kill is kept, a note is
    // added to standard error, and `timedOut` is set rather than `cutShort`.
    const ChildResult timedOut = slow.Finish(std::chrono::seconds(1));
    EXPECT_EQ(timedOut.exitCode, -1);
    EXPECT_FALSE(timedOut.cutShort);
    EXPECT_TRUE(timedOut.timedOut);
    EXPECT_EQ(timedOut.out, "partial");
    EXPECT_NE(timedOut.err.find("killed after 1 s"), std::string::npos) << timedOut.err;
    EXPECT_TRUE(Reaped(slow.pid()));
}

} // namespace
