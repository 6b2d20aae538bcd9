// qorda-host report ven119 end to end: the command, the host protocol, the plug-in's batch entry
// point, and the PDF and page dump it writes.

#include "childprocess.h"
#include "fixture.h"

#include "commandline.h"
#include "commands.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace host {
// Repeats the signature of a function that is defined elsewhere. If the two drift apart, this
// declares a separate overload that compiles here and fails at link time.
int ReportCommand(const Arguments& args);
}

namespace {

namespace fs = std::filesystem;

// "-layout" keeps the printed columns side by side and "-" sends the text to standard output,
// which is what `out` holds.
std::string PdfText(const fs::path& pdf) {
    return testsupport::RunProgram("pdftotext", {"-layout", pdf.string(), "-"}).out;
}

// The command as qorda-host runs it, once per process (the plug-in is loaded and unloaded by
// every run), with the exit code the host gives each failure.
const testsupport::ChildJob kReportCommand(
    "ven119-report-command", [](const host::Arguments& args) { return host::ReportCommand(args); },
    [](const std::exception& e) {
        // The cast is done on a pointer, so an exception of another type gives null instead of
        // throwing std::bad_cast. UsageError and types derived from it become kExitUsage; other
        // standard exceptions become kExitFailed, the code Falha expects.
        return dynamic_cast<const host::UsageError*>(&e) != nullptr ? host::kExitUsage
                                                                    : host::kExitFailed;
    });

// name -> (left, width, text) of the first placement on the first page.
struct Colocado {
    double left = 0, width = 0;
    std::string texto;
};
// Reads page 0 only. A name missing from the result makes at() throw in the test, which gtest
// reports as a failure.
std::map<std::string, Colocado> Dump(const fs::path& file) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("no dump");
    }
    const auto pages = QJsonDocument::fromJson(in.readAll()).object()["pages"].toArray();
    std::map<std::string, Colocado> elementos;
    for (const auto& valor : pages.at(0).toObject()["elements"].toArray()) {
        const auto e = valor.toObject();
        // emplace ignores a name that is already there. An element printed once per product row
        // therefore keeps the values of its first row.
        elementos.emplace(e["name"].toString().toStdString(),
                          Colocado{e["left"].toDouble(), e["width"].toDouble(),
                                   e["text"].toString().toStdString()});
    }
    return elementos;
}

// Runs once per database engine. The tests build a command line with Args, run it in a child
// process through Codigo, Falha or Executar, then read the files it wrote from this process.
class ReportCommandTest : public ::testing::TestWithParam<db::Target> {
protected:
    // Runs before SetUp and the test body, so before the first child process opens the same
    // database.
    ReportCommandTest() { banco_.Release(); }
    void SetUp() override {
        if (GetParam() == db::Target::PostgreSQL) {
            QORDA_NEED_POSTGRES(uri);
        }
    }
    // Also runs after a failed ASSERT. The error_code overloads are needed because many tests
    // leave no file behind, and an exception leaving a destructor would end the whole test
    // program.
    ~ReportCommandTest() override {
        std::error_code ignored;
        fs::remove(pdf_, ignored);
        fs::remove(dump_, ignored);
    }

    host::Arguments Args(std::initializer_list<std::string> extra) const {
        host::Arguments args{"ven119", "--db", banco_.Location()};
        args.insert(args.end(), extra);
        return args;
    }
    // Runs the command in a process of its own: the exit code, and the message of a failure.
    static testsupport::ChildResult Executar(const host::Arguments& args) {
        // The name must stay equal to the one kReportCommand is registered under.
        return testsupport::RunChildJob("ven119-report-command", args);
    }
    // For runs that should succeed. The message check does not stop the test, so the caller still
    // gets the exit code to compare.
    static int Codigo(const host::Arguments& args) {
        const testsupport::ChildResult r = Executar(args);
        EXPECT_TRUE(r.message.empty()) << r.message << r.err;
        return r.exitCode;
    }
    // For runs that fail after their arguments were accepted: a usage error has another exit code
    // and is reported here.
    static std::string Falha(const host::Arguments& args) {
        const testsupport::ChildResult r = Executar(args);
        EXPECT_EQ(r.exitCode, host::kExitFailed) << r.message << r.err;
        return r.message;
    }

