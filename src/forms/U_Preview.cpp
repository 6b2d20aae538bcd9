/*
 * Builds the preview window and passes the user's actions on to the report viewer. The constructor
 * creates the toolbar, viewer, status line and menu, and then connects them. Execute binds a
 * report and shows the window; FormShow moves the focus to the page edit, and that focus starts
 * the generation. Buttons, menu actions and keys end in calls on the viewer, whose signals in turn
 * update the page edit and the status text. The event filter on the page edit decides which keys
 * go to the menu, the viewer or the edit itself.
 */
#include "forms/U_Preview.h"

#include "app/guard.h"
#include "app/modal.h"
#include "forms/NumEdit.h"
#include "report/report.h"
#include "report/viewer.h"
#include "rtl/format.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <string_view>

namespace {

// One line of the zoom list: the text the user sees and what it asks of the viewer. The percentage
// is read only for the Percentage mode and is 0 in the other rows.
struct ItemZoom {
    std::string_view texto;
    report::ZoomSetting modo;
    int percentual; // for ZoomSetting::Percentage
};

// The order here is the order in the combo box. The first row must stay the page width, because
// the constructor sets that zoom and FormShow selects index 0 without applying it. The texts must
// differ from one another, since a choice is looked up by its text.
constexpr std::array<ItemZoom, 9> kZoom{{
    {"Largura da Página", report::ZoomSetting::PageWidth, 0},
    {"Página Inteira", report::ZoomSetting::WholePage, 0},
    {"Tamanho Normal", report::ZoomSetting::Percentage, 100},
    {"10%", report::ZoomSetting::Percentage, 10},
    {"25%", report::ZoomSetting::Percentage, 25},
    {"50%", report::ZoomSetting::Percentage, 50},
    {"75%", report::ZoomSetting::Percentage, 75},
    {"100%", report::ZoomSetting::Percentage, 100},
    {"150%", report::ZoomSetting::Percentage, 150},
}};

// Creates a flat tool button of fixed size. A null caption gives an icon alone, as the paging
// arrows use it; otherwise the text stands under the icon.
QToolButton* NovoBotao(QWidget* parent, const char* nome, const char* caption, const char* hint,
                       QStyle::StandardPixmap glyph, QSize tamanho) {
    auto* botao = new QToolButton(parent); // owned by the parent
    botao->setObjectName(QString::fromLatin1(nome));
    if (caption != nullptr) {
        botao->setText(QString::fromUtf8(caption));
        botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
    botao->setToolTip(QString::fromUtf8(hint));
    botao->setIcon(parent->style()->standardIcon(glyph));
    botao->setAutoRaise(true);
    // A click leaves the keyboard focus where it is, so using a toolbar button does not take it
    // from the page edit.
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setFixedSize(tamanho);
    return botao;
}

QLabel* Titulo(QWidget* parent, const char* nome, const char* texto) {
    auto* label = new QLabel(QString::fromUtf8(texto), parent);
    label->setObjectName(QString::fromLatin1(nome));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TF_Preview::TF_Preview(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    // Qt::Window makes this a full window with minimise and maximise buttons instead of a plain
    // dialog frame.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(1000, 720); // the restored size, centred by the window system
    setWindowState(Qt::WindowMaximized);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Must come before the layout and the connections below, which use the toolbar and button
    // pointers it fills in.
    CriarToolBar();
    ppViewer1 = new report::Viewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->SetDeadSpace(30);
    ppViewer1->SetZoomSetting(report::ZoomSetting::PageWidth);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    auto* status = new QHBoxLayout(Panel1);
    status->setContentsMargins(4, 0, 4, 0);
    status->addWidget(L_Status);
    layout->addWidget(ToolBar1);
    // The stretch of 1 gives the viewer the height left over by the toolbar (55) and the status
    // panel (15).
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(Panel1);
    // Creates the four actions that eventFilter compares keys with, so it has to run before the
    // filter is installed at the end.
    CriarMenu();

    app::Connect(ppViewer1, &report::Viewer::PageChange, this, [this] { ppViewer1PageChange(); });
    app::Connect(ppViewer1, &report::Viewer::StatusChange, this,
                 [this] { ppViewer1StatusChange(); });
    app::Connect(B_Sair, &QToolButton::clicked, this, [this](bool) { B_SairClick(); });
    app::Connect(B_Imprime, &QToolButton::clicked, this, [this](bool) { B_ImprimeClick(); });
    app::Connect(SpeedButton3, &QToolButton::clicked, this, [this](bool) { SpeedButton3Click(); });
    app::Connect(SpeedButton4, &QToolButton::clicked, this, [this](bool) { SpeedButton4Click(); });
    app::Connect(SpeedButton5, &QToolButton::clicked, this, [this](bool) { SpeedButton5Click(); });
    app::Connect(SpeedButton6, &QToolButton::clicked, this, [this](bool) { SpeedButton6Click(); });
    // Only a choice of the user changes the zoom; selecting the first item on show does not.
    app::Connect(AdrockComboBox1, &QComboBox::activated, this,
                 [this](int) { AdrockComboBox1Change(); });
    NumEdit1->OnEnter = [this](TNumEdit&) { NumEdit1Enter(); };
    NumEdit1->OnExit = [this](TNumEdit&) { NumEdit1Exit(); };
    NumEdit1->installEventFilter(this);
}

TF_Preview::~TF_Preview() = default;

// Creates the toolbar with its two large buttons, then the paging and zoom groups. The groups take
// ToolBar1 as parent, so it has to exist first, and their panels can be added only after the two
// builders have run.
void TF_Preview::CriarToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    B_Sair = NovoBotao(ToolBar1, "B_Sair", "&Sair", "Fechar a janela", QStyle::SP_DialogCloseButton,
                       QSize(65, 50));
    B_Imprime = NovoBotao(ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório",
                          QStyle::SP_FileDialogDetailedView, QSize(65, 50));
    ToolBar1->addWidget(B_Sair);
    ToolBar1->addWidget(B_Imprime);
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton7"));
    CriarPaginacao();
    CriarZoom();
    ToolBar1->addWidget(Panel2);
    ToolBar1->addWidget(Panel3);
}

void TF_Preview::CriarPaginacao() {
    Panel2 = new QWidget(ToolBar1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Label2 = Titulo(Panel2, "Label2", "Paginação");
    const QSize seta(24, 24);
    SpeedButton3 = NovoBotao(Panel2, "SpeedButton3", nullptr, "Primeira página",
                             QStyle::SP_MediaSkipBackward, seta);
    SpeedButton4 = NovoBotao(Panel2, "SpeedButton4", nullptr, "Página anterior",
                             QStyle::SP_MediaSeekBackward, seta);
    SpeedButton5 = NovoBotao(Panel2, "SpeedButton5", nullptr, "Próxima página",
                             QStyle::SP_MediaSeekForward, seta);
    SpeedButton6 = NovoBotao(Panel2, "SpeedButton6", nullptr, "Última página",
                             QStyle::SP_MediaSkipForward, seta);
    // The edit stands between the arrows in the row below: first, previous, page number, next,
    // last.
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->SetAlignment(TAlignment::taCenter);
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(true);
    NumEdit1->SetValue(1);
    NumEdit1->setFixedWidth(60);

    auto* linha = new QHBoxLayout;
    linha->setSpacing(1);
    linha->addWidget(SpeedButton3);
    linha->addWidget(SpeedButton4);
    linha->addWidget(NumEdit1);
    linha->addWidget(SpeedButton5);
    linha->addWidget(SpeedButton6);
    auto* grupo = new QVBoxLayout(Panel2);
    grupo->setContentsMargins(6, 2, 6, 2);
    grupo->setSpacing(2);
    grupo->addWidget(Label2);
    grupo->addLayout(linha);
}

void TF_Preview::CriarZoom() {
    Panel3 = new QWidget(ToolBar1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Label3 = Titulo(Panel3, "Label3", "Zoom");
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    AdrockComboBox1->setEditable(false);
    // Filled from the same table that AdrockComboBox1Change searches, so the shown text and the
    // lookup text cannot drift apart.
    for (const auto& item : kZoom) {
        AdrockComboBox1->addItem(
            QString::fromUtf8(item.texto.data(), static_cast<qsizetype>(item.texto.size())));
    }
    auto* grupo = new QVBoxLayout(Panel3);
    grupo->setContentsMargins(6, 2, 6, 2);
    grupo->setSpacing(2);
    grupo->addWidget(Label3);
    grupo->addWidget(AdrockComboBox1);
}

void TF_Preview::CriarMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Creates one menu entry with its shortcut and returns the action so that it can be kept in a
    // member and connected. The action belongs to the menu and is also registered with the window.
    const auto item = [this](const char* nome, const char* texto, QKeySequence atalho) {
        auto* action = PopupMenu1->addAction(QString::fromUtf8(texto));
        action->setObjectName(QString::fromLatin1(nome));
        action->setShortcut(atalho);
        addAction(action); // the shortcuts work anywhere in the window
        return action;
    };
    Imprime1 = item("Imprime1", "Imprime", QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator();
    Irparapgina1 = item("Irparapgina1", "Ir para página ...", QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = item("Zoom1", "Zoom", QKeySequence(Qt::CTRL | Qt::Key_Z));
    PopupMenu1->addSeparator();
    // Esc therefore closes the window through this action and the close button's click, not
    // through the dialog's own reject.
    Sair1 = item("Sair1", "Sair", QKeySequence(Qt::Key_Escape));
    app::Connect(Imprime1, &QAction::triggered, this, [this](bool) { Imprime1Click(); });
    app::Connect(Irparapgina1, &QAction::triggered, this, [this](bool) { Irparapgina1Click(); });
    app::Connect(Zoom1, &QAction::triggered, this, [this](bool) { Zoom1Click(); });
    app::Connect(Sair1, &QAction::triggered, this, [this](bool) { Sair1Click(); });
    // With this policy a right click emits the signal instead of a context menu event; its
    // position is relative to the window, while popup needs screen coordinates.
    setContextMenuPolicy(Qt::CustomContextMenu);
    app::Connect(this, &QWidget::customContextMenuRequested, this,
                 [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
}

// The report is bound before the window is shown, because showing it gives the page edit the focus
// and so starts the generation. The viewer gets the address only, so the report must stay alive
// while the window is open.
void TF_Preview::Execute(report::Report& report) {
    ppViewer1->SetReport(&report);
    app::ShowModal(*this);
}

void TF_Preview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt does not support exceptions passing through its event dispatch, so the handler runs
    // inside app::Guarded.
    app::Guarded([this] { FormShow(); });
}

void TF_Preview::FormShow() {
    // Cleared before the focus moves, since NumEdit1Enter reads it. Each show of the window thus
    // generates the report anew.
    executed_ = false;
    AdrockComboBox1->setCurrentIndex(0);
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

// Generates the report on the first focus after a show; later visits to the edit skip it. The flag
// is set after Generate returns, so a generation that throws is tried again at the next entry.
void TF_Preview::NumEdit1Enter() {
    if (!executed_) {
        ppViewer1->Generate();
        executed_ = true;
    }
}

// Goes to the page typed in the edit, both when the edit is left and when Enter is pressed. The
// value passes through text to become an integer: 3 becomes "3" and then page 3. A failed
// conversion and a refused page take the same path through the catch block.
void TF_Preview::NumEdit1Exit() {
    const std::string texto = rtl::FloatToStr(NumEdit1->Value());
    try {
        ppViewer1->GotoPage(rtl::StrToInt(texto));
    } catch (...) {
        // The box shows the page on screen again, not the number that was refused.
        NumEdit1->SetValue(ppViewer1->AbsolutePageNo());
        // Passed on so that the caller can deal with it; for the Enter key that is the guarded
        // call in eventFilter.
        throw;
    }
}

// Enter jumps to the page without leaving the edit. Other keys are offered to the viewer, and a
// false result lets the edit treat the key as ordinary typing.
bool TF_Preview::NumEdit1KeyDown(int key, Qt::KeyboardModifiers shift) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        NumEdit1Exit();
        return true;
    }
    return ppViewer1->HandleKey(key, shift);
}

void TF_Preview::ppViewer1PageChange() {
    // Keeps the edit in step with the viewer whichever way the page changed: arrows, keys or a
    // typed number.
    NumEdit1->SetValue(ppViewer1->AbsolutePageNo());
}

void TF_Preview::ppViewer1StatusChange() {
    L_Status->setText(ppViewer1->Status());
}

void TF_Preview::SpeedButton3Click() {
    ppViewer1->FirstPage();
}

void TF_Preview::SpeedButton4Click() {
    ppViewer1->PriorPage();
}

void TF_Preview::SpeedButton5Click() {
    ppViewer1->NextPage();
}

void TF_Preview::SpeedButton6Click() {
    ppViewer1->LastPage();
}

void TF_Preview::B_ImprimeClick() {
    ppViewer1->Print();
}

void TF_Preview::B_SairClick() {
    close();
}

void TF_Preview::Imprime1Click() {
    // Goes through the button, so the menu and the toolbar share one path, and a disabled button
    // also makes the menu entry do nothing.
    B_Imprime->click();
}

void TF_Preview::Sair1Click() {
    B_Sair->click();
}

void TF_Preview::Irparapgina1Click() {
    NumEdit1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Zoom1Click() {
    AdrockComboBox1->setFocus(Qt::ShortcutFocusReason);
}

// Finds the row whose text was chosen and applies it. "75%" is a Percentage row and sets 75;
// "Página Inteira" is not and sets the WholePage mode. "Tamanho Normal" and "100%" both set 100.
void TF_Preview::AdrockComboBox1Change() {
    const QString escolhido = AdrockComboBox1->currentText();
    for (const auto& item : kZoom) {
        if (escolhido ==
            QString::fromUtf8(item.texto.data(), static_cast<qsizetype>(item.texto.size()))) {
            if (item.modo == report::ZoomSetting::Percentage) {
                ppViewer1->SetZoomPercentage(item.percentual);
            } else {
                ppViewer1->SetZoomSetting(item.modo);
            }
            break;
        }
    }
    // Back to the page edit, because the viewer's navigation keys are taken from there.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

// Sees the page edit's events before the edit does. Returning true ends the handling of an event,
// and false lets the edit have it.
bool TF_Preview::eventFilter(QObject* watched, QEvent* event) {
    if (watched != NumEdit1) {
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // The window's menu shortcuts win over the edit's own (Ctrl+Z is the menu's Zoom here).
        const auto* key = static_cast<QKeyEvent*>(event);
        // Holds the key together with its modifiers, so Ctrl+Z equals the shortcut of Zoom1 while
        // a plain Z does not.
        const QKeySequence pressed(key->keyCombination());
        for (const auto* action : {Imprime1, Irparapgina1, Zoom1, Sair1}) {
            if (action->shortcut() == pressed) {
                // An ignored override tells Qt that the edit does not claim the key, so the
                // shortcut fires; returning true stops the edit from accepting it.
                event->ignore();
                return true;
            }
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter is always the page edit's, also when going to the page failed.
        bool tratada = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // If the handler throws, the assignment is not made and the value set above stands: Enter
        // counts as handled and does not reach the dialog, while another key goes on to the edit.
        app::Guarded([&] { tratada = NumEdit1KeyDown(key->key(), key->modifiers()); });
        return tratada;
    }
    return false;
}
