#include "forms/C_Form5.h"

#include "forms/DataGrid.h"
#include "forms/ToolbarLook.h"

#include "app/application.h"
#include "app/guard.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

namespace forms {

namespace {

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool IsMemo(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (qobject_cast<const QPlainTextEdit*>(w) != nullptr ||
            qobject_cast<const QTextEdit*>(w) != nullptr)
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

} // namespace

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    setPalette(palette);

    B_Sair = AddToolButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a tela"));
    SetToolButtonLook(*B_Sair);
    QPalette navy = B_Sair->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    B_Sair->setPalette(navy);
    app::Connect(B_Sair, &QToolButton::clicked, this, [this](bool) { B_SairClick(); });

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1); // the shortcut works while the menu is closed
    app::Connect(Sair1, &QAction::triggered, this, [this](bool) { Sair1Click(); });

    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);
    FormCreate();
}

TF_Single_Form5::~TF_Single_Form5() {
    FormDestroy();
}

void TF_Single_Form5::B_SairClick() {
    close();
}

void TF_Single_Form5::Sair1Click() {
    B_Sair->click();
}

void TF_Single_Form5::FormCreate() {
    app::Application().ProcessMessages();
}

void TF_Single_Form5::FormShow() {}

void TF_Single_Form5::FormDestroy() {}

bool TF_Single_Form5::FormKeyPress(QWidget* focused, int key) {
    if (!IsEnter(key) || focused == nullptr)
        return false;
    if (auto* grid = qobject_cast<TDataGrid*>(focused)) {
        grid->SelectNextColumn();
        return false; // the grid still receives the key
    }
    if (IsMemo(focused))
        return false;
    focusNextChild();
    return true;
}

bool TF_Single_Form5::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Only the first delivery (to the focused control of this window) counts; a key passed up to
    // the parents after the control ignored it is not seen twice.
    QWidget* focused = QApplication::focusWidget();
    const bool ours = widget == focused ? isAncestorOf(widget) : (widget == this && !focused);
    if (!ours)
        return false;
    bool swallowed = false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    app::Guarded([&] { swallowed = FormKeyPress(focused, key); });
    return swallowed;
}

void TF_Single_Form5::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Reached when no shortcut took it first: Esc is always the menu's "Sair".
        Sair1->trigger();
        event->accept();
        return;
    }
    if (IsEnter(event->key())) {
        event->accept(); // no default button: Enter never closes the window by itself
        return;
    }
    TF_Global_Form5::keyPressEvent(event);
}

void TF_Single_Form5::showEvent(QShowEvent* event) {
    TF_Global_Form5::showEvent(event);
    app::Guarded([this] { FormShow(); });
}

void TF_Single_Form5::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu3->popup(event->globalPos());
}

} // namespace forms
