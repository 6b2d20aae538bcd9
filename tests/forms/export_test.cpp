// The spreadsheet and PDF exports of the print-form base, each file read back by an
// independent reader (openpyxl for xlsx, pdfinfo for PDF).

#include "app/messages.h"
#include "forms/AbrirPlanilha.h"
#include "forms/C_Print_Form5.h"
#include "printforms_support.h"
#include "rtl/datetime.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

using printtest::ReadWorkbook;

namespace {

// The expected box texts are compared character for character, so accents, the space before "\r\n"
// and the doubled line ends count. A change to a message in the forms has to be repeated here.
constexpr auto kConcluido = "Exportação concluída! \r\nDeseja visualizar a planilha?";
constexpr auto kErroGerar = "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o "
                            "programa: Office ou OpenOffice.";
// Asked by exportar_pdf and exportar_excel when the target file exists. exportar_excel2 replaces
// an existing file without this question.
constexpr auto kSobrescrever =
    "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?";
constexpr auto kExportado = "Relatório exportado com sucesso";
constexpr auto kTituloConcluido = ".:: Processo Concluído ::.";
constexpr auto kTituloAdvertencia = ".:: Advertência ::.";
constexpr auto kSemPrograma = "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                              "Verifique se algum destes softwares estão instalado!";

// Keeps the order in which the boxes appeared. Comparing the whole vector therefore checks the
// number and sequence of boxes as well as their wording, and an unexpected extra box fails the
// test.
std::vector<std::string> Texts(const app::MessageScript& script) {
    std::vector<std::string> texts;
    for (const auto& shown : script.Shown()) {
        texts.push_back(shown.text);
    }
    return texts;
}

// Rows count from 0, which is the header row when the export wrote one. A row past the end comes
// back as an empty array, so a workbook that is too short fails the comparison instead of being
// indexed out of range.
QJsonArray Row(const QJsonObject& book, int row) {
    const auto rows = book["cells"].toArray();
    return row < rows.size() ? rows.at(row).toArray() : QJsonArray();
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// string, which differs from the contents the tests expect.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test its own folder, three sample rows, one export window and a scripted opener in
// place of real programs. The constructor inserts the rows before SetUp runs, so this happens even
// in a server case that SetUp then skips.
class Exports : public ::testing::TestWithParam<db::Target> {
protected:
    Exports() {
        // The codes are chosen to separate the two spreadsheet exports: "00123" and "15/03/2024"
        // are texts that look like a number and a date. They also sort in insertion order, so with
        // the header at row 0 these records land in rows 1, 2 and 3.
        base.Exec("INSERT INTO ITENS VALUES ('00123', 7, 12.5, "
                  "TO_DATE('2024-03-15', 'YYYY-MM-DD'))");
        base.Exec("INSERT INTO ITENS VALUES ('15/03/2024', -2, 0.25, "
                  "TO_DATE('2024-12-31 10:30:00', 'YYYY-MM-DD HH24:MI:SS'))");
        // The NULLs cover empty cells for a whole number, a decimal and a date in one record.
        base.Exec("INSERT INTO ITENS VALUES ('PICANHA KG', NULL, NULL, NULL)");
    }
    void SetUp() override { QORDA_NEED_ENGINE(GetParam()); }

    std::unique_ptr<db::TQuery> Itens() {
        return base.Query("SELECT CODIGO, QTDE, PRECO, EMISSAO FROM ITENS ORDER BY CODIGO");
    }
    // The condition is false for every row, yet the open query still has its four fields. This
    // shows whether an export writes its header from the fields or only once there is a record.
    std::unique_ptr<db::TQuery> Nenhum() {
        return base.Query("SELECT CODIGO, QTDE, PRECO, EMISSAO FROM ITENS WHERE 1 = 0");
    }

    printtest::ScratchDir pasta;
    printtest::SampleDatabase base{"PrintFormsExport", GetParam()};
    // exportar_excel2 carries state in the window from one call to the next, so the number of
    // exports already made through it affects the worksheets of the next file.
    TF_Print_Form5 janela;
    // Declared before abridor, whose callback writes to it, so that it is built first and
    // destroyed last.
    std::vector<std::string> abertos;
    // The first callback records the path and reports that a program started. The second can stay
    // empty, since it is the fallback for a first callback that returns false.
    AbrirPlanilhaScript abridor{[this](const std::string& caminho) {
                                    abertos.push_back(caminho);
                                    return true;
                                },
                                {}};
};

TEST_P(Exports, Excel2WritesTypedCellsUnderTheFieldNames) {
    const auto arquivo = pasta.File("itens.xlsx");
    // Answers No to whatever box appears, so the export finishes without trying to open the file.
    app::MessageScript script([](const app::ShownMessage&) { return app::mrNo; });
    auto query = Itens();
    janela.exportar_excel2(*query, arquivo.string());

    // ASSERT rather than EXPECT, because the following lines index Shown()[0] and need that box to
    // exist.
    ASSERT_EQ(Texts(script), std::vector<std::string>{kConcluido});
    EXPECT_EQ(script.Shown()[0].title, kTituloConcluido);
    EXPECT_EQ(script.Shown()[0].icon, app::MsgIcon::Confirmation);
    EXPECT_EQ(script.Shown()[0].buttons, app::mbYes | app::mbNo);
    EXPECT_TRUE(abertos.empty()); // answered No

    const auto book = ReadWorkbook(arquivo);
    EXPECT_EQ(book["sheets"].toArray(), QJsonArray({"Relatório", "Sheet2"}));
    EXPECT_EQ(Row(book, 0), QJsonArray({"CODIGO", "QTDE", "PRECO", "EMISSAO"}));
    // The code keeps its leading zeros as text, and a date without a time reads back as midnight.
    EXPECT_EQ(Row(book, 1), QJsonArray({"00123", 7, 12.5, "2024-03-15T00:00:00"}));
    EXPECT_EQ(Row(book, 2), QJsonArray({"15/03/2024", -2, 0.25, "2024-12-31T10:30:00"}));
    EXPECT_EQ(Row(book, 3), QJsonArray({"PICANHA KG", QJsonValue(), QJsonValue(), QJsonValue()}));
    // JSON has a single number type, so the cell values alone cannot tell 7 as an integer from a
    // float. The reader's type names can; index 1 is the first data row.
    const auto types = book["types"].toArray().at(1).toArray();
    EXPECT_EQ(types, QJsonArray({"str", "int", "float", "datetime"}));
    EXPECT_EQ(pasta.Entries(), std::vector<std::string>{"itens.xlsx"}); // no temporary left
    // The finished file is readable by others like any file the user saves (umask 022 here).
    const auto perms = std::filesystem::status(arquivo).permissions();
    EXPECT_NE(perms & std::filesystem::perms::others_read, std::filesystem::perms::none);
}

TEST_P(Exports, Excel2OfAnEmptyQueryAndRepeatedExportsThroughOneWindow) {
    app::MessageScript script([](const app::ShownMessage&) { return app::mrNo; });
    auto vazia = Nenhum();
    janela.exportar_excel2(*vazia, pasta.File("vazia.xlsx").string());
    auto book = ReadWorkbook(pasta.File("vazia.xlsx"));
    EXPECT_EQ(book["cells"].toArray(),
              QJsonArray({QJsonArray({"CODIGO", "QTDE", "PRECO", "EMISSAO"})}));
    EXPECT_EQ(book["sheets"].toArray(), QJsonArray({"Relatório", "Sheet2"}));

    auto cheia = Itens();
    // The target is a new file, so the additional Sheet3 can only come from the window: its first
    // export added Sheet2 and its second adds one more.
    janela.exportar_excel2(*cheia, pasta.File("segunda.xlsx").string());
    book = ReadWorkbook(pasta.File("segunda.xlsx"));
    EXPECT_EQ(book["sheets"].toArray(), QJsonArray({"Relatório", "Sheet2", "Sheet3"}));
    EXPECT_EQ(book["cells"].toArray().size(), 4); // the first worksheet was cleared

    TF_Print_Form5 outra; // a new window starts again from one extra worksheet
    outra.exportar_excel2(*cheia, pasta.File("outra.xlsx").string());
    EXPECT_EQ(ReadWorkbook(pasta.File("outra.xlsx"))["sheets"].toArray().size(), 2);
}

TEST_P(Exports, Excel2OpensTheFileOnYesAndWarnsWhenNoProgramStarts) {
    const auto arquivo = pasta.File("abrir.xlsx").string();
    auto query = Itens();
    {
        // The inner block ends this script before the next one is created, so the second export is
        // checked against a fresh list of boxes.
        app::MessageScript script([](const app::ShownMessage&) { return app::mrYes; });
        janela.exportar_excel2(*query, arquivo);
        EXPECT_EQ(abertos, std::vector<std::string>{arquivo});
        EXPECT_EQ(Texts(script), std::vector<std::string>{kConcluido});
    }
    std::vector<std::string> tentativas;
    // Both ways of opening fail, each differently: the first returns false, which leads to the
    // second, and the second throws. The exception must end as a warning box and not escape
    // exportar_excel2.
    AbrirPlanilhaScript nenhum(
        [&](const std::string&) {
            tentativas.push_back("desktop");
            return false;
        },
        [&](const std::string&) -> bool {
            tentativas.push_back("office");
            throw std::runtime_error("no office suite");
        });
    app::MessageScript script([](const app::ShownMessage&) { return app::mrYes; });
    // The file already exists from the first export, and the expected texts contain no overwrite
    // question.
    janela.exportar_excel2(*query, arquivo);
    EXPECT_EQ(tentativas, (std::vector<std::string>{"desktop", "office"}));
    EXPECT_EQ(Texts(script), (std::vector<std::string>{kConcluido, kSemPrograma}));
    EXPECT_EQ(script.Shown()[1].icon, app::MsgIcon::Warning);
    EXPECT_EQ(script.Shown()[1].title, kTituloAdvertencia);
}

// Folders that cannot take the file: one that does not exist, a file in the way, one that is
// not writable (the process may run as root, so a read-only system folder).
TEST_P(Exports, Excel2FailureShowsOneMessageAndLeavesNoFile) {
    const std::filesystem::path arquivoNoCaminho = pasta.File("arquivo");
    std::ofstream(arquivoNoCaminho) << "x";
    const std::vector<std::filesystem::path> destinos{
        pasta.File("nao/existe/itens.xlsx"), arquivoNoCaminho / "itens.xlsx",
        ::geteuid() == 0 ? std::filesystem::path("/proc/qorda-itens.xlsx")
                         : std::filesystem::path("/itens-qorda.xlsx")};
    auto query = Itens();
    for (const auto& destino : destinos) {
        SCOPED_TRACE(destino.string());
        // A new script for each destination, so one box per failed export is expected and not a
        // growing list.
        app::MessageScript script;
        janela.exportar_excel2(*query, destino.string());
        EXPECT_EQ(Texts(script), std::vector<std::string>{kErroGerar});
        EXPECT_EQ(script.Shown()[0].icon, app::MsgIcon::Information);
        EXPECT_EQ(script.Shown()[0].title, "Information"); // boxes without a title of their own
        // For the path below a regular file, exists() returns false without throwing, so the check
        // works for that destination too.
        EXPECT_FALSE(std::filesystem::exists(destino));
    }
    // Only the blocking file remains, which also shows that the export does not create the missing
    // folder "nao".
    EXPECT_EQ(pasta.Entries(), std::vector<std::string>{"arquivo"});
}

// The target is a folder: the workbook is written in full but cannot be moved into place.
TEST_P(Exports, Excel2FailingAtTheLastStepRemovesTheTemporaryFile) {
    std::filesystem::create_directory(pasta.File("ocupado"));
    // The child keeps the folder from being empty, so it can be neither replaced by a file nor
    // deleted by a plain remove.
    std::filesystem::create_directory(pasta.File("ocupado") / "dentro");
    app::MessageScript script;
    auto query = Itens();
    janela.exportar_excel2(*query, pasta.File("ocupado").string());
    EXPECT_EQ(Texts(script), std::vector<std::string>{kErroGerar});
    EXPECT_EQ(pasta.Entries(), std::vector<std::string>{"ocupado"});
}

TEST_P(Exports, PdfAsksBeforeOverwritingAndKeepsTheFileOnNo) {
    printtest::SampleReport amostra(40);
    const auto arquivo = pasta.File("relatorio.pdf");
    // The temporary stream closes at the end of the statement, so the old contents are on disk
    // before the export looks at the file.
    std::ofstream(arquivo) << "conteudo anterior";
    {
        app::MessageScript script([](const app::ShownMessage&) { return app::mrNo; });
        janela.exportar_pdf(amostra.Report(), arquivo.string());
        EXPECT_EQ(Texts(script), std::vector<std::string>{kSobrescrever});
        EXPECT_EQ(script.Shown()[0].icon, app::MsgIcon::Warning);
        EXPECT_EQ(script.Shown()[0].buttons, app::mbYes | app::mbNo);
    }
    // Comparing the contents, not just the presence of the file, catches an export that truncates
    // it before the question is answered.
    EXPECT_EQ(Slurp(arquivo), "conteudo anterior");
    EXPECT_EQ(pasta.Entries(), std::vector<std::string>{"relatorio.pdf"});

    app::MessageScript script([](const app::ShownMessage&) { return app::mrYes; });
    janela.exportar_pdf(amostra.Report(), arquivo.string());
    EXPECT_EQ(Texts(script), (std::vector<std::string>{kSobrescrever, kExportado}));
    // "%PDF-" is the signature that opens a PDF file, so the old text has really been replaced.
    EXPECT_EQ(Slurp(arquivo).substr(0, 5), "%PDF-");
    // exportar_pdf sets the device, file name and print dialog on the caller's report, and these
    // settings remain after the call.
    EXPECT_EQ(amostra.Report().DeviceType(), "PDFFile");
    EXPECT_EQ(amostra.Report().TextFileName(), arquivo.string());
    EXPECT_FALSE(amostra.Report().ShowPrintDialog());
    EXPECT_EQ(pasta.Entries(), std::vector<std::string>{"relatorio.pdf"});
}

TEST_P(Exports, PdfOfANewFileAsksNothingAndAFailureLeavesNoFile) {
    printtest::SampleReport amostra(3);
    app::MessageScript script;
    janela.exportar_pdf(amostra.Report(), pasta.File("novo.pdf").string());
    EXPECT_EQ(Texts(script), std::vector<std::string>{kExportado});
    EXPECT_EQ(script.Shown()[0].icon, app::MsgIcon::Information);

    // Unlike exportar_excel2, which turns a failure into a message box, this export passes it to
    // the caller as an exception.
    EXPECT_THROW(janela.exportar_pdf(amostra.Report(), pasta.File("falta/novo.pdf").string()),
                 rtl::Exception);
    EXPECT_EQ(pasta.Entries(), std::vector<std::string>{"novo.pdf"});
}

TEST_P(Exports, ExcelReadsEachValueAsTextAndWidensColumns) {
    const auto arquivo = pasta.File("lida.xlsx");
    app::MessageScript script;
    auto query = Itens();
    // A column count of 0 exports every field; a positive one limits the export to the first
    // fields.
    janela.exportar_excel(*query, arquivo.string(), 0);
    EXPECT_EQ(Texts(script), std::vector<std::string>{kExportado});

    const auto book = ReadWorkbook(arquivo);
    EXPECT_EQ(book["sheets"].toArray(), QJsonArray({"Sheet1"}));
    EXPECT_EQ(Row(book, 0), QJsonArray({"CODIGO", "QTDE", "PRECO", "EMISSAO"}));
    // Leading zeros are lost and a day/month/year text becomes a date.
    EXPECT_EQ(Row(book, 1), QJsonArray({123, 7, 12.5, "2024-03-15T00:00:00"}));
    EXPECT_EQ(Row(book, 2)[0], "2024-03-15T00:00:00");
    EXPECT_EQ(Row(book, 3)[0], "PICANHA KG");
    const auto widths = book["widths"].toObject();
    // Widened by the first value longer than the width: "15/03/2024" (10 characters) gives
    // 10 + 10, and "31/12/2024 10:30:00" (19) no longer exceeds it. The writer stores a little
    // padding with each width.
    EXPECT_NEAR(widths["A"].toDouble(), 20.0, 1.0);
    // QTDE and PRECO hold only short values, so no width is stored for their columns.
    EXPECT_FALSE(widths.contains("B"));
    EXPECT_FALSE(widths.contains("C"));
    EXPECT_NEAR(widths["D"].toDouble(), 20.0, 1.0);
}

TEST_P(Exports, ExcelOfAnEmptyQueryWritesNoHeaderAndHonoursTheColumnCount) {
    app::MessageScript script;
    auto vazia = Nenhum();
    janela.exportar_excel(*vazia, pasta.File("vazia.xlsx").string(), 0);
    // With no record there is not even a header row, whereas exportar_excel2 writes one for the
    // same query.
    EXPECT_TRUE(ReadWorkbook(pasta.File("vazia.xlsx"))["cells"].toArray().isEmpty());

    // The alias has 17 characters, so its column becomes 17 + 3 = 20 wide, and no code in the
    // table is long enough to widen it further. Row order is irrelevant because only the header is
    // compared.
    auto query = base.Query("SELECT CODIGO AS CODIGO_DO_PRODUTO, QTDE, PRECO FROM ITENS");
    janela.exportar_excel(*query, pasta.File("duas.xlsx").string(), 2);
    const auto book = ReadWorkbook(pasta.File("duas.xlsx"));
    EXPECT_EQ(Row(book, 0), QJsonArray({"CODIGO_DO_PRODUTO", "QTDE"}));
    // A long display name widens its column to its length + 3.
    EXPECT_NEAR(book["widths"].toObject()["A"].toDouble(), 20.0, 1.0);
}

TEST_P(Exports, ExcelAsksBeforeOverwritingAndRaisesItsFailures) {
    const auto arquivo = pasta.File("existente.xlsx");
    std::ofstream(arquivo) << "antigo";
    auto query = Itens();
    {
        app::MessageScript script([](const app::ShownMessage&) { return app::mrNo; });
        janela.exportar_excel(*query, arquivo.string(), 0);
        EXPECT_EQ(Texts(script), std::vector<std::string>{kSobrescrever});
    }
    EXPECT_EQ(Slurp(arquivo), "antigo");
    app::MessageScript script;
    // The target does not exist, so no question comes first, and the failure is raised without any
    // box.
    EXPECT_THROW(janela.exportar_excel(*query, pasta.File("nao/ha.xlsx").string(), 0),
                 rtl::Exception);
    EXPECT_TRUE(script.Shown().empty());
    EXPECT_EQ(pasta.Entries(), std::vector<std::string>{"existente.xlsx"});
}

// Runs each test once per engine, with BackendName supplying the readable suffix of the test name.
INSTANTIATE_TEST_SUITE_P(BothEngines, Exports,
                         ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),
                         enginetest::BackendName);

} // namespace
