// qorda-host printing to a real spooler: the private CUPS scheduler of the test scripts, the
// mirror invoices as a raw ESC/P job, the price tables report as a PDF job, queues that cannot
// print now, the printers command, and a run that loses lines.

#include "../support/cupspeer.h"
#include "hostarguments.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using qordatest::ClearCupsDevice;
using qordatest::CupsDeviceBytes;
using qordatest::PendingCupsJobs;
using qordatest::WaitForCupsQueue;

using HostRun = testsupport::ChildResult;

using hosttest::Arguments;

// A run that passes the 300-second limit is recorded as a non-fatal failure, so the result still
// comes back and the caller's own check of the exit code decides whether its test goes on.
HostRun Host(const QStringList& args) {
    const HostRun run =
        testsupport::RunProgram(QORDA_HOST_EXE, Arguments(args), "", std::chrono::seconds(300));
    EXPECT_FALSE(run.timedOut) << "qorda-host did not finish";
    return run;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A file that cannot be opened gives the same empty array as an empty one, so a missing file shows
// up only in what the caller checks next, such as a minimum size or a leading signature.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns standard output alone. The exit code is dropped, so a tool that fails is noticed only
// because the text the caller looks for is absent.
QString Tool(const QString& program, const QStringList& args) {
    return QString::fromStdString(testsupport::RunProgram(program.toStdString(), Arguments(args),
                                                          "", std::chrono::seconds(60))
                                      .out);
}

// One demo database for the suite, made by the command under test.
class PrintingThroughCups : public ::testing::Test {
protected:
    // GoogleTest runs this once per suite, and UnreadyQueue inherits it, so that suite builds a
    // second database in the same static members after this one has been torn down. Without the
    // scheduler folder_ stays null, which is why SetUp checks for the scheduler before it touches
    // the folder.
    static void SetUpTestSuite() {
        if (!qordatest::CupsPeerRunning())
            return;
        folder_ = std::make_unique<QTemporaryDir>();
        database_ = folder_->filePath(QStringLiteral("demo.db"));
        const HostRun run = Host({"init-db", "--db", database_});
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    // Destroying the QTemporaryDir deletes the database and the tests' output files with it.
    static void TearDownTestSuite() { folder_.reset(); }

    void SetUp() override {
        QORDA_NEED_CUPS_PEER();
        // A failed init-db is caught here as well, before a test body uses the database.
        ASSERT_TRUE(folder_ && QFile::exists(database_));
    }

    // The folder is shared by the whole suite and not emptied between tests, so tests need
    // distinct file names or they could read each other's output.
    static QString Path(const char* name) { return folder_->filePath(QString::fromUtf8(name)); }

    // The first column of a query's rows, joined by commas.
    static QString Column(const QString& select) {
        const HostRun run = Host({"sql", "--db", database_, select});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        QStringList values;
        for (const QString& line : QString::fromStdString(run.out).split('\n')) {
            const QString value = line.trimmed();
            // Keeping only lines that start with a digit drops the column heading and blank lines:
            // "N", "12", "15" becomes "12,15". Text, NULL and negative values would vanish as
            // well, so this suits only queries for non-negative numbers.
            if (!value.isEmpty() && value.front().isDigit())
                values << value;
        }
        return values.join(',');
    }

    static QString MorveloInvoices() {
        const QStringList all = Column("select sequencial_nota_saida from qorda_ven.nota_saida "
                                       "where codigo_empresa = 1 and cancelada = 0 "
                                       "order by nota_saida")
                                    .split(',');
        // Takes at most three: "11,12,13,14" gives "11,12,13", and a shorter list comes back as it
        // is. With no rows the result is an empty string, so callers check it before use.
        return all.mid(0, 3).join(',');
    }

    static inline std::unique_ptr<QTemporaryDir> folder_;
    static inline QString database_;
};

TEST_F(PrintingThroughCups, MirrorInvoicesReachTheDotMatrixQueueAsTheFileOutputHasThem) {
    const QString invoices = MorveloInvoices();
    // Commas plus one is the number of invoices. An empty string counts as 1, so it fails here
    // too.
    ASSERT_EQ(invoices.count(',') + 1, 3) << invoices.toStdString();
    // Emptied before the run, so that the bytes read afterwards come from this job and not from an
    // earlier test.
    ClearCupsDevice("matricial");
    const HostRun printed = Host({"mirror", "morvelo", "--db", database_, "--invoices", invoices,
                                  "--printer", "matricial", "--dump", Path("impressora.json")});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    // The host can exit while the spooler is still working, so the device is read only once the
    // queue has drained.
    ASSERT_TRUE(WaitForCupsQueue("matricial")) << PendingCupsJobs("matricial").toStdString();
    const QByteArray device = CupsDeviceBytes("matricial");

    // The same request into a file: the same pages, and the queue received exactly its bytes.
    const HostRun filed = Host({"mirror", "morvelo", "--db", database_, "--invoices", invoices,
                                "--output", Path("arquivo.prn"), "--dump", Path("arquivo.json")});
    ASSERT_EQ(filed.exitCode, 0) << filed.err;
    const QByteArray file = ReadAll(Path("arquivo.prn"));
    // Guards the comparison below: two empty outputs would be equal and prove nothing.
    ASSERT_GT(file.size(), 100);
    EXPECT_EQ(ReadAll(Path("impressora.json")), ReadAll(Path("arquivo.json")));
    // Compared inside EXPECT_TRUE so that a mismatch prints the two sizes and not pages of printer
    // control codes.
    EXPECT_TRUE(device == file) << "device " << device.size() << " bytes, file " << file.size();
    // ESC @ is the ESC/P reset that opens the job, and the form feed checked next ejects its last
    // page. The hex escape ends before the @, which is not a hex digit.
    EXPECT_TRUE(device.startsWith("\x1b@"));
    EXPECT_TRUE(device.endsWith('\f'));
}

TEST_F(PrintingThroughCups, PriceTablesReportReachesTheOfficeQueueAsTheDumpHasIt) {
    const QString table = Column("select numero_tabela from qorda_ven.tabela_preco where "
                                 "codigo_empresa = 1 and situacao = 'F' and cancelado = 0 and "
                                 "tipo_preco = 'UN' order by numero_tabela")
                              .section(',', 0, 0);
    ASSERT_FALSE(table.isEmpty());
    ClearCupsDevice("escritorio");
    const HostRun run =
        Host({"report", "ven119", "--db", database_, "--tables", table, "--company", "1",
              "--com-estoque", "--printer", "escritorio", "--dump", Path("ven119.json")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(WaitForCupsQueue("escritorio")) << PendingCupsJobs("escritorio").toStdString();

    const QByteArray device = CupsDeviceBytes("escritorio");
    ASSERT_TRUE(device.startsWith("%PDF-")) << device.left(40).toStdString();
    // pdfinfo and pdftotext are given a path, so the received bytes are saved first. The close
    // matters: it flushes the data before another process opens the file.
    const QString received = Path("recebido.pdf");
    QFile copy(received);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(device);
    copy.close();

    // A missing or malformed dump turns into an empty array through Qt's null JSON values, and the
    // assertion below stops the test there.
    const QJsonArray pages =
        QJsonDocument::fromJson(ReadAll(Path("ven119.json"))).object()["pages"].toArray();
    ASSERT_FALSE(pages.isEmpty());
    const QRegularExpression pageCount(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto match = pageCount.match(Tool("pdfinfo", {received}));
    ASSERT_TRUE(match.hasMatch());
    EXPECT_EQ(match.captured(1).toInt(), pages.size());

    // Every text the first page of the dump holds is on the first page the queue received.
    const QString text = Tool("pdftotext", {"-f", "1", "-l", "1", received, "-"})
                             .simplified()
                             .remove(QLatin1Char(' '));
    int texts = 0;
    for (const auto& value : pages.at(0).toObject()["elements"].toArray()) {
        const QString expected = value.toObject()["text"].toString().simplified().remove(' ');
        if (expected.isEmpty())
            continue;
        ++texts;
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    }
    // Without a minimum the loop would pass having compared nothing, for instance if the dump had
    // no elements array.
    EXPECT_GT(texts, 5);
}

// A queue that cannot print now gets no job from either command: the run names it and fails,
// and nothing waits in the queue to come out later.
struct Unready {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // characters GoogleTest accepts there.
    const char* name;
    const char* queue;
    // A fragment of the Portuguese message expected on standard error, compared as bytes and
    // case-sensitively.
    const char* reason;
};

class UnreadyQueue : public PrintingThroughCups, public ::testing::WithParamInterface<Unready> {};

TEST_P(UnreadyQueue, MirrorAndReportFailWithTheQueueNamedAndLeaveNoJob) {
    const Unready& c = GetParam();
    const QString queue = QString::fromUtf8(c.queue);
    const QStringList requests[] = {
        {"mirror", "morvelo", "--db", database_, "--invoices", MorveloInvoices(), "--printer",
         queue},
        {"report", "ven119", "--db", database_, "--tables", "1", "--company", "1", "--printer",
         queue},
    };
    for (const QStringList& request : requests) {
        // Cleared before each of the two requests, so a device file found at the end of the loop
        // body can only come from the run just made.
        ClearCupsDevice(queue);
        const HostRun run = Host(request);
        EXPECT_EQ(run.exitCode, 1) << request.join(' ').toStdString() << "\n" << run.out;
        // Exit code 1 alone would also fit an unrelated failure. The queue's name and the reason
        // tie it to the queue's state.
        EXPECT_TRUE(Contains(run.err, c.queue)) << run.err;
        EXPECT_TRUE(Contains(run.err, c.reason)) << run.err;
        // A disabled CUPS queue can still accept a job and hold it until it is enabled, which an
        // absent device file would not reveal.
        EXPECT_TRUE(PendingCupsJobs(queue).isEmpty()) << PendingCupsJobs(queue).toStdString();
        EXPECT_FALSE(QFile::exists(qordatest::CupsDevice(queue)));
    }
}

// Accepting jobs and printing them are separate states in CUPS: "parada" accepts but is disabled,
// while "recusa" is enabled but rejects. Both are covered, along with a name that does not exist.
INSTANTIATE_TEST_SUITE_P(Cases, UnreadyQueue,
                         ::testing::Values(Unready{"missing", "nao_existe", "não"},
                                           Unready{"disabled", "parada", "desativada"},
                                           Unready{"rejecting", "recusa",
                                                   "não está aceitando trabalhos"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintingThroughCups, PrintersListsEveryQueueWithItsState) {
    const HostRun run = Host({"printers"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QStringList lines = QString::fromStdString(run.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.front().startsWith("NAME")) << run.out;
    struct Row {
        const char* name;
        const char* columns; // default, accepting, state
    };
    const Row rows[] = {
        {"escritorio", "no yes enabled"}, {"matricial", "no yes enabled"},
        {"padrao", "yes yes enabled"},    {"parada", "no yes disabled"},
        {"recusa", "no no enabled"},
    };
    for (const Row& row : rows) {
        // simplified() reduces the column padding to single spaces, so a padded row for "parada"
        // is matched as "parada no yes disabled". Text after the state is ignored, and so are
        // extra queues in the listing.
        const QString prefix = QString::fromUtf8(row.name) + ' ' + row.columns;
        const bool listed = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
            return line.simplified().startsWith(prefix);
        });
        EXPECT_TRUE(listed) << row.name << "\n" << run.out;
    }
}

// An invoice of 975 items runs from line 28 past line 999, the last a page can hold.
TEST_F(PrintingThroughCups, InvoiceRunningPastTheLastLineFailsAfterPrintingTheRest) {
    const QString invoice = MorveloInvoices().section(',', 0, 0);
    ASSERT_FALSE(invoice.isEmpty());
    {
        // The block closes this connection before the host starts, so the test holds no lock on
        // the database while the host uses it.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(database_.toUtf8().constData(), &raw), SQLITE_OK);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(raw, sqlite3_close);
        // The delete must come first: it leaves one item, M, which the join with N = 1 to 974
        // copies under the numbers M + 1 to M + 974, making 975 in all. Were more items left, each
        // would be copied 974 times and item numbers would collide. The change stays in the
        // suite's database, so a later test that takes the first invoice gets this long one.
        const std::string items =
            "DELETE FROM \"QORDA_VEN.ITEM_SAIDA_PRODUTO\" WHERE SEQUENCIAL_NOTA_SAIDA = " +
            invoice.toStdString() +
            " AND ITEM > (SELECT MIN(ITEM) FROM \"QORDA_VEN.ITEM_SAIDA_PRODUTO\" WHERE "
            "SEQUENCIAL_NOTA_SAIDA = " +
            invoice.toStdString() +
            ");"
            "INSERT INTO \"QORDA_VEN.ITEM_SAIDA_PRODUTO\" (SEQUENCIAL_NOTA_SAIDA, ITEM, "
            "SEQUENCIAL_PRODUTO, CODIGO_NATUREZA_OPERACAO, QUANTIDADE, PESO_LIQUIDO, PESO_BRUTO, "
            "VALOR_UNITARIO, TOTAL_ITEM, ALIQUOTA_ICMS, BASE_ICMS, VALOR_ICMS, ALIQUOTA_IPI, "
            "VALOR_IPI, CODIGO_SITUACAO_TRIBUTARIA, CODIGO_UNIDADE_MEDIDA, "
            "CODIGO_UNIDADE_MEDIDA_FATURAM) "
            "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 974) "
            "SELECT M.SEQUENCIAL_NOTA_SAIDA, M.ITEM + N.I, M.SEQUENCIAL_PRODUTO, "
            "M.CODIGO_NATUREZA_OPERACAO, M.QUANTIDADE, M.PESO_LIQUIDO, M.PESO_BRUTO, "
            "M.VALOR_UNITARIO, M.TOTAL_ITEM, M.ALIQUOTA_ICMS, M.BASE_ICMS, M.VALOR_ICMS, "
            "M.ALIQUOTA_IPI, M.VALOR_IPI, M.CODIGO_SITUACAO_TRIBUTARIA, M.CODIGO_UNIDADE_MEDIDA, "
            "M.CODIGO_UNIDADE_MEDIDA_FATURAM FROM N, \"QORDA_VEN.ITEM_SAIDA_PRODUTO\" M "
            "WHERE M.SEQUENCIAL_NOTA_SAIDA = " +
            invoice.toStdString() + ";";
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(connection.get(), items.c_str(), nullptr, nullptr, &error),
                  SQLITE_OK)
            << (error != nullptr ? error : "");
    }

    ClearCupsDevice("matricial");
    const HostRun run = Host(
        {"mirror", "morvelo", "--db", database_, "--invoices", invoice, "--printer", "matricial"});
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_TRUE(Contains(run.err, "Página 1, linha 1000, coluna 5")) << run.err;
    EXPECT_TRUE(Contains(run.err, "o restante foi impresso")) << run.err;
    // The page summary on standard output belongs to a successful run, so it must not appear
    // beside the error.
    EXPECT_FALSE(Contains(run.out, "page(s)")) << run.out;

    // What the page could hold was printed, once.
    ASSERT_TRUE(WaitForCupsQueue("matricial")) << PendingCupsJobs("matricial").toStdString();
    const QByteArray device = CupsDeviceBytes("matricial");
    EXPECT_TRUE(device.startsWith("\x1b@"));
    // The reset opens the job, so a second one would mean the invoice had been sent again after
    // the error.
    EXPECT_EQ(device.count("\x1b@"), 1);
}

} // namespace
