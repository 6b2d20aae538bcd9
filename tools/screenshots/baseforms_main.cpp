// Takes the screenshots of the base windows, the error dialog and the accounting inconsistency
// window offscreen with QWidget::grab and writes them as PNG files into the folder given as the
// first argument. The windows read a small database made in a temporary file.

#include "datamodule/U_Datamodule_Library.h"
#include "forms/C_Consult_Form5.h"
#include "forms/DataGrid.h"
#include "host/U_Erro.h"
#include "host/U_ProcessarContabilizacaoInconsistencia.h"

#include "app/application.h"
#include "db/dialect.h"
#include "db/query.h"
#include "db/script.h"
#include "rtl/datetime.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// The schema prefix is part of each quoted table name, so tables of QORDA and QORDA_FIS can live
// in one database file. The inconsistencies include one row for company 3, which has no row in
// EMPRESA, and their dates lie in the same month as the clock that main sets.
constexpr const char* kSampleData = R"sql(
CREATE TABLE "QORDA.MENSAGEM_ERRO" (SEQUENCIA INTEGER, PADRAO VARCHAR2(200), MENSAGEM VARCHAR2(400));
INSERT INTO "QORDA.MENSAGEM_ERRO" VALUES (10, 'UNIQUE constraint failed:',
  'Registro duplicado: já existe um registro com o mesmo valor em %s.');
CREATE TABLE "QORDA_FIS.EMPRESA" (CODIGO_EMPRESA NUMBER PRIMARY KEY, RAZAO_SOCIAL VARCHAR2(60));
INSERT INTO "QORDA_FIS.EMPRESA" VALUES (1, 'Frigorífico Morvelo Ltda');
CREATE TABLE "QORDA_FIS.INCONSISTENCIA_CONTABILIZACAO" (CODIGO_EMPRESA INTEGER, DATA DATE,
    CHAVE VARCHAR2(40), ESPECIE VARCHAR2(10), DOCUMENTO VARCHAR2(20), DESCRICAO_ERRO VARCHAR2(4000));
INSERT INTO "QORDA_FIS.INCONSISTENCIA_CONTABILIZACAO" VALUES
 (1, '2024-03-01', 'NFS-1-000123', 'NFS', '000123', 'Conta contábil do cliente não informada'),
 (1, '2024-03-01', 'NFS-1-000124', 'NFS', '000124', 'Histórico padrão 17 inexistente'),
 (1, '2024-03-04', 'NFE-1-004410', 'NFE', '004410', 'Centro de custo obrigatório para a conta 3.1.02'),
 (3, '2024-03-05', 'CR-3-88120',   'DUP', '88120',  'Período contábil fechado');
CREATE TABLE "QORDA.PRODUTO" (CODIGO INTEGER, DESCRICAO VARCHAR2(60), UNIDADE VARCHAR2(3), PRECO NUMBER);
INSERT INTO "QORDA.PRODUTO" VALUES
 (1001, 'PICANHA BOVINA', 'KG', 69.9), (1002, 'ALCATRA BOVINA', 'KG', 44.5),
 (1003, 'COSTELA SUINA', 'KG', 24.9), (1004, 'LINGUICA TOSCANA', 'KG', 19.8),
 (1005, 'FRANGO INTEIRO', 'KG', 11.45), (1006, 'CONTRA FILE', 'KG', 52.0),
 (1007, 'CUPIM BOVINO', 'KG', 38.75), (1008, 'PERNIL SUINO', 'KG', 21.3);
)sql";

