// Where Fechar sends a document: a port (file or device), a spooler printer, the default printer,
// and the dump and PDF files beside it.
#include "textprint/errors.h"
#include "textprint/escp.h"
#include "textprint/jsondump.h"
#include "textprint/outputfile.h"
#include "textprint/rawprint.h"
#include "textprint/trdprint.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace textprint {
namespace {

using testing::ReadFile;

// A component with a two-page document ready to close, a recording spooler and a private
// temporary folder (also the process's TMPDIR, so stray job files would show there).
class TRDprintOutput : public ::testing::Test {
protected:
    TRDprintOutput() {
        const QByteArray previous = qgetenv("TMPDIR");
        savedTmp_ = previous.isNull() ? std::nullopt : std::optional(previous);
        qputenv("TMPDIR", spool_.path().toLocal8Bit());
        rd_.TamanhoQteLinhas = 72;
        rd_.TamanhoQteColunas = 170;
        rd_.FonteTamanhoPadrao = TFonteTamanhoPadrao::S20cpp;
        rd_.Titulo = "Notas";
        rd_.Abrir();
        rd_.ImpF(7, 148, "001234", Atributo::Expandido);
        rd_.Imp(6, 5, "EMPRESA");
        rd_.NovaPagina();
        rd_.ImpF(7, 148, "001235", Atributo::Expandido);
    }

    ~TRDprintOutput() override {
        if (savedTmp_) {
            qputenv("TMPDIR", *savedTmp_);
        } else {
            qunsetenv("TMPDIR");
        }
    }

    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QStringList spoolFiles() const { return QDir(spool_.path()).entryList(QDir::Files); }
    std::string expectedStream() const { return EncodeEscP(rd_.UltimoDocumento()); }

    ScopedHooks hooks_;
    std::shared_ptr<testing::RecordingSpooler> spooler_ =
        std::make_shared<testing::RecordingSpooler>();
    print::ScopedSpooler useSpooler_{spooler_};
    QTemporaryDir dir_;
    QTemporaryDir spool_;
    std::optional<QByteArray> savedTmp_;
    TRDprint rd_;
};

TEST_F(TRDprintOutput, PortPathReceivesTheWholeStreamReplacingTheFile) {
    const QString out = path("nota.prn");
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older and longer content that must disappear completely");
    old.close();
    rd_.PortaComunicacao = out.toStdString();
    rd_.Fechar();
    EXPECT_EQ(ReadFile(out), expectedStream());
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"nota.prn"});
    EXPECT_TRUE(spooler_->jobs.empty());
}

// The dump is written beside the stream, but given the port's own file (by another name too) it
// still comes last and is what the file holds.
TEST_F(TRDprintOutput, DumpToThePortsOwnFileReplacesTheStream) {
    const QString out = path("nota.prn");
    const QString link = path("atalho.json");
    ASSERT_TRUE(QFile::link(out, link));
    for (const QString& dump : {out, link}) {
        rd_.Abrir();
        rd_.Imp(6, 5, "EMPRESA");
        rd_.PortaComunicacao = out.toStdString();
        rd_.ArquivoDump = dump.toStdString();
        rd_.Fechar();
        EXPECT_EQ(ReadFile(out), DumpJson(rd_.UltimoDocumento())) << dump.toStdString();
    }
}