    ven119test::BancoVEN119 banco_{"VEN119_COMMAND", GetParam()};
    // The process id keeps test programs running side by side apart. Tests within one process
    // share both paths, so the destructor has to clear them. The child gets the paths as arguments
    // and does not work them out from its own id.
    fs::path pdf_ = fs::temp_directory_path() / ("ven119-" + std::to_string(getpid()) + ".pdf");
    fs::path dump_ = fs::temp_directory_path() / ("ven119-" + std::to_string(getpid()) + ".json");
};

TEST_P(ReportCommandTest, WritesThePdfAndThePageDump) {
    ASSERT_EQ(Codigo(Args({"--tables", "5,6,7", "--pdf", pdf_.string(), "--dump", dump_.string()})),
              host::kExitDone);
    const std::string texto = PdfText(pdf_);
    // 45,9000 is the price of product 101 in table 5 and 19,9000 that of product 33 in table 7, so
    // the first and the last table asked for both reach the page.
    for (const char* esperado :
         {"Relatório Múltiplas Tabelas Preço", "VEN119", "Empresa:", "1 - FRIGORIFICO TESTE LTDA",
          "PICANHA BOVINA KG", "45,9000", "19,9000", "Linha:", "2 - SUINOS", "Estoque", "Volumes",
          "Tabela Preço", "BREVANTO Software", "Pagina"}) {
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    }
    // Every font the file uses is embedded, cut to the glyphs printed: the report looks the same
    // on every machine.
    const std::string fonts = testsupport::RunProgram("pdffonts", {pdf_.string()}).out;
    std::istringstream linhas(fonts);
    std::string linha;
    int embutidas = 0;
    for (int n = 0; std::getline(linhas, linha); ++n) {
        if (n < 2 || linha.empty()) {
            continue; // heading and rule
        }
        // A font cut to the glyphs in use carries a tag and a plus sign before its name.
        EXPECT_NE(linha.find("+Liberation"), std::string::npos) << linha;
        // The three columns are embedded, subset and Unicode map; the last is what lets the text
        // be read back out of the PDF.
        EXPECT_NE(linha.find(" yes yes yes "), std::string::npos) << linha;
        ++embutidas;
    }
    // Without this count an empty listing would pass, since the loop would have nothing to check.
    EXPECT_GE(embutidas, 2) << fonts;
    const auto dump = Dump(dump_);
    // Default warehouse of company 1 is 10: lots of 60 and 40 there.
    EXPECT_EQ(dump.at("ppDBText6").texto, "100,000");
    EXPECT_NEAR(dump.at("ppDBText7").left, 86.52 + 6.35, 0.02);
}

