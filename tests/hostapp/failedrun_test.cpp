// qorda-host runs that fail leave every output as it was: an empty selection, an invoice that
// fails half-way through the document, an output that cannot be written. The messages name the
// user's files and say how much of the document was printed; invoices asked for and not found
// are named on standard error.

#include "childprocess.h"
#include "hostarguments.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>

namespace {

using HostRun = testsupport::ChildResult;

HostRun Host(const QStringList& args) {
    return testsupport::RunProgram(QORDA_HOST_EXE, hosttest::Arguments(args));
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Statements run on the file by a plain client.
void OnFile(const QString& path, const std::string& sql) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.toStdString().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> file(raw, sqlite3_close);
    char* error = nullptr;
    if (sqlite3_exec(file.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
}

class FailedRuns : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<QTemporaryDir>();
        const HostRun created = Host({"init-db", "--db", Database()});
        ASSERT_EQ(created.exitCode, 0) << created.err;
        const HostRun invoices =
            Host({"sql", "--db", Database(),
                  "select sequencial_nota_saida from qorda_ven.nota_saida where codigo_empresa = "
                  "1 and cancelada = 0 order by nota_saida"});
        ASSERT_EQ(invoices.exitCode, 0) << invoices.err;
        invoices_ = QString::fromStdString(invoices.out).split('\n', Qt::SkipEmptyParts);
        invoices_.removeFirst(); // the column's name
    }
    static void TearDownTestSuite() { folder_.reset(); }

    static QString Database() { return folder_->filePath("demo.db"); }

    void SetUp() override {
        outputs_ = std::make_unique<QTemporaryDir>();
        for (const char* name : {"o.prn", "o.json", "o.pdf"}) {
            QFile file(Output(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("earlier ") + name);
        }
    }
    QString Output(const char* name) const { return outputs_->filePath(name); }
    QStringList Mirror(const QString& database, const QString& invoices) const {
        return {"mirror",     "morvelo",       "--db",     database,
                "--invoices", invoices,        "--output", Output("o.prn"),
                "--pdf",      Output("o.pdf"), "--dump",   Output("o.json")};
    }
    // Every output still holds what an earlier run left, and nothing was left beside them.
    void ExpectOldOutputs() const {
        for (const char* name : {"o.prn", "o.json", "o.pdf"})
            EXPECT_EQ(Read(Output(name)), QByteArray("earlier ") + name) << name;
        EXPECT_EQ(QDir(outputs_->path()).entryList(QDir::Files | QDir::Hidden).size(), 3)
            << QDir(outputs_->path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
    }

    static inline std::unique_ptr<QTemporaryDir> folder_;
    static inline QStringList invoices_;
    std::unique_ptr<QTemporaryDir> outputs_;
};

TEST_F(FailedRuns, NoInvoiceFoundKeepsEveryOutputAndNamesTheInvoices) {
    const HostRun run = Host(Mirror(Database(), "999999,999998"));
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, "not found or cancelled, not printed: 999998,999999")) << run.err;
    EXPECT_TRUE(Contains(run.err, Output("o.pdf").toStdString())) << run.err;
    EXPECT_FALSE(Contains(run.err, "qorda-run")) << run.err;
    ExpectOldOutputs();
}

TEST_F(FailedRuns, AnInvoiceFailingMidDocumentKeepsTheOldFilesAndTellsHowManyWerePrinted) {
    ASSERT_GE(invoices_.size(), 3);
    // A copy of the demo whose second invoice has an observation the file cannot read back.
    const QString copy = outputs_->filePath("../broken.db");
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(Database(), copy));
    const std::string second = invoices_[1].toStdString();
    OnFile(copy, "INSERT INTO \"QORDA_VEN.NOTA_SAIDA_OBSERVACAO\" VALUES (" + second +
                     ", 999, 'FALHA');"
                     "ALTER TABLE \"QORDA_VEN.NOTA_SAIDA_OBSERVACAO\" RENAME TO OBSERVACAO_REAL;"
                     "CREATE VIEW \"QORDA_VEN.NOTA_SAIDA_OBSERVACAO\" AS SELECT "
                     "SEQUENCIAL_NOTA_SAIDA, SEQUENCIA, CASE OBSERVACAO WHEN 'FALHA' THEN "
                     "json('not json') ELSE OBSERVACAO END OBSERVACAO FROM OBSERVACAO_REAL");
    const QString three = invoices_.mid(0, 3).join(',');
    const HostRun run = Host(Mirror(copy, three) + QStringList{"--language", "3"});
    QFile::remove(copy);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, "malformed JSON")) << run.err;
    EXPECT_TRUE(Contains(run.err, "1 invoice(s) printed before the failure; no file was replaced"))
        << run.err;
    EXPECT_FALSE(Contains(run.err, "warning")) << run.err;
    ExpectOldOutputs();

    // The same invoices on the sound file replace all three at once.
    const HostRun sound = Host(Mirror(Database(), three));
    ASSERT_EQ(sound.exitCode, 0) << sound.err;
    for (const char* name : {"o.prn", "o.json", "o.pdf"})
        EXPECT_NE(Read(Output(name)), QByteArray("earlier ") + name) << name;
}

// An output that cannot be written fails the run under the user's name for it, and the other
// outputs of the run keep their old content.
TEST_F(FailedRuns, AnOutputThatCannotBeWrittenIsNamedAsTheUserGaveIt) {
    ASSERT_FALSE(invoices_.isEmpty());
    const QString unwritable = outputs_->filePath("no-such-folder/o.pdf");
    QStringList args = Mirror(Database(), invoices_.front());
    args[args.indexOf("--pdf") + 1] = unwritable;
    const HostRun run = Host(args);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, "\"" + unwritable.toStdString() + "\"")) << run.err;
    EXPECT_FALSE(Contains(run.err, ".tmp")) << run.err;
    EXPECT_EQ(Read(Output("o.prn")), QByteArray("earlier o.prn"));
    EXPECT_EQ(Read(Output("o.json")), QByteArray("earlier o.json"));
}

// The price report finishes its files the same way: its dump cannot be written, so its PDF,
// written first, does not replace the old one either.
TEST_F(FailedRuns, AReportWhoseDumpFailsKeepsItsOldPdf) {
    const HostRun tables = Host({"sql", "--db", Database(),
                                 "select min(numero_tabela) N from qorda_ven.tabela_preco where "
                                 "codigo_empresa = 1 and situacao = 'F' and cancelado = 0"});
    ASSERT_EQ(tables.exitCode, 0) << tables.err;
    const QString table = QString::fromStdString(tables.out).split('\n').value(1);
    const QString unwritable = outputs_->filePath("no-such-folder/d.json");
    const HostRun run = Host({"report", "ven119", "--db", Database(), "--tables", table, "--pdf",
                              Output("o.pdf"), "--dump", unwritable});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, unwritable.toStdString())) << run.err;
    ExpectOldOutputs();
}

} // namespace
