#include "forms/U_RelatorioExportar.h"

#include "app/application.h"
#include "app/guard.h"
#include "app/messages.h"
#include "forms/C_Print_Form5.h"
#include "rtl/exceptions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr auto kSemCaminho =
    "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!";

QToolButton* NovoBotao(QToolBar& toolBar, const char* nome, const char* caption, const char* hint,
                       QStyle::StandardPixmap glyph, bool visivel = true) {
    auto* botao = new QToolButton(&toolBar); // owned by the toolbar
    botao->setObjectName(QString::fromLatin1(nome));
    botao->setText(QString::fromUtf8(caption));
    botao->setToolTip(QString::fromUtf8(hint));
    botao->setIcon(toolBar.style()->standardIcon(glyph));
    botao->setIconSize(QSize(16, 16));
    botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    botao->setAutoRaise(true);
    // 65 by 26 at the classic 8-point font; larger platform fonts make the button grow.
    botao->setMinimumSize(65, 26);
    QFont fonte = botao->font();
    fonte.setBold(true);
    botao->setFont(fonte);
    QPalette cores = botao->palette();
    cores.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    botao->setPalette(cores);
    toolBar.addWidget(botao)->setVisible(visivel);
    return botao;
}

} // namespace

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CriarToolBar();
    CriarCampos();
    setFixedSize(489, 168);
    SaveDialog1.DefaultExt = QStringLiteral("xlsx");

    app::Connect(B_Sair, &QToolButton::clicked, this, [this](bool) { B_SairClick(); });
    app::Connect(B_Localiza, &QToolButton::clicked, this, [this](bool) { B_LocalizaClick(); });
    app::Connect(b_arquivo, &QToolButton::clicked, this, [this](bool) { b_arquivoClick(); });
    app::Guarded([this] { FormCreate(); });
}

TF_RelatorioExportar::~TF_RelatorioExportar() {
    app::Guarded([this] { FormDestroy(); });
}

void TF_RelatorioExportar::CriarToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMinimumHeight(30);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; }"));
    B_Sair =
        NovoBotao(*ToolBar1, "B_Sair", "&Sair", "Fechar a janela", QStyle::SP_DialogCloseButton);
    B_Localiza =
        NovoBotao(*ToolBar1, "B_Localiza", "&Salvar", "Salvar", QStyle::SP_DialogSaveButton);
    b_detalhe =
        NovoBotao(*ToolBar1, "b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado",
                  QStyle::SP_FileDialogDetailedView, false);
    b_imprime = NovoBotao(*ToolBar1, "b_imprime", "&Imprime", "Imprimir os dados da consulta",
                          QStyle::SP_FileDialogContentsView, false);
    layout()->addWidget(ToolBar1);
}

void TF_RelatorioExportar::CriarCampos() {
    auto* corpo = new QWidget(this);
    auto* grade = new QGridLayout(corpo);
    grade->setContentsMargins(12, 12, 12, 12);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(4);

    Label1 = new QLabel(QStringLiteral("Formato"), corpo);
    Label1->setObjectName(QStringLiteral("Label1"));
    cxComboFormaExportar = new QComboBox(corpo);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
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
    grade->setRowStretch(4, 1);
    cxComboFormaExportar->setMaximumWidth(150);
    setTabOrder(cxComboFormaExportar, caminho);
    setTabOrder(caminho, b_arquivo);
    layout()->addWidget(corpo);
}

// The module-wide pointer names the auxiliary form of the newest dialog; each dialog keeps its
// own.
void TF_RelatorioExportar::FormCreate() {
    auxiliar_ = app::Application().CreateForm<TF_Print_Form5>();
    F_Print_Form5 = auxiliar_;
}

void TF_RelatorioExportar::FormDestroy() {
    if (F_Print_Form5 == auxiliar_) {
        F_Print_Form5 = nullptr;
    }
    app::Application().Release(std::exchange(auxiliar_, nullptr));
}

// Enter moves to the next field.
void TF_RelatorioExportar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_RelatorioExportar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    app::Guarded([this] { FormShow(); });
}

void TF_RelatorioExportar::FormShow() {
    cxComboFormaExportar->setCurrentIndex(0); // "Excel"
}

void TF_RelatorioExportar::b_arquivoClick() {
    if (SaveDialog1.Execute(this)) {
        caminho->setText(SaveDialog1.FileName);
    }
}

void TF_RelatorioExportar::B_LocalizaClick() {
    if (!TF_Print_Form5::TirarFoco(*this)) {
        return;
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

void TF_RelatorioExportar::B_SairClick() {
    close();
}
