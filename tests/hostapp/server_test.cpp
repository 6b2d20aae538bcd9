// qorda-host against a PostgreSQL server: init-db, statements, and the faults a server brings
// (down, a password on the command line). Many workstations at once: workstations_test.cpp.

#include "childprocess.h"
#include "hostarguments.h"
#include "scratchserver.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

using HostRun = testsupport::ChildResult;

using hosttest::Arguments;

testsupport::RunningChild Start(const QStringList& args) {
    return testsupport::StartProgram(QORDA_HOST_EXE, Arguments(args));
}

HostRun Finish(testsupport::RunningChild& process) {
    const HostRun run = process.Finish();
    EXPECT_FALSE(run.timedOut) << "qorda-host did not finish";
    return run;
}

HostRun Host(const QStringList& args) {
    auto process = Start(args);
    return Finish(process);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// One server database and one SQLite file with the demo, made by the command under test.
class ServerHost : public ::testing::Test {
protected:
    void SetUp() override {
        QORDA_NEED_POSTGRES(uri);
        if (scratch_ != nullptr)
            return;
        auto scratch = std::make_unique<peers::ScratchDatabase>(*uri);
        const HostRun created = Host({"init-db", "--db", QString::fromStdString(scratch->Uri())});
        ASSERT_EQ(created.exitCode, 0) << created.err;
        EXPECT_FALSE(Contains(created.out + created.err, scratch->Uri()));
        EXPECT_EQ(created.err, "") << "init-db says nothing on standard error";
        folder_ = std::make_unique<QTemporaryDir>();
        ASSERT_EQ(Host({"init-db", "--db", folder_->filePath("demo.db")}).exitCode, 0);
        scratch_ = std::move(scratch);
    }
    static void TearDownTestSuite() {
        scratch_.reset();
        folder_.reset();
    }
    static QString Uri() { return QString::fromStdString(scratch_->Uri()); }
    static QString File() { return folder_->filePath("demo.db"); }

    static inline std::unique_ptr<peers::ScratchDatabase> scratch_;
    static inline std::unique_ptr<QTemporaryDir> folder_;
};

TEST_F(ServerHost, StatementsRunOnTheServerAsOnTheFile) {
    const QString sql = "select codigo_empresa, razao_social, uf from qorda_fis.empresa order by 1";
    const HostRun server = Host({"sql", "--db", Uri(), sql});
    ASSERT_EQ(server.exitCode, 0) << server.err;
    EXPECT_EQ(server.out, Host({"sql", "--db", File(), sql}).out);
    const HostRun again = Host({"init-db", "--db", Uri()});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(Contains(again.err, "--force")) << again.err;
    // Over the schemas it made before, the server's notices ("already exists, skipping") are
    // not the user's business: nothing of them reaches standard error.
    const HostRun forced = Host({"init-db", "--db", Uri(), "--force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(forced.err, "");
}

TEST(ServerHostFaults, ADownServerOrAPasswordOnTheCommandLine) {
    const HostRun down = Host({"sql", "--db", "postgresql:///qorda?host=/nonexistent&user=postgres",
                               "select 1 from dual"});
    EXPECT_EQ(down.exitCode, 1);
    EXPECT_TRUE(Contains(down.err, "Cannot connect to the database server")) << down.err;
    EXPECT_FALSE(Contains(down.err, "postgresql://")) << down.err;
    const HostRun password = Host(
        {"sql", "--db", "postgresql://erp:Segredo-Azul@127.0.0.1:1/qorda", "select 1 from dual"});
    EXPECT_EQ(password.exitCode, 2);
    EXPECT_FALSE(Contains(password.err, "Segredo")) << password.err;
    EXPECT_TRUE(Contains(password.err, ".pgpass")) << password.err;
}

} // namespace