// An empty --tables is seven empty table rows: the report runs, prints no prices, and still
// names the company in its header.
TEST_P(ReportCommandTest, EmptyTablesGiveAnEmptyReportThatNamesTheCompany) {
    // An empty value is accepted, while leaving out --tables altogether is a usage error (see
    // WrongUsage).
    ASSERT_EQ(Codigo(Args({"--tables", "", "--pdf", pdf_.string(), "--dump", dump_.string()})),
              host::kExitDone);
    const std::string texto = PdfText(pdf_);
    EXPECT_NE(texto.find("1 - FRIGORIFICO TESTE LTDA"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("45,9000"), std::string::npos) << texto;
    EXPECT_EQ(Dump(dump_).at("ppLabelEmpresa").texto, "1 - FRIGORIFICO TESTE LTDA");
}

TEST_P(ReportCommandTest, OptionsReachTheReport) {
    ASSERT_EQ(Codigo(Args({"--tables", "5", "--warehouse", "0", "--quebra", "1",
                           "--ocultar-estoque", "--pdf", pdf_.string(), "--dump", dump_.string()})),
              host::kExitDone);
    const auto dump = Dump(dump_);
    // The stock element is left out of the page, not printed blank.
    EXPECT_EQ(dump.count("ppDBText6"), 0u);
    // 114.07 here against 92.87 in the run that shows the stock: the element moves 21.20 to the
    // right.
    EXPECT_NEAR(dump.at("ppDBText7").left, 107.72 + 6.35, 0.02);
    EXPECT_EQ(dump.at("ppDBTextFamilia").texto, "1 - CARNES");
    EXPECT_TRUE(fs::file_size(pdf_) > 0);
    EXPECT_EQ(PdfText(pdf_).find("Volumes"), std::string::npos);

    // Only products with stock, all warehouses: 101 (125 kg in 3 lots); 150 has a lot of 0 kg.
    ASSERT_EQ(Codigo(Args({"--tables", "5", "--warehouse", "0", "--com-estoque", "--pdf",
                           pdf_.string(), "--dump", dump_.string()})),
              host::kExitDone);
    const std::string texto = PdfText(pdf_);
    EXPECT_NE(texto.find("PICANHA"), std::string::npos);
    EXPECT_NE(texto.find("125,000"), std::string::npos);
    EXPECT_EQ(texto.find("ALCATRA"), std::string::npos);
}

TEST_P(ReportCommandTest, CodesThatDoNotQualifyEndTheRunWithTheWindowsMessage) {
    struct Caso {
        // The list refers to an array that lives as long as `casos` only because Caso is an
        // aggregate. With a constructor the array would be gone before the loop reads it.
        std::initializer_list<std::string> args;
        std::string mensagem;
    };
    const std::string tabela = " não localizada. A Tabela precisa estar Ativa, com situação "
                               "Fechada e ser do Tipo Único!";
    // The message quotes the refused item as it was typed, not the whole option: "5,8" names 8,
    // because 5 qualifies.
    const Caso casos[] = {
        {{"--tables", "5x"}, "Atenção! Tabela 5x" + tabela},
        {{"--tables", "5.5"}, "Atenção! Tabela 5.5" + tabela},               // no whole number
        {{"--tables", "5,8"}, "Atenção! Tabela 8" + tabela},                 // open
        {{"--tables", "9"}, "Atenção! Tabela 9" + tabela},                   // cancelled
        {{"--tables", "12"}, "Atenção! Tabela 12" + tabela},                 // price per kilogram
        {{"--tables", "6", "--company", "3"}, "Atenção! Tabela 6" + tabela}, // other company
        {{"--tables", "5' or '1'='1"}, "Atenção! Tabela 5' or '1'='1" + tabela},
        {{"--tables", "5", "--warehouse", "20"}, "Almoxarifado não localizado para essa empresa!"},
        {{"--tables", "5", "--company", "9"}, "Empresa 9 não localizada."},
    };
    for (const auto& c : casos) {
        auto args = Args(c.args);
        // With a valid output given, the codes are the one thing left to refuse.
        args.insert(args.end(), {"--pdf", pdf_.string()});
        EXPECT_EQ(Falha(args), c.mensagem);
        EXPECT_FALSE(fs::exists(pdf_));
    }
}

TEST_P(ReportCommandTest, AnUnknownPrinterFailsInsteadOfPrintingNowhere) {
    EXPECT_EQ(Falha(Args({"--tables", "5", "--printer", "no-such-printer-ven119"})),
              "Impressora não encontrada: no-such-printer-ven119");
}

TEST_P(ReportCommandTest, WrongUsage) {
    // In order: no output, two outputs, eight tables, a line break inside a value, a break other
    // than 0 or 1, no tables, another report's code, no report code.
    const host::Arguments casos[] = {
        Args({"--tables", "5"}),
        Args({"--tables", "5", "--pdf", "a.pdf", "--printer", "p"}),
        Args({"--tables", "1,2,3,4,5,6,7,8", "--pdf", "a.pdf"}),
        Args({"--tables", "5\nDUMP=/tmp/x", "--pdf", "a.pdf"}),
        Args({"--tables", "5", "--quebra", "2", "--pdf", "a.pdf"}),
        Args({"--pdf", "a.pdf"}),
        {"ven120", "--db", "x.db", "--tables", "5", "--pdf", "a.pdf"},
        {"--db", "x.db", "--tables", "5", "--pdf", "a.pdf"},
    };
    for (const auto& args : casos) {
        // Executar is used directly because Codigo would object to the message that comes with a
        // usage error.
        EXPECT_EQ(Executar(args).exitCode, host::kExitUsage);
    }
}

INSTANTIATE_TEST_SUITE_P(BothEngines, ReportCommandTest,
                         ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),
                         ven119test::BackendName);

} // namespace
