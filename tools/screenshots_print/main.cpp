// Takes the screenshots of the print windows (print form, preview, export dialog) offscreen with
// QWidget::grab and writes them as PNG files into the folder given as the first argument.

#include "app/modal.h"
#include "forms/C_Print_Form5.h"
#include "forms/NumEdit.h"
#include "forms/U_Preview.h"
#include "forms/U_RelatorioExportar.h"
#include "report/datasource.h"
#include "report/elements.h"
#include "report/report.h"
#include "report/viewer.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextStream>

#include <cstdio>

namespace {

// A small price list: a title, a column header and one line per product.
struct RelatorioExemplo {
    // Fills the data first and then lays out the bands. Header labels and detail fields use the
    // same left positions (10, 35 and 150), which is what lines the columns up; moving one means
    // moving the other.
    RelatorioExemplo() {
        const char* produtos[] = {"PICANHA BOVINA KG",   "ALCATRA BOVINA KG", "COSTELA SUINA KG",
                                  "LINGUICA TOSCANA KG", "FRANGO INTEIRO KG", "CONTRA FILE KG",
                                  "FRALDINHA KG",        "CUPIM BOVINO KG",   "PERNIL SUINO KG"};
        int codigo = 1001;
        // Eight rounds of nine products give 72 rows with the codes 1001 to 1072.
        for (int volta = 0; volta < 8; ++volta) {
            for (const char* produto : produtos) {
                // The braces evaluate from left to right, so the price sees the code already
                // raised by one: the row with code 1001 uses 1002 % 37 = 3 and costs 19.9 + 3 *
                // 1.15 = 23.35. Prices stay between 19.90 and 61.30.
                dados.AddRow({rtl::Variant(static_cast<std::int64_t>(codigo++)),
                              rtl::Variant(std::string(produto)),
                              rtl::Variant(19.9 + (codigo % 37) * 1.15)});
            }
        }
        auto& titulo = relatorio.PageHeader().Add<report::Label>("ppTitulo");
        titulo.SetCaption("Tabela de Preços - Exemplo");
        titulo.SetBounds(10, 4, 150, 8);
        report::Font grande;
        grande.Size = 14;
        grande.Bold = true;
        titulo.SetFont(grande);
        const auto cabecalho = [&](const char* nome, const char* texto, double left) {
            auto& label = relatorio.PageHeader().Add<report::Label>(nome);
            label.SetCaption(texto);
            label.SetBounds(left, 16, 60, 5);
        };
        cabecalho("ppCodigo", "Código", 10);
        cabecalho("ppProduto", "Produto", 35);
        cabecalho("ppPreco", "Preço", 150);
        // The column headers reach down to 16 + 5 = 21, so a height of 24 leaves a gap of 3 above
        // the first row.
        relatorio.PageHeader().SetHeight(24);
        const auto campo = [&](const char* nome, const char* field, double left, double width) {
            auto& text = relatorio.Detail().Add<report::DBText>(nome);
            text.SetDataField(field);
            text.SetBounds(left, 1, width, 5);
            // The field is returned so that a caller can refine it, as the price column does with
            // its number format.
            return &text;
        };
        campo("ppDBCodigo", "CODIGO", 10, 20);
        campo("ppDBProduto", "PRODUTO", 35, 100);
        campo("ppDBPreco", "PRECO", 150, 30)->SetDisplayFormat("#,##0.00");
        relatorio.Detail().SetHeight(6);
        relatorio.SetDataPipeline(&dados);
    }

    // The report is given the address of dados, so dados is declared first and is destroyed after
    // the report. The column names here must follow the order of the values in AddRow and match
    // the fields named in the detail band.
    report::MemoryDataSource dados{{"CODIGO", "PRODUTO", "PRECO"}};
    report::Report relatorio{"ppRelatorio"};
};

// Does not show the window: the caller must have done that. Events are processed first so that
// pending layout and painting are in the picture. The PNG format follows from the file suffix.
bool Gravar(QWidget& janela, const QDir& pasta, const QString& nome) {
    QApplication::processEvents();
    const QString arquivo = pasta.filePath(nome + QStringLiteral(".png"));
    const bool ok = janela.grab().save(arquivo);
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << arquivo << '\n';
    return ok;
}

// A report window as the library's report windows look: a few filters under the toolbar.
class JanelaExemplo : public TF_Print_Form5 {
public:
    // Every field has ClientArea as its parent, so Qt deletes the widgets with the window and no
    // pointers are kept.
    JanelaExemplo() {
        auto* campos = new QFormLayout(ClientArea);
        auto* empresa = new TNumEdit(ClientArea);
        empresa->SetDecimals(0);
        empresa->SetValue(1);
        campos->addRow(QStringLiteral("Empresa"), empresa);
        auto* tabela = new QLineEdit(QStringLiteral("12"), ClientArea);
        campos->addRow(QStringLiteral("Tabela de preço"), tabela);
        auto* ordem = new QComboBox(ClientArea);
        ordem->addItems({QStringLiteral("Código"), QStringLiteral("Descrição")});
        campos->addRow(QStringLiteral("Ordem"), ordem);
        resize(380, 170);
    }
};

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when QApplication is constructed, so this has to come before it. A
    // value already set by the user wins over offscreen.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    const QDir pasta(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    bool ok = true;

    JanelaExemplo impressao;
    impressao.show();
    // Gravar stands on the left of && so that it runs even after an earlier failure; the other way
    // round, one failed picture would skip the rest.
    ok = Gravar(impressao, pasta, QStringLiteral("TF_Print_Form5")) && ok;
    impressao.hide();

    RelatorioExemplo exemplo;
    TF_Preview preview;
    {
        // The preview is grabbed from inside the script, which receives the dialog while Execute
        // is running. The script must therefore exist before Execute is called, and the block ends
        // its life right after.
        app::ModalScript script([&](QDialog& dialog) {
            // A maximised state is dropped first, since it would otherwise override the fixed
            // size.
            dialog.setWindowState(Qt::WindowNoState);
            dialog.resize(900, 640);
            preview.NumEdit1->setFocus();
            QApplication::processEvents();
            preview.NumEdit1Enter();
            ok = Gravar(dialog, pasta, QStringLiteral("TF_Preview")) && ok;
            return 0;
        });
        preview.Execute(exemplo.relatorio);
    }

    TF_RelatorioExportar exportar;
    exportar.show();
    // Only text for the picture; no export is started here, so the path need not exist.
    exportar.caminho->setText(QStringLiteral("/home/usuario/tabela_precos.xlsx"));
    ok = Gravar(exportar, pasta, QStringLiteral("TF_RelatorioExportar")) && ok;
    return ok ? 0 : 1;
}
