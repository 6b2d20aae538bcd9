#pragma once
// TF_Print_Form5: the base of the library's report windows. A small filter window under a
// toolbar that previews, prints, exports or closes. Subclasses put their filter controls on
// ClientArea and override B_VisualizaClick / B_ImprimeClick; the base runs those handlers
// through a guard that checks the field being edited first and ignores a second press while a
// report started from this window still runs. The base also carries the export services:
// spreadsheet (xlsx) and PDF files, the preview window and the export dialog.

#include "app/language.h"
#include "forms/ExportarExcelPlanilha.h"

#include <QDialog>

#include <functional>
#include <string>

class QFrame;
class QKeyEvent;
class QToolBar;
class QToolButton;
class QWidget;

namespace db {
class TQuery;
}
namespace report {
class Report;
}

class TF_Print_Form5 : public QDialog {
    Q_OBJECT

public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    QWidget* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QToolButton* B_Visualiza = nullptr;
    QToolButton* B_Imprime = nullptr;
    QToolButton* B_Exportar = nullptr;
    QToolButton* B_Envia = nullptr;
    QToolButton* B_Sair = nullptr;
    QWidget* ClientArea = nullptr; // where subclasses put their filter controls
    app::TsiLang siLang_F_Print_Form5;
    TPlanilhaXLS XLS;

    // Handlers.
    void ToolButton6Click();
    void B_ConfiguraClick();
    void B_SairClick();
    virtual void FormShow() {}
    virtual void B_VisualizaClick(QObject* /*Sender*/) {}
    virtual void B_ImprimeClick(QObject* /*Sender*/) {}
    // Enter moves to the next control (in a data grid to the next column, in a memo it is left
    // alone). True when the key was swallowed.
    bool FormKeyPress(QKeyEvent& key);

    // Shows `Report` in the preview window (modal); the window is released also on error.
    void Preview(QObject* Sender, report::Report& Report);
    // The export dialog (modal) for this query and report.
    void exportar_relatorio(db::TQuery& Q_Registro, report::Report& ppRelatorio,
                            int NumeroTotalColunas);
    // The query's rows as an xlsx file, typed cells, then offers to open it. Any failure ends in
    // one message; it never raises.
    void exportar_excel2(db::TQuery& Q_Registro, const std::string& caminho);
    // The report as a PDF file, after asking before overwriting an existing one.
    void exportar_pdf(report::Report& ppRelatorio, const std::string& caminho);
    // The query's rows as an xlsx file, cells typed by how their text reads, columns widened to
    // their contents. Failures are raised.
    void exportar_excel(db::TQuery& Q_Registro, const std::string& caminho, int NumeroTotalColunas);

    // True while a guarded preview or print handler runs.
    bool Running() const { return BotaoClicado; }

    // Takes the focus from every control of `window` so that the focused control's exit check
    // runs now. False when a control kept (or took back) the focus: its check refused the value.
    static bool TirarFoco(QWidget& window);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void CriarToolBar();
    void CriarTradutor();
    void Guardado(QObject* sender, const std::function<void(QObject*)>& evento);
    void AbrirPlanilha(const std::string& caminho);

    bool BotaoClicado = false;
    std::function<void(QObject*)> EventoVisualizaFilho;
    std::function<void(QObject*)> EventoImprimeFilho;
};

// The auxiliary print form of the export dialog: it exists while an export dialog exists.
extern TF_Print_Form5* F_Print_Form5;

// The export dialog is built over this window (it runs its exports on an auxiliary print form),
// so exportar_relatorio does not name it: it calls the opener the dialog's unit installs when the
// library is loaded. The opener shows the dialog modally with the three values and releases it.
using AbrirExportacao = void (*)(TF_Print_Form5& dono, db::TQuery& Q_Registro,
                                 report::Report& ppRelatorio, int NumeroTotalColunas);
void DefinirAbrirExportacao(AbrirExportacao abrir);
