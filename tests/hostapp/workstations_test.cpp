// Twenty workstations print mirror invoices at the same moment on one database, a shared SQLite
// file or a server: each prints exactly what it prints alone (its own invoice selection and
// hand-over rows, never another's), and none fails on a lock.

#include "childprocess.h"
#include "hostarguments.h"
#include "scopedenv.h"
#include "scratchserver.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

using HostRun = testsupport::ChildResult;

constexpr int kWorkstations = 20;

HostRun Host(const QStringList& args) {
    return testsupport::RunProgram(QORDA_HOST_EXE, hosttest::Arguments(args));
}

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

enum class Engine { File, Server };

class Workstations : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        folder_ = std::make_unique<QTemporaryDir>();
        if (GetParam() == Engine::Server) {
            QORDA_NEED_POSTGRES(uri);
            scratch_ = std::make_unique<peers::ScratchDatabase>(*uri);
            database_ = QString::fromStdString(scratch_->Uri());
        } else {
            database_ = folder_->filePath("shared.db");
        }
        const HostRun created = Host({"init-db", "--db", database_});
        ASSERT_EQ(created.exitCode, 0) << created.err;
    }

    QString database_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<peers::ScratchDatabase> scratch_;
};

TEST_P(Workstations, TwentyPrintingAtOnceEachPrintTheirOwnInvoices) {
    // Polvaris prints the server's date and time: every run reads the same clock.
    const testsupport::ScopedEnv clock("QORDA_CLOCK", "2026-02-10 09:15:00");
    const HostRun listed =
        Host({"sql", "--db", database_,
              "select sequencial_nota_saida from qorda_ven.nota_saida where cancelada = 0 "
              "order by nota_saida"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    QStringList invoices = QString::fromStdString(listed.out).split('\n', Qt::SkipEmptyParts);
    invoices.removeFirst(); // the column's name
    ASSERT_GE(invoices.size(), kWorkstations + 1);

    // Each workstation its own pair of invoices, on two forms.
    struct Desk {
        QStringList args;
        QString dump;
    };
    std::vector<Desk> desks;
    for (int i = 0; i < kWorkstations; ++i) {
        const QString dump = folder_->filePath(QString("desk%1.json").arg(i));
        desks.push_back({{"mirror", i % 2 == 0 ? "morvelo" : "polvaris", "--db", database_,
                          "--invoices", invoices[i] + "," + invoices[i + 1], "--dump", dump},
                         dump});
    }
    std::vector<testsupport::RunningChild> running;
    for (const Desk& desk : desks)
        running.push_back(
            testsupport::StartProgram(QORDA_HOST_EXE, hosttest::Arguments(desk.args)));
    std::vector<QByteArray> together;
    for (std::size_t i = 0; i < running.size(); ++i) {
        const HostRun run = running[i].Finish();
        EXPECT_EQ(run.exitCode, 0) << "desk " << i << ": " << run.err;
        EXPECT_FALSE(Contains(run.err, "locked")) << "desk " << i << ": " << run.err;
        together.push_back(Read(desks[i].dump));
    }

    for (std::size_t i = 0; i < desks.size(); ++i) {
        const HostRun alone = Host(desks[i].args);
        ASSERT_EQ(alone.exitCode, 0) << alone.err;
        EXPECT_FALSE(together[i].isEmpty());
        // Compared as a flag: a dump is too long to show.
        const bool same = together[i] == Read(desks[i].dump);
        EXPECT_TRUE(same) << "desk " << i << " (" << desks[i].args.join(' ').toStdString()
                          << ") printed otherwise than alone";
    }
    EXPECT_NE(together[0], together[2]);
}

INSTANTIATE_TEST_SUITE_P(BothEngines, Workstations, ::testing::Values(Engine::File, Engine::Server),
                         [](const ::testing::TestParamInfo<Engine>& info) {
                             return info.param == Engine::File ? "File" : "Server";
                         });

} // namespace
