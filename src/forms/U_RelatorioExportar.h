#pragma once
// TF_RelatorioExportar: asks for a format (Excel or PDF) and a file path and writes the report's
// query as a spreadsheet or the report as a PDF file, through the export operations of an
// auxiliary print form that lives as long as the dialog. The dialog stays open after an export.
// It is a list window: the toolbar, Esc and Enter are the list window's, with "&Localizar"
// relabelled "&Salvar" and the detail and print buttons hidden.

#include "forms/C_Consult_Form5.h"
#include "forms/DialogoSalvar.h"

class QComboBox;
class TF_Print_Form5;
class QLabel;
class QLineEdit;
class QToolButton;

namespace db {
class TQuery;
}
namespace report {
class Report;
}

class TF_RelatorioExportar : public forms::TF_Consult_Form5 {
    Q_OBJECT

public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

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
    void FormShow() override;
    void FormDestroy();
    void b_arquivoClick();
    // "&Salvar": checks the field being left, then exports to the typed path.
    void B_LocalizaClick() override;

private:
    void AjustarToolBar();
    void CriarCampos();

    TF_Print_Form5* auxiliar_ = nullptr; // this dialog's F_Print_Form5
};