TEST_F(TRDprintOutput, UnwritablePortIsAClearErrorAndTheComponentIsFree) {
    rd_.PortaComunicacao = path("no/such/folder/nota.prn").toStdString();
    try {
        rd_.Fechar();
        FAIL() << "no error";
    } catch (const EPrintError& e) {
        EXPECT_NE(std::string(e.what()).find("no/such/folder/nota.prn"), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(rd_.Aberto());
    EXPECT_EQ(rd_.UltimoDocumento().pages.size(), 2U);
}

TEST_F(TRDprintOutput, NamedPrinterGetsOneRawJobHoldingTheWholeStream) {
    spooler_->printers = {"EPSON_LX300"};
    rd_.NomeImpressora = "EPSON_LX300";
    rd_.Fechar();
    ASSERT_EQ(spooler_->jobs.size(), 1U);
    const auto& job = spooler_->jobs[0];
    EXPECT_EQ(job.printer, "EPSON_LX300");
    EXPECT_EQ(job.title, "Notas");
    EXPECT_EQ(job.bytes, expectedStream());
    EXPECT_TRUE(spoolFiles().isEmpty()) << "job file left behind";
}

TEST_F(TRDprintOutput, MissingPrinterIsAClearErrorAndNoJob) {
    spooler_->printers = {"EPSON_LX300"};
    rd_.NomeImpressora = "NAO_EXISTE";
    try {
        rd_.Fechar();
        FAIL() << "no error";
    } catch (const EPrintError& e) {
        EXPECT_EQ(std::string(e.what()), "A impressora \"NAO_EXISTE\" não existe.");
    }
    EXPECT_TRUE(spooler_->jobs.empty());
    EXPECT_TRUE(spoolFiles().isEmpty());
    EXPECT_FALSE(rd_.Aberto());
}

TEST_F(TRDprintOutput, MissingPrinterThroughTheRealSpoolerIsAClearError) {
    print::ScopedSpooler cups(print::MakeCupsSpooler());
    rd_.NomeImpressora = "qorda_test_no_such_printer";
    try {
        rd_.Fechar();
        FAIL() << "no error";
    } catch (const EPrintError& e) {
        EXPECT_NE(std::string(e.what()).find("qorda_test_no_such_printer"), std::string::npos);
    }
    EXPECT_TRUE(spoolFiles().isEmpty());
}

TEST_F(TRDprintOutput, ClassicPortNameGoesToTheDefaultPrinter) {
    spooler_->printers = {"HP", "EPSON"};
    spooler_->defaultPrinter = "EPSON";
    rd_.PortaComunicacao = "LPT1";
    rd_.Fechar();
    ASSERT_EQ(spooler_->jobs.size(), 1U);
    EXPECT_EQ(spooler_->jobs[0].printer, "EPSON");
}

TEST_F(TRDprintOutput, NoDefaultPrinterIsAClearError) {
    rd_.PortaComunicacao = "LPT1";
    EXPECT_THROW(rd_.Fechar(), EPrintError);
    EXPECT_TRUE(spooler_->jobs.empty());
}

TEST_F(TRDprintOutput, DumpAndPdfAreWrittenEvenWhenPrintingFails) {
    rd_.NomeImpressora = "NAO_EXISTE";
    rd_.ArquivoDump = path("nota.json").toStdString();
    rd_.ArquivoPdf = path("nota.pdf").toStdString();
    EXPECT_THROW(rd_.Fechar(), EPrintError);
    EXPECT_EQ(ReadFile(path("nota.json")), DumpJson(rd_.UltimoDocumento()));
    EXPECT_EQ(ReadFile(path("nota.pdf")).substr(0, 5), "%PDF-");
}

// The dump asked for before the pages, after the first, or moved on the way: the path keeps its
// previous file until Fechar, then holds the dump of the document, and nothing else is left in
// the folder.
TEST(TRDprintDump, HoldsTheDocumentWhenItWasAskedForEarlyLateOrMoved) {
    enum class When { BeforeThePages, AfterTheFirstPage, MovedOnTheWay };
    for (const When when : {When::BeforeThePages, When::AfterTheFirstPage, When::MovedOnTheWay}) {
        const QTemporaryDir dir;
        const std::string first = dir.filePath("nota.json").toStdString();
        const std::string moved = dir.filePath("outra.json").toStdString();
        WriteOutput(first, "ANTERIOR");
        TRDprint rd;
        rd.PortaComunicacao = kPortaNula;
        rd.TamanhoQteColunas = 170;
        rd.Abrir();
        if (when != When::AfterTheFirstPage) {
            rd.ArquivoDump = first;
        }
        for (int page = 0; page < 4; ++page) {
            rd.Imp(30, 5, "ITEM " + std::to_string(page));
            rd.ImpF(7, 148, std::to_string(1000 + page), Atributo::Expandido);
            if (page == 1) {
                rd.ArquivoDump = when == When::MovedOnTheWay ? moved : first;
            }
            if (page < 3) {
                rd.NovaPagina();
            }
        }
        EXPECT_EQ(ReadFile(QString::fromStdString(first)), "ANTERIOR");
        rd.Fechar();

        const std::string expected = DumpJson(rd.UltimoDocumento());
        ASSERT_EQ(rd.UltimoDocumento().pages.size(), 4u);
        const std::string& target = when == When::MovedOnTheWay ? moved : first;
        EXPECT_EQ(ReadFile(QString::fromStdString(target)), expected);
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        EXPECT_EQ(files, when == When::MovedOnTheWay ? QStringList({"nota.json", "outra.json"})
                                                     : QStringList({"nota.json"}));
    }
}

// A dump that cannot be started fails at Fechar, after the document was printed, and leaves the
// component closed; a document dropped by Abrir leaves no dump behind.
TEST(TRDprintDump, FailureWaitsForFecharAndADroppedDocumentLeavesNothing) {
    const QTemporaryDir dir;
    TRDprint rd;
    rd.PortaComunicacao = dir.filePath("nota.prn").toStdString();
    rd.ArquivoDump = dir.filePath("nao/existe.json").toStdString();
    rd.Abrir();
    rd.Imp(1, 1, "A");
    rd.NovaPagina();
    rd.Imp(1, 1, "B");
    EXPECT_THROW(rd.Fechar(), EPrintError);
    EXPECT_FALSE(rd.Aberto());
    EXPECT_EQ(ReadFile(dir.filePath("nota.prn")), EncodeEscP(rd.UltimoDocumento()));

    rd.PortaComunicacao = kPortaNula;
    rd.ArquivoDump = dir.filePath("largada.json").toStdString();
    rd.Abrir();
    rd.Imp(1, 1, "A");
    rd.NovaPagina();
    rd.Abrir();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"nota.prn"});
}

