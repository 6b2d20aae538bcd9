/*
 * Runs the base report window: it builds the toolbar, ties its texts to the translator and passes
 * clicks on the preview and print buttons through a guard to the handlers a subclass overrides.
 * The guard first makes the edited field give up the focus, then uses one flag shared by both
 * buttons to keep a second report from starting. A filter on the application sees keys before the
 * focused control and turns Enter into a move to the next control or column. The export methods
 * work apart from that guard, on the query, report and path their caller passes in.
 */
#include "forms/C_Print_Form5.h"

#include "app/application.h"
#include "app/guard.h"
#include "app/messages.h"
#include "app/modal.h"
#include "forms/AbrirPlanilha.h"
#include "forms/C_Print_Form5_Textos.h"
#include "forms/ExportarExcel.h"
#include "forms/ToolbarLook.h"
#include "forms/U_Preview.h"
#include "print/hooks.h"
#include "report/report.h"
#include "rtl/exceptions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

TF_Print_Form5* F_Print_Form5 = nullptr;

namespace {

// Set while the library loads, before any window can ask for it.
AbrirExportacao abrirExportacao = nullptr;

constexpr auto kSobrescrever =
    "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?";
constexpr auto kExportado = "Relatório exportado com sucesso";
constexpr auto kConcluido = "Exportação concluída! \r\nDeseja visualizar a planilha?";
constexpr auto kTituloConcluido = ".:: Processo Concluído ::.";
constexpr auto kErroGerar = "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o "
                            "programa: Office ou OpenOffice.";

// Creates a button, puts it at the end of the toolbar and returns it. Hidden buttons are created
// too, so their pointers can be used by the translation setters like the others.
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
    forms::SetToolButtonLook(*botao);
    // addWidget returns the action that stands for the button on the toolbar. Visibility has to be
    // set on that action, because the toolbar lays out its widgets by their actions.
    toolBar.addWidget(botao)->setVisible(visivel);
    return botao;
}

// Whether the user answers Yes to overwriting an existing file (no question for a new one).
bool PodeGravar(const std::string& caminho) {
    // This overload of exists throws filesystem_error when the state of the path cannot be read,
    // so such a failure leaves the export instead of counting as a new file.
    if (!std::filesystem::exists(caminho)) {
        return true;
    }
    // Only an explicit Yes allows the write; any other result of the dialog counts as a refusal.
    return app::MessageDlg(kSobrescrever, app::MsgIcon::Warning, app::mbYes | app::mbNo) ==
           app::mrYes;
}

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : QDialog(parent), siLang_F_Print_Form5(this) {
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // The order matters: the translation setters and the connections in FormCreate both use the
    // button pointers, which are null until CriarToolBar has run.
    CriarToolBar();
    CriarTradutor();
    qApp->installEventFilter(this); // key preview: the window sees keys before its controls
    FormCreate();
}

TF_Print_Form5::~TF_Print_Form5() {
    // The filter goes before the members and child widgets are destroyed, so no key reaches this
    // window while it is being taken apart.
    qApp->removeEventFilter(this);
}

void TF_Print_Form5::CriarToolBar() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_ToolBar = forms::NewWhitePanel(this, "Panel_ToolBar");
    Panel_ToolBar->setMinimumHeight(37);
    auto* barra = new QVBoxLayout(Panel_ToolBar);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->setSpacing(0);

    Panel_TopToolBar = new QWidget(Panel_ToolBar);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMinimumHeight(30);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; }"));
    Bevel_Panel = forms::NewSunkenRule(Panel_ToolBar, "Bevel_Panel");
    barra->addWidget(Panel_TopToolBar);
    barra->addWidget(ToolBar1);
    // Takes up spare height between the bar and the rule, which keeps the rule at the bottom edge
    // of the strip.
    barra->addStretch();
    barra->addWidget(Bevel_Panel);

    B_Visualiza = NovoBotao(*ToolBar1, "B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo",
                            QStyle::SP_FileDialogContentsView);
    B_Imprime = NovoBotao(*ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório",
                          QStyle::SP_FileDialogDetailedView);
    B_Exportar = NovoBotao(*ToolBar1, "B_Exportar", "E&xportar", "Exportar",
                           QStyle::SP_DialogSaveButton, false);
    B_Envia =
        NovoBotao(*ToolBar1, "B_Envia", "&Envia", "Enviar E-mail", QStyle::SP_ArrowForward, false);
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton1"));
    B_Sair =
        NovoBotao(*ToolBar1, "B_Sair", "&Sair", "Fechar a janela", QStyle::SP_DialogCloseButton);

    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(ClientArea, 1);
}

