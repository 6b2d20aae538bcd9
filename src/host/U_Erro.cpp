/*
 * Shows an exception to the user in a frameless message box. Translate takes the exception's text,
 * has a database function turn it into a message in the session's language and displays the result
 * modally. The untranslated text is kept for the technical report that the context menu copies.
 * Messages that contain the accounting marker take another path: the database records the
 * inconsistencies, a separate window lists them and a final block clears them.
 */
#include "U_Erro.h"

#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "errorartwork.h"

#include "app/application.h"
#include "app/guard.h"
#include "app/language.h"
#include "app/modal.h"
#include "db/query.h"
#include "forms/DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

TF_Erro* F_Erro = nullptr;

namespace {

constexpr const char* kDatabase = "Data_Base";
const QColor kNavy(0, 0, 128);

// Runs an anonymous block on the library's connection.
void RunBlock(const std::string& text) {
    // The query object lives for this one statement. ExecSQL is used because a block returns no
    // rows.
    db::TQuery block(kDatabase);
    block.SQL().Add(text);
    block.ExecSQL();
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(errorart::Background(QSize(479, 208)));
    // The picture covers the whole dialog, so mouse events are let through to what lies beneath.
    // Being created first, it is also stacked below the other controls.
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(errorart::Icon(QSize(53, 57)));
    Image2->setAttribute(Qt::WA_TranslucentBackground);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Text, kNavy);
    memoPalette.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memoPalette);
    // Replaces the edit's built-in context menu with PopupMenu1, opened by the connection below.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setFlat(true);
    // Keeps the dialog from choosing this button for Enter; the Fechar1 action handles that key.
    SpeedButton1->setAutoDefault(false);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette buttonPalette = SpeedButton1->palette();
    buttonPalette.setColor(QPalette::ButtonText, kNavy);
    SpeedButton1->setPalette(buttonPalette);
    app::Connect(SpeedButton1, &QPushButton::clicked, this, [this](bool) { SpeedButton1Click(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // Return is the main key and Enter the one on the numeric keypad; Qt treats them as different
    // keys.
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    // Registered with the dialog too, so that the shortcuts work while the popup menu is closed.
    addAction(Fechar1);
    app::Connect(Copiarinformaestcnicas1, &QAction::triggered, this,
                 [this](bool) { Copiarinformaestcnicas1Click(); });
    app::Connect(Fechar1, &QAction::triggered, this, [this](bool) { SpeedButton1Click(); });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });

    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    Memo1->setFocus();
}

// The marker is tested first, so an accounting message neither goes through the translation query
// nor replaces the stored technical text. The box itself is shown only on the ordinary path.
void TF_Erro::Translate(const std::exception& E) {
    const std::string message = app::ExceptionMessage(E);
    if (message.find(kAccountingMarker) != std::string::npos) {
        TranslateAccounting();
        return;
    }
    sMensagemTecnica = message;
    {
        // The inner scope destroys the query before the modal loop, so it is not held while the
        // user reads the message.
        db::TQuery query(kDatabase);
        // The platform's messages and the database's are translated the same way, into the
        // language the host set for the session.
        query.SQL().Add("select qorda.pkg_erro.mensagem_erro(:1, :2) mensagem from dual");
        query.ParamByName("1").SetAsString(message);
        const app::TsiLangDispatcher* languages = app::TsiLangDispatcher::Main();
        // Without a language dispatcher the function is asked for language 1.
        query.ParamByName("2").SetAsInteger(languages != nullptr ? languages->ActiveLanguage() : 1);
        query.Open();
        Memo1->setPlainText(QString::fromStdString(query.FieldByName("mensagem").AsString()));
    }
    // Puts the cursor at the start, so that a long message is shown from its first line.
    Memo1->moveCursor(QTextCursor::Start);
    app::ShowModal(*this);
}

// Runs in a fixed order: record the inconsistencies, show them, clear them. An exception from the
// middle step is held back until the clearing has run and is then thrown again.
void TF_Erro::TranslateAccounting() {
    RunBlock("BEGIN"
             "  QORDA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"
             "END;");
    std::exception_ptr failure;
    // Becomes null by itself if the window is destroyed during the modal run, so the release below
    // cannot touch a dead object.
    QPointer<TF_ProcessarContabilizacaoInconsistencia> window;
    try {
        window = new TF_ProcessarContabilizacaoInconsistencia(this); // released below
        // Closed and opened again so that the rows include what the block above has just recorded.
        // With no rows the window is not shown.
        window->Q_Inconsistencia.Close();
        window->Q_Inconsistencia.Open();
        window->cxGrid1->Refresh();
        if (!window->Q_Inconsistencia.IsEmpty())
            app::ShowModal(*window);
    } catch (...) {
        // Kept instead of thrown at once, because leaving here would skip both the window's
        // release and the clearing block.
        failure = std::current_exception();
    }
    // Released once the pending messages have been handled.
    if (window)
        window->deleteLater();
    RunBlock("BEGIN"
             "  QORDA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
             "  DELETE QORDA_FIS.INCONSISTENCIA_CONTABILIZACAO;"
             "END;");
    if (failure)
        std::rethrow_exception(failure);
}

void TF_Erro::SpeedButton1Click() {
    // Ends the modal loop. The button, the "Fechar" entry and the Enter keys all arrive here.
    done(QDialog::Accepted);
}

// The displayed text with a closing line break; an empty memo gives an empty string without one.
std::string TF_Erro::MemoText() const {
    const QString text = Memo1->toPlainText();
    if (text.isEmpty())
        return {};
    return text.toStdString() + "\n";
}

// Joins the entries with a line break after each. For a memo "Erro" the text is the first heading,
// "Erro", two blank lines, the second heading and the technical message: one blank line comes from
// MemoText's own break and the other from the empty entry.
std::string TF_Erro::TechnicalReport() const {
    const std::string entries[] = {"****** Mensagem Exibida ******", MemoText(), "",
                                   "****** Mensagem Técnica ******", sMensagemTecnica};
    std::string report;
    for (const std::string& entry : entries)
        report += entry + "\n";
    return report;
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    QApplication::clipboard()->setText(QString::fromStdString(TechnicalReport()));
}

void TF_Erro::keyPressEvent(QKeyEvent* event) {
    // Enter belongs to "Fechar" even when no shortcut took it first; Esc does nothing here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Fechar1->trigger();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Accepted here because QDialog's own handler would reject the dialog on Esc.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