// A run that placed nothing leaves no output of an earlier run looking like its own: the port
// file holds an empty stream, the dump no pages, the earlier PDF is gone and the error says why
// there is none; a spooler gets no job.
TEST_F(TRDprintOutput, EmptyRunReplacesEveryOutputWithAnEmptyOne) {
    for (const char* name : {"nota.prn", "nota.json", "nota.pdf"}) {
        WriteOutput(path(name).toStdString(), "an earlier run's output");
    }
    rd_.Abrir();
    rd_.PortaComunicacao = path("nota.prn").toStdString();
    rd_.ArquivoDump = path("nota.json").toStdString();
    rd_.ArquivoPdf = path("nota.pdf").toStdString();
    EXPECT_THROW(rd_.Fechar(), EPrintError);
    EXPECT_EQ(ReadFile(path("nota.prn")), "");
    EXPECT_EQ(ReadFile(path("nota.json")), "{\"pages\":[]}\n");
    EXPECT_FALSE(QFile::exists(path("nota.pdf")));

    spooler_->printers = {"EPSON"};
    rd_.NomeImpressora = "EPSON";
    rd_.ArquivoPdf.clear();
    rd_.Abrir();
    rd_.Fechar();
    EXPECT_TRUE(spooler_->jobs.empty());
}

TEST(PortNames, ClassicNamesAreRecognised) {
    for (const char* name : {"LPT1", "lpt2", "PRN", "COM1", "LPT1:"}) {
        EXPECT_TRUE(IsClassicPortName(name)) << name;
    }
    for (const char* name : {"", "LPT", "LPT10", "/dev/usb/lp0", "out.prn", "xLPT1"}) {
        EXPECT_FALSE(IsClassicPortName(name)) << name;
    }
}

} // namespace
} // namespace textprint