// Registers each text of the table with a function that puts a translation in its place. Window
// texts go to the title, captions and tooltips; message box texts go to the structure from
// CurrentMessageBoxTexts, which is not a member of this window, so a language change here also
// writes there.
void TF_Print_Form5::CriarTradutor() {
    siLang_F_Print_Form5.setObjectName(QStringLiteral("siLang_F_Print_Form5"));
    const auto texto = [](const std::string& t) { return QString::fromStdString(t); };
    const auto setter = [this, texto](TextoPrintForm elemento) -> app::TsiLang::Setter {
        // Must stay a reference: the setters keep references to its fields and run after this
        // lambda has returned, so a local copy would leave them dangling.
        auto& caixa = app::CurrentMessageBoxTexts();
        const auto guardar = [](std::string& destino) {
            return [&destino](const std::string& t) { destino = t; };
        };
        switch (elemento) {
        case TextoPrintForm::Caption:
            return [this, texto](const std::string& t) { setWindowTitle(texto(t)); };
        case TextoPrintForm::VisualizaCaption:
            return [this, texto](const std::string& t) { B_Visualiza->setText(texto(t)); };
        case TextoPrintForm::ImprimeCaption:
            return [this, texto](const std::string& t) { B_Imprime->setText(texto(t)); };
        case TextoPrintForm::EnviaCaption:
            return [this, texto](const std::string& t) { B_Envia->setText(texto(t)); };
        case TextoPrintForm::SairCaption:
            return [this, texto](const std::string& t) { B_Sair->setText(texto(t)); };
        case TextoPrintForm::VisualizaHint:
            return [this, texto](const std::string& t) { B_Visualiza->setToolTip(texto(t)); };
        case TextoPrintForm::ImprimeHint:
            return [this, texto](const std::string& t) { B_Imprime->setToolTip(texto(t)); };
        case TextoPrintForm::EnviaHint:
            return [this, texto](const std::string& t) { B_Envia->setToolTip(texto(t)); };
        case TextoPrintForm::SairHint:
            return [this, texto](const std::string& t) { B_Sair->setToolTip(texto(t)); };
        case TextoPrintForm::MsgWarning:
            return guardar(caixa.warning);
        case TextoPrintForm::MsgError:
            return guardar(caixa.error);
        case TextoPrintForm::MsgInformation:
            return guardar(caixa.information);
        case TextoPrintForm::MsgConfirm:
            return guardar(caixa.confirm);
        case TextoPrintForm::MsgYes:
            return guardar(caixa.yes);
        case TextoPrintForm::MsgNo:
            return guardar(caixa.no);
        case TextoPrintForm::MsgOK:
            return guardar(caixa.ok);
        case TextoPrintForm::MsgCancel:
            return guardar(caixa.cancel);
        case TextoPrintForm::MsgAbort:
            return guardar(caixa.abort);
        case TextoPrintForm::MsgRetry:
            return guardar(caixa.retry);
        case TextoPrintForm::MsgIgnore:
            return guardar(caixa.ignore);
        case TextoPrintForm::MsgAll:
            return guardar(caixa.all);
        case TextoPrintForm::MsgNoToAll:
            return guardar(caixa.noToAll);
        case TextoPrintForm::MsgYesToAll:
            return guardar(caixa.yesToAll);
        case TextoPrintForm::MsgHelp:
            return guardar(caixa.help);
        }
        // An empty setter for a value that matches no case. With no default label in the switch,
        // compilers can warn when a new enumerator is left out.
        return {};
    };
    // The three texts are passed on in the table's column order, so that order must be the one the
    // translator uses for its languages.
    for (const auto& [elemento, textos] : kTextosPrintForm) {
        siLang_F_Print_Form5.AddText({textos[0], textos[1], textos[2]}, setter(elemento));
    }
    // The library's dispatcher, which the data module makes the main one when it is created: the
    // window follows the session's language without reaching up to the data module.
    siLang_F_Print_Form5.SetDispatcher(app::TsiLangDispatcher::Main());
}

