/*
 * Runs the export dialog and hands the work to an auxiliary print form. As the program loads, a
 * static initialiser registers AbrirDialogo with the print form's code, which can then open the
 * dialog through that function. AbrirDialogo fills in the query and report and shows the dialog
 * modally. The constructor creates the auxiliary form and the destructor releases it; in between,
 * B_LocalizaClick checks the input and calls the export for the chosen format.
 */
#include "forms/U_RelatorioExportar.h"

#include "app/application.h"
#include "app/guard.h"
#include "app/messages.h"
#include "app/modal.h"
#include "forms/C_Print_Form5.h"
#include "rtl/exceptions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr auto kSemCaminho =
    "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!";

// The print form's exportar_relatorio: the dialog over the form, modal, released on return.
void AbrirDialogo(TF_Print_Form5& dono, db::TQuery& Q_Registro, report::Report& ppRelatorio,
                  int NumeroTotalColunas) {
    // Lives on the stack with the print form as parent: it is destroyed on return, before its
    // parent, and so is deleted only once.
    TF_RelatorioExportar dialogo(&dono);
    // Set before the modal run, because the save handler reads these pointers. They are borrowed,
    // so the query and the report must outlive the dialog.
    dialogo.Q_Registro = &Q_Registro;
    dialogo.ppRelatorio = &ppRelatorio;
    dialogo.NumeroTotalColunas = NumeroTotalColunas;
    app::ShowModal(dialogo);
}

// Installed as the library loads, so that every print form finds the dialog.
[[maybe_unused]] const bool kDialogoInstalado = (DefinirAbrirExportacao(&AbrirDialogo), true);

} // namespace

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : forms::TF_Consult_Form5(parent) {
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    // The base constructor has already created the toolbar buttons that this step changes.
    AjustarToolBar();
    CriarCampos();
    // A dialog of fixed size: nothing to gain from maximising it.
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFixedSize(489, 168);
    SaveDialog1.DefaultExt = QStringLiteral("xlsx");

    app::Connect(b_arquivo, &QToolButton::clicked, this, [this](bool) { b_arquivoClick(); });
    // Should the creation throw, auxiliar_ stays null, and B_LocalizaClick tests for that before
    // exporting.
    app::Guarded([this] { FormCreate(); });
}

TF_RelatorioExportar::~TF_RelatorioExportar() {
    // An exception must not leave a destructor, hence the guard around the release.
    app::Guarded([this] { FormDestroy(); });
}

void TF_RelatorioExportar::AjustarToolBar() {
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    B_Localiza->setStatusTip(B_Localiza->toolTip());
    B_Localiza->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    SetToolVisible(b_detalhe, false);
    SetToolVisible(b_imprime, false);
}

void TF_RelatorioExportar::CriarCampos() {
    auto* corpo = new QWidget(ClientArea());
    auto* grade = new QGridLayout(corpo);
    grade->setContentsMargins(12, 12, 12, 12);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(4);

    Label1 = new QLabel(QStringLiteral("Formato"), corpo);
    Label1->setObjectName(QStringLiteral("Label1"));
    cxComboFormaExportar = new QComboBox(corpo);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    // B_LocalizaClick compares the current text with "PDF", and FormShow relies on "Excel" being
    // first; texts and order must change together with them.
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    Label11 = new QLabel(QStringLiteral("Caminho"), corpo);
    Label11->setObjectName(QStringLiteral("Label11"));
    caminho = new QLineEdit(corpo);
    caminho->setObjectName(QStringLiteral("caminho"));
    b_arquivo = new QToolButton(corpo);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setText(QStringLiteral("..."));
    b_arquivo->setToolTip(QStringLiteral("Escolher o arquivo"));
    Label1->setBuddy(cxComboFormaExportar);
    Label11->setBuddy(caminho);

    grade->addWidget(Label1, 0, 0, 1, 2);
    grade->addWidget(cxComboFormaExportar, 1, 0);
    grade->addWidget(Label11, 2, 0, 1, 2);
    grade->addWidget(caminho, 3, 0);
    grade->addWidget(b_arquivo, 3, 1);
    grade->setColumnStretch(0, 1);
    // The empty row 4 takes the spare height and keeps the fields together at the top.
    grade->setRowStretch(4, 1);
    cxComboFormaExportar->setMaximumWidth(150);
    setTabOrder(cxComboFormaExportar, caminho);
    setTabOrder(caminho, b_arquivo);
    ClientLayout()->addWidget(corpo);
}

// Runs after the base windows' creation step (their constructors). The module-wide pointer names
// the auxiliary form of the newest dialog; each dialog keeps its own.
void TF_RelatorioExportar::FormCreate() {
    auxiliar_ = app::Application().CreateForm<TF_Print_Form5>();
    F_Print_Form5 = auxiliar_;
}

// The base windows' destroy step follows from their destructors.
void TF_RelatorioExportar::FormDestroy() {
    // Cleared only when it still names this dialog's form. With dialogs A and B opened in that
    // order it names B's form, so destroying A leaves it alone.
    if (F_Print_Form5 == auxiliar_) {
        F_Print_Form5 = nullptr;
    }
    // The member is set to null before the release starts, so a second call cannot release the
    // same form again.
    app::Application().Release(std::exchange(auxiliar_, nullptr));
}

void TF_RelatorioExportar::FormShow() {
    TF_Consult_Form5::FormShow();
    cxComboFormaExportar->setCurrentIndex(0); // "Excel"
}

void TF_RelatorioExportar::b_arquivoClick() {
    // A cancelled file dialog leaves the path already typed untouched.
    if (SaveDialog1.Execute(this)) {
        caminho->setText(SaveDialog1.FileName);
    }
}

// Exports to the typed path. The base handler runs first and settles the field being left; the
// remaining checks go from the path to the auxiliary form and then to the source the format needs.
// A missing path is only reported and gets the focus, while a missing object throws.
void TF_RelatorioExportar::B_LocalizaClick() {
    TF_Consult_Form5::B_LocalizaClick();
    if (focusWidget() != nullptr) {
        return; // the field being left refused its value and took the focus back
    }
    if (caminho->text().isEmpty()) {
        app::MessageDlg(kSemCaminho, app::MsgIcon::Information, app::mbOK, this);
        caminho->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (auxiliar_ == nullptr) {
        throw rtl::Exception("O formulário de exportação não foi criado");
    }
    const std::string destino = caminho->text().toStdString();
    // PDF needs the report and Excel needs the query, so each branch tests only its own pointer.
    // For PDF the ending is added to the path, "/tmp/vendas" becoming "/tmp/vendas.pdf"; for Excel
    // the path is passed as typed.
    if (cxComboFormaExportar->currentText() == QStringLiteral("PDF")) {
        if (ppRelatorio == nullptr) {
            throw rtl::Exception("Nenhum relatório para exportar");
        }
        auxiliar_->exportar_pdf(*ppRelatorio, destino + ".pdf");
    } else {
        if (Q_Registro == nullptr) {
            throw rtl::Exception("Nenhuma consulta para exportar");
        }
        auxiliar_->exportar_excel2(*Q_Registro, destino);
    }
}
