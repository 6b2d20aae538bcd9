/*
 * Supplies the frame of a modal list search: toolbar, context menu, key handling and the grid over
 * Query. Buttons, menu entries and keys end in the same few click methods, which either close the
 * dialog through done or run the subclass's B_LocalizaClick. A subclass calls AddListGrid once
 * while it is being built, changes the statement of Query and then calls ReopenList to show the
 * new rows. ListCloser closes the list again when the run is over.
 */
#include "lookup/SearchShell.h"

#include "app/guard.h"
#include "app/messages.h"
#include "forms/DataGrid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* ToolButton(const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    // A push button in a dialog is auto-default unless told otherwise and would take Enter as a
    // click. With this off, Enter on a focused button goes up to the dialog's keyPressEvent.
    button->setAutoDefault(false);
    button->setDefault(false);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    button->setMinimumSize(70, 26);
    return button;
}

bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

} // namespace

TSearchShell::TSearchShell(QWidget* parent) : QDialog(parent), Query("Data_Base") {
    setWindowTitle(QStringLiteral("Pesquisa "));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("Panel_ToolBar"));
    toolbar->setAutoFillBackground(true);
    QPalette palette = toolbar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    toolbar->setPalette(palette);
    auto* buttons = new QHBoxLayout(toolbar);
    buttons->setContentsMargins(4, 5, 4, 3);
    B_OK = ToolButton("&OK", toolbar);
    B_Cancela = ToolButton("&Cancela", toolbar);
    B_Localiza = ToolButton("&Localizar", toolbar);
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    // Starts disabled; the subclass decides when a search can be started from the button.
    B_Localiza->setEnabled(false);
    for (auto* button : {B_OK, B_Cancela, B_Localiza}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addWidget(toolbar);

    body_ = new QVBoxLayout();
    body_->setContentsMargins(6, 4, 6, 6);
    layout->addLayout(body_, 1);

    // The menu names its keys; the keys themselves are handled by keyPressEvent.
    PopupMenu1 = new QMenu(this);
    Pesquisar1 = PopupMenu1->addAction(QStringLiteral("&Localizar"));
    Pesquisar1->setShortcut(QKeySequence(Qt::Key_F3));
    OK1 = PopupMenu1->addAction(QStringLiteral("OK"));
    OK1->setShortcut(QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela"));
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    // Widget context ties the shortcut to the focus of the menu holding the action. A window-wide
    // shortcut would catch Return, Escape and F3 before keyPressEvent and the search edit's filter
    // see them.
    for (auto* action : {Pesquisar1, OK1, Cancela1}) {
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

    app::Connect(B_OK, &QPushButton::clicked, this, [this](bool) { B_OKClick(); });
    app::Connect(B_Cancela, &QPushButton::clicked, this, [this](bool) { B_CancelaClick(); });
    app::Connect(B_Localiza, &QPushButton::clicked, this, [this](bool) { B_LocalizaClick(); });
    app::Connect(Pesquisar1, &QAction::triggered, this, [this](bool) { Pesquisar1Click(); });
    app::Connect(OK1, &QAction::triggered, this, [this](bool) { OK1Click(); });
    app::Connect(Cancela1, &QAction::triggered, this, [this](bool) { Cancela1Click(); });
}

TSearchShell::~TSearchShell() {
    // The grid outlives this body (Qt deletes children later) and must not read the query then.
    if (listGrid_ != nullptr) {
        // The callback may capture the subclass, whose part of the object is already destroyed
        // when this body runs, so it must not be called from here on.
        Query.AfterOpen = nullptr;
        listGrid_->SetQuery(nullptr);
    }
}

// The subclass calls this from its constructor. Until then listGrid_ is null and RefreshListGrid
// does nothing. The dialog owns the grid, and the stretch of 1 gives it the height the panel
// leaves over.
forms::TDataGrid* TSearchShell::AddListGrid(QWidget* panel, QLineEdit* searchEdit,
                                            std::function<void(int)> titleClick) {
    auto* grid = new forms::TDataGrid(this);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    QFont titleFont = grid->font();
    titleFont.setBold(true);
    grid->SetTitleFont(titleFont);
    grid->SetQuery(&Query);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
        // A scroll area reports this position in viewport coordinates, so it is mapped through the
        // viewport rather than the grid.
        PopupMenu1->popup(grid->viewport()->mapToGlobal(at));
    });
    body_->addWidget(panel);
    body_->addWidget(grid, 1);
    WatchSearchEdit(searchEdit);

    app::Connect(grid, &forms::TDataGrid::TitleClicked, this,
                 [titleClick = std::move(titleClick)](int column) { titleClick(column); });
    // Goes through the button, so a disabled B_OK ignores a double click; Enter calls OK1Click
    // directly and does not depend on the button.
    app::Connect(grid, &forms::TDataGrid::DoubleClicked, this, [this](int, int) { B_OK->click(); });
    app::Connect(grid, &forms::TDataGrid::EnterPressed, this, [this] { OK1Click(); });
    listGrid_ = grid;
    return grid;
}