// Called from the constructor, when a subclass part does not exist yet. The lambdas only store the
// virtual calls; they are made on a click, after construction is complete.
void TF_Print_Form5::FormCreate() {
    app::Application().ProcessMessages();
    // Late bound: the handlers a subclass overrides are the ones the guard runs.
    EventoVisualizaFilho = [this](QObject* sender) { B_VisualizaClick(sender); };
    EventoImprimeFilho = [this](QObject* sender) { B_ImprimeClick(sender); };
    app::Connect(B_Visualiza, &QToolButton::clicked, this,
                 [this](bool) { Guardado(B_Visualiza, EventoVisualizaFilho); });
    app::Connect(B_Imprime, &QToolButton::clicked, this,
                 [this](bool) { Guardado(B_Imprime, EventoImprimeFilho); });
    // Closing does not go through Guardado, so neither a refused field value nor a running report
    // stops the click from reaching close().
    app::Connect(B_Sair, &QToolButton::clicked, this, [this](bool) { B_SairClick(); });
    BotaoClicado = false;
}

// Moves the focus to the window itself and looks at where it ended up. If an edit had the focus
// and accepts its value, the window holds the focus afterwards and the result is true. If its exit
// check sets the focus back, focusWidget() returns the edit again and the result is false.
bool TF_Print_Form5::TirarFoco(QWidget& window) {
    const QWidget* antes = window.focusWidget();
    // No child holds the focus, so there is no exit check to run.
    if (antes == nullptr || antes == &window) {
        return true;
    }
    window.setFocus(Qt::OtherFocusReason);
    const QWidget* depois = window.focusWidget();
    return depois == nullptr || depois == &window;
}

// Runs the handler only when the edited field accepts its value and no other guarded handler is
// active. The focus check comes first, so it also runs for a press that the flag then turns away.
void TF_Print_Form5::Guardado(QObject* sender, const std::function<void(QObject*)>& evento) {
    if (!TirarFoco(*this)) {
        return; // the field being edited refused its value: the report does not start
    }
    // A handler that opens a modal window runs a nested event loop, in which another click can
    // arrive before the first one returns. That click finds the flag set and ends here.
    if (BotaoClicado) {
        return; // a report started from this window is still running
    }
    BotaoClicado = true;
    // Clears the flag when the handler returns and also when it throws; otherwise one failed
    // report would block both buttons until the window is created again.
    const auto limpar = qScopeGuard([this] { BotaoClicado = false; });
    evento(sender);
}

void TF_Print_Form5::ToolButton6Click() {
    close();
}

void TF_Print_Form5::B_SairClick() {
    close();
}

void TF_Print_Form5::B_ConfiguraClick() {
    print::ChoosePrinter({.parent = this});
}

void TF_Print_Form5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt sends a show event each time the window appears, so an override of FormShow has to cope
    // with running more than once.
    app::Guarded([this] { FormShow(); });
}

bool TF_Print_Form5::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application and sees events of all its objects. Accepting only the
    // delivery to the focused widget avoids handling a key again when it is passed up to the
    // parents, and it makes the cast below valid.
    if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget()) {
        return false;
    }
    const auto* widget = static_cast<QWidget*>(watched);
    // Keys typed in other windows, including dialogs opened from this one, are left alone.
    if (widget->window() != this) {
        return false;
    }
    bool engolida = false;
    app::Guarded([&] { engolida = FormKeyPress(*static_cast<QKeyEvent*>(event)); });
    return engolida;
}

