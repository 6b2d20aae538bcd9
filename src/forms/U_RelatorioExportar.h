#pragma once
// TF_RelatorioExportar: asks for a format (Excel or PDF) and a file path and writes the report's
// query as a spreadsheet or the report as a PDF file, through the export operations of an
// auxiliary print form that lives as long as the dialog. The dialog stays open after an export.

#include "forms/DialogoSalvar.h"

#include <QDialog>

class QComboBox;
class QKeyEvent;
class TF_Print_Form5;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace db {
class TQuery;
}
namespace report {
class Report;
}

class TF_RelatorioExportar : public QDialog {
    Q_OBJECT

public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    QToolBar* ToolBar1 = nullptr;
    QToolButton* B_Sair = nullptr;
    QToolButton* B_Localiza = nullptr; // "&Salvar"
    QToolButton* b_detalhe = nullptr;  // hidden
    QToolButton* b_imprime = nullptr;  // hidden
    QLabel* Label1 = nullptr;
    QComboBox* cxComboFormaExportar = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* caminho = nullptr;
    QToolButton* b_arquivo = nullptr;
    TSaveDialog SaveDialog1;

    db::TQuery* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void b_arquivoClick();
    void B_LocalizaClick();
    void B_SairClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CriarToolBar();
    void CriarCampos();

    TF_Print_Form5* auxiliar_ = nullptr; // this dialog's F_Print_Form5
};