void TSearchShell::RefreshListGrid() {
    if (listGrid_ != nullptr) {
        listGrid_->Refresh();
    }
}

// Closes first so that Open runs the statement as it now stands. The bare rethrow passes on the
// same exception with its type intact.
void TSearchShell::ReopenList() {
    try {
        Query.Close();
        Query.Open();
    } catch (...) {
        RefreshListGrid();
        throw;
    }
}

// Runs on a normal return, an early return and an exception alike. The query is closed before the
// refresh, so the grid finds no rows to draw.
TSearchShell::ListCloser::~ListCloser() {
    shell_.Query.Close();
    shell_.RefreshListGrid();
}

void TSearchShell::B_OKClick() {
    done(app::mrOk);
}

void TSearchShell::B_CancelaClick() {
    done(app::mrCancel);
}

void TSearchShell::OK1Click() {
    B_OKClick();
}

void TSearchShell::Cancela1Click() {
    B_CancelaClick();
}

void TSearchShell::Pesquisar1Click() {
    B_LocalizaClick();
}

void TSearchShell::Localizar1Click() {
    B_LocalizaClick();
    // The search may have confirmed a single hit and closed the dialog through B_OK; the focus
    // moves just while the dialog is still open.
    if (isVisible()) {
        GridWidget()->setFocus(Qt::OtherFocusReason);
    }
}

// searchEdit_ holds one edit, and eventFilter compares against it, so a second call would take the
// Enter handling away from the first edit. The menu belongs to the edit and replaces its standard
// context menu.
void TSearchShell::WatchSearchEdit(QLineEdit* edit) {
    searchEdit_ = edit;
    edit->installEventFilter(this);
    auto* menu = new QMenu(edit);
    auto* search = menu->addAction(QStringLiteral("Localizar"));
    search->setShortcut(QKeySequence(Qt::Key_Return));
    search->setShortcutContext(Qt::WidgetShortcut);
    app::Connect(search, &QAction::triggered, this, [this](bool) { Localizar1Click(); });
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this,
            [menu, edit](const QPoint& at) { menu->popup(edit->mapToGlobal(at)); });
}

void TSearchShell::SetSearchEntryEnabled(bool enabled) {
    // F3 follows this too, since keyPressEvent checks the action's enabled state.
    Pesquisar1->setEnabled(enabled);
}

bool TSearchShell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == searchEdit_ && event->type() == QEvent::KeyPress &&
        IsEnter(*static_cast<QKeyEvent*>(event))) {
        app::Guarded([this] { Localizar1Click(); });
        // Consumes the key. Otherwise Enter would travel on from the edit to keyPressEvent and
        // confirm the dialog instead of searching.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Enter, Escape and F3 stay away from QDialog, which would press its default button or reject on
// its own. F3 is accepted even when the search entry is disabled, so it goes no further.
void TSearchShell::keyPressEvent(QKeyEvent* event) {
    if (IsEnter(*event)) {
        app::Guarded([this] { OK1Click(); });
    } else if (event->key() == Qt::Key_Escape) {
        app::Guarded([this] { Cancela1Click(); });
    } else if (event->key() == Qt::Key_F3) {
        if (Pesquisar1->isEnabled()) {
            app::Guarded([this] { Pesquisar1Click(); });
        }
    } else {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
}