bool TF_Print_Form5::FormKeyPress(QKeyEvent& key) {
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) {
        return false;
    }
    QWidget* focado = QApplication::focusWidget();
    if (focado == nullptr) {
        return false;
    }
    // In a text editor Enter has to reach the control, which inserts the line break.
    if (qobject_cast<QTextEdit*>(focado) != nullptr ||
        qobject_cast<QPlainTextEdit*>(focado) != nullptr) {
        return false;
    }
    if (auto* grade = qobject_cast<QAbstractItemView*>(focado);
        grade != nullptr && grade->model() != nullptr) {
        const int colunas = grade->model()->columnCount(grade->rootIndex());
        // Without columns the remainder below would divide by zero.
        if (colunas > 0) {
            const QModelIndex atual = grade->currentIndex();
            const int linha = atual.isValid() ? atual.row() : 0;
            // The column wraps within the same row: with 4 columns, column 1 leads to 2, and
            // column 3 gives (3 + 1) % 4 = 0. Without a current cell, the move goes to row 0,
            // column 0.
            const int proxima = atual.isValid() ? (atual.column() + 1) % colunas : 0;
            grade->setCurrentIndex(grade->model()->index(linha, proxima, grade->rootIndex()));
        }
        // The view still receives Enter after the move.
        return false;
    }
    focusNextChild();
    // Swallowing the key also keeps it from QDialog, where Enter would press a default button.
    return true;
}

void TF_Print_Form5::Preview(QObject* /*Sender*/, report::Report& Report) {
    auto* janela = app::Application().CreateForm<TF_Preview>();
    // Set up before Execute so that the release happens on every way out. Execute therefore has to
    // block until the preview is over, and the report must live that long.
    const auto liberar = qScopeGuard([janela] { app::Application().Release(janela); });
    janela->Execute(Report);
}

// The last opener set is the one used, and null turns the export dialog off. The pointer is
// initialised as a constant, so an opener installed during another unit's static initialisation is
// not overwritten later.
void DefinirAbrirExportacao(AbrirExportacao abrir) {
    abrirExportacao = abrir;
}

void TF_Print_Form5::exportar_relatorio(db::TQuery& Q_Registro, report::Report& ppRelatorio,
                                        int NumeroTotalColunas) {
    // Without an installed opener the caller gets an exception with a readable message instead of
    // a call through a null pointer.
    if (abrirExportacao == nullptr) {
        throw rtl::Exception("O diálogo de exportação não está disponível");
    }
    abrirExportacao(*this, Q_Registro, ppRelatorio, NumeroTotalColunas);
}

// Fills the member XLS, which lives on between calls, so the sheet is prepared before the rows go
// in. It asks no overwrite question, unlike the other two exports.
void TF_Print_Form5::exportar_excel2(db::TQuery& Q_Registro, const std::string& caminho) {
    try {
        XLS.LimparPrimeira();
        XLS.AdicionarPlanilha();
        XLS.NomearPlanilha(0, "Relatório");
        PreencherPlanilhaTipada(XLS, Q_Registro);
        XLS.Salvar(caminho);
        if (app::MessageDlgTitled(kTituloConcluido, kConcluido, app::MsgIcon::Confirmation,
                                  app::mbYes | app::mbNo) == app::mrYes) {
            AbrirPlanilha(caminho);
        }
    } catch (...) {
        app::MessageDlg(kErroGerar, app::MsgIcon::Information, app::mbOK);
    }
}

void TF_Print_Form5::exportar_pdf(report::Report& ppRelatorio, const std::string& caminho) {
    if (!PodeGravar(caminho)) {
        return;
    }
    // The report's PDF writer replaces the file only once it is complete.
    ppRelatorio.SetDeviceType(report::dtPDFFile);
    ppRelatorio.SetTextFileName(caminho);
    ppRelatorio.SetShowPrintDialog(false);
    ppRelatorio.Print();
    app::MessageDlg(kExportado, app::MsgIcon::Information, app::mbOK);
}

void TF_Print_Form5::exportar_excel(db::TQuery& Q_Registro, const std::string& caminho,
                                    int NumeroTotalColunas) {
    if (!PodeGravar(caminho)) {
        return;
    }
    // A local workbook, so nothing from an earlier export can end up in this file.
    TPlanilhaXLS planilha;
    {
        // The inner block limits the cursor object to the filling; it is gone before the file is
        // saved and the message appears.
        const app::HourGlass cursor;
        PreencherPlanilhaLida(planilha, Q_Registro, NumeroTotalColunas);
    }
    planilha.Salvar(caminho);
    app::MessageDlg(kExportado, app::MsgIcon::Information, app::mbOK);
}

// The leading :: selects the free function. Without it the name would find this member again, and
// the call would recurse without end.
void TF_Print_Form5::AbrirPlanilha(const std::string& caminho) {
    ::AbrirPlanilha(caminho);
}