// Shows the window and lets the event loop run before the grab, so that pending layout and paint
// work is done and the picture is complete. A failed write is printed and returned, not thrown,
// which lets the caller go on with the other windows.
bool Save(QWidget& window, const QDir& folder, const char* name) {
    window.show();
    QApplication::processEvents();
    const QString path = folder.filePath(QString::fromLatin1(name));
    const bool saved = window.grab().save(path, "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    window.hide();
    return saved;
}

// A list window as a feature window would build it on the base.
class ProductList : public forms::TF_Consult_Form5 {
public:
    // Builds the whole window in the constructor: the grid goes into the client area of the base,
    // the query is opened, and only then is it handed to the grid, whose columns, total and footer
    // are already set. Columns find their data by fieldName, so these names must match the SELECT
    // list.
    ProductList() {
        setWindowTitle(QStringLiteral("Consulta de Produtos"));
        grid = new forms::TDataGrid(ClientArea());
        ClientLayout()->addWidget(grid);
        query.SQL().Add("SELECT CODIGO, DESCRICAO, UNIDADE, PRECO FROM QORDA.PRODUTO");
        query.SQL().Add("/* Clausula WHERE */");
        query.Open();
        grid->SetColumns(
            {{.fieldName = "CODIGO", .caption = "Código", .width = 60},
             {.fieldName = "DESCRICAO", .caption = "Descrição", .width = 220},
             {.fieldName = "UNIDADE", .caption = "Un.", .width = 40},
             {.fieldName = "PRECO", .caption = "Preço", .width = 90, .displayFormat = "#,##0.00"}});
        grid->SetSummaries({{.fieldName = "CODIGO", .displayFormat = "Total:,0"}});
        grid->SetFooterVisible(true);
        grid->SetQuery(&query);
        SortOnTitleClick(*grid);
        resize(520, 300);
    }
    db::TQuery query{"Data_Base"};
    forms::TDataGrid* grid = nullptr;
};

} // namespace

// Returns 2 when the folder argument is missing, 1 when at least one picture could not be written
// and 0 otherwise. The argument is checked before QApplication is created, so the usage text needs
// no display.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // QPixmap::save does not create folders, so without this a new target folder would make every
    // picture fail.
    QDir().mkpath(folder.path());

    // Declared before the connection and therefore destroyed after it: the folder with the
    // database file is removed once the connection is gone.
    QTemporaryDir work;
    const db::ConnectionPtr connection =
        db::OpenConnection(work.filePath("screens.db").toStdString(), true);
    // A fixed clock, 15 March 2024 at 09:00, keeps dates that the windows take from rtl the same
    // on every run.
    rtl::SetClock([] { return rtl::EncodeDateTime(2024, 3, 15, 9, 0, 0, 0); });
    // The windows reach the database through the global DataModule_Library, so the module, its
    // connection and the sample data must be in place before the first window is built. The global
    // is a plain pointer; the unique_ptr here stays the owner.
    auto module = std::make_unique<TDataModule_Library>();
    DataModule_Library = module.get();
    module->Database1.SetHandle(connection.get());
    db::ExecScript(module->Database1, kSampleData);

    // Each window lives in a block of its own, so it is destroyed before the next one is built and
    // before the database is closed below.
    bool ok = true;
    {
        forms::TF_Single_Form5 single;
        single.setWindowTitle(QStringLiteral("Cadastro"));
        auto* form = new QFormLayout;
        form->setContentsMargins(12, 12, 12, 12);
        form->addRow(QStringLiteral("Código:"), new QLineEdit(QStringLiteral("1001")));
        form->addRow(QStringLiteral("Descrição:"), new QLineEdit(QStringLiteral("PICANHA BOVINA")));
        form->addRow(
            QStringLiteral("Observação:"),
            new QPlainTextEdit(QStringLiteral("Peça embalada a vácuo.\nManter resfriada.")));
        single.ClientLayout()->addLayout(form);
        single.resize(420, 260);
        // The &= always evaluates Save, so a failure is remembered without skipping the pictures
        // that follow.
        ok &= Save(single, folder, "TF_Single_Form5.png");
    }
    {
        ProductList list;
        list.grid->SetCurrentRow(2);
        ok &= Save(list, folder, "TF_Consult_Form5.png");
    }
    {
        TF_Erro erro;
        erro.Memo1->setPlainText(QStringLiteral("Registro duplicado: já existe um registro com o "
                                                "mesmo valor em QORDA.PRODUTO.CODIGO."));
        ok &= Save(erro, folder, "TF_Erro.png");
    }
    {
        TF_ProcessarContabilizacaoInconsistencia window;
        ok &= Save(window, folder, "TF_ProcessarContabilizacaoInconsistencia.png");
    }
    // Closed while the connection object still exists. The global is cleared before the module is
    // destroyed at the end of main, so it never points to a dead module.
    module->Database1.Close();
    DataModule_Library = nullptr;
    return ok ? 0 : 1;
}
