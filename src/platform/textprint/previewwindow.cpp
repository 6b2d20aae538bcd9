/*
 * Shows one page of a document it owns and keeps the controls in step with the current page and
 * zoom. Buttons and keys both end in showPage or setZoomStep, which clamp the request, pass the
 * result to the canvas and call updateControls. Callers can therefore ask for one step too far
 * without a check of their own. Printing is left to the function given at construction, run under
 * the application's guard.
 */
#include "textprint/previewwindow.h"

#include "app/guard.h"
#include "textprint/pagecanvas.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <exception>

namespace textprint {

namespace {

// Kept in ascending order: the zoom buttons move one index at a time and are disabled at the two
// ends.
constexpr std::array<double, 8> kZoomSteps = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
constexpr int kInitialZoomStep = 2;

} // namespace

// The window keeps its own document because the canvas is handed pointers to its pages.
TextPreviewWindow::TextPreviewWindow(Document doc, std::function<void(QWidget*)> print,
                                     QWidget* parent)
    : QDialog(parent), doc_(std::move(doc)), print_(std::move(print)) {
    setWindowTitle(QStringLiteral("Visualização da impressão"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    layout->addLayout(bar);

    first_ = addButton(QStringLiteral("btnPrimeira"), QStringLiteral("Primeira"));
    prior_ = addButton(QStringLiteral("btnAnterior"), QStringLiteral("Anterior"));
    next_ = addButton(QStringLiteral("btnProxima"), QStringLiteral("Próxima"));
    last_ = addButton(QStringLiteral("btnUltima"), QStringLiteral("Última"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPagina"));
    zoomOut_ = addButton(QStringLiteral("btnZoomMenos"), QStringLiteral("Reduzir"));
    zoomIn_ = addButton(QStringLiteral("btnZoomMais"), QStringLiteral("Ampliar"));
    zoomLabel_ = new QLabel(this);
    zoomLabel_->setObjectName(QStringLiteral("lblZoom"));
    printButton_ = addButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    QPushButton* close = addButton(QStringLiteral("btnFechar"), QStringLiteral("Fechar"));
    // addButton only creates a button; its place in the bar is decided here.
    for (QWidget* w : std::initializer_list<QWidget*>{first_, prior_, next_, last_, pageLabel_,
                                                      zoomOut_, zoomIn_, zoomLabel_}) {
        bar->addWidget(w);
    }
    bar->addStretch();
    bar->addWidget(printButton_);
    bar->addWidget(close);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Created without a parent because setWidget makes the scroll area its owner.
    canvas_ = new PageCanvas();
    scroll_->setWidget(canvas_);
    layout->addWidget(scroll_, 1);

    connect(first_, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(prior_, &QPushButton::clicked, this, [this] { showPage(index_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { showPage(index_ + 1); });
    connect(last_, &QPushButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(zoomOut_, &QPushButton::clicked, this, &TextPreviewWindow::zoomOut);
    connect(zoomIn_, &QPushButton::clicked, this, &TextPreviewWindow::zoomIn);
    connect(printButton_, &QPushButton::clicked, this, &TextPreviewWindow::print);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    resize(960, 720);
    // These two calls come last because both reach updateControls, which touches the labels and
    // buttons created above.
    setZoomStep(kInitialZoomStep);
    showPage(0);
}

QPushButton* TextPreviewWindow::addButton(const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    // Keeps Enter from pressing a button, which a dialog's push buttons otherwise allow.
    button->setAutoDefault(false);
    return button;
}

// at() would throw on a bad index; setZoomStep keeps the step within the table.
double TextPreviewWindow::zoom() const {
    return kZoomSteps.at(zoomStep_);
}

void TextPreviewWindow::showPage(int index) {
    // With 3 pages, a request for 3 gives 2 and one for -1 gives 0. The empty document is handled
    // apart, since clamp needs an upper bound no lower than the lower one.
    index_ = pageCount() == 0 ? -1 : std::clamp(index, 0, pageCount() - 1);
    // The canvas gets the address of an element of doc_, so the page list must not change while it
    // is shown.
    canvas_->setPage(index_ < 0 ? nullptr : &doc_.pages[index_]);
    updateControls();
}

void TextPreviewWindow::zoomIn() {
    setZoomStep(zoomStep_ + 1);
}

void TextPreviewWindow::zoomOut() {
    setZoomStep(zoomStep_ - 1);
}

void TextPreviewWindow::setZoomStep(int step) {
    zoomStep_ = std::clamp(step, 0, static_cast<int>(kZoomSteps.size()) - 1);
    canvas_->setZoom(zoom());
    updateControls();
}

void TextPreviewWindow::updateControls() {
    // Without pages the index is -1, so this reads "Página 0 de 0".
    pageLabel_->setText(QStringLiteral("Página %1 de %2").arg(index_ + 1).arg(pageCount()));
    zoomLabel_->setText(QStringLiteral("%1%").arg(qRound(zoom() * 100)));
    first_->setEnabled(index_ > 0);
    prior_->setEnabled(index_ > 0);
    next_->setEnabled(index_ + 1 < pageCount());
    last_->setEnabled(index_ + 1 < pageCount());
    zoomOut_->setEnabled(zoomStep_ > 0);
    zoomIn_->setEnabled(zoomStep_ + 1 < static_cast<int>(kZoomSteps.size()));
    // An empty print function compares equal to nullptr, which leaves the button disabled.
    printButton_->setEnabled(pageCount() > 0 && print_ != nullptr);
}

// A failed print reaches the user the way every error does, through the application's handler
// (translated, and silent for the abort), and never crosses the event loop.
void TextPreviewWindow::print() {
    app::Guarded([this] { print_(this); });
}

// Keys work even while the matching button is disabled, and then the clamping leaves page or zoom
// as it was.
void TextPreviewWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Home:
        showPage(0);
        break;
    case Qt::Key_PageUp:
        showPage(index_ - 1);
        break;
    case Qt::Key_PageDown:
        showPage(index_ + 1);
        break;
    case Qt::Key_End:
        showPage(pageCount() - 1);
        break;
    case Qt::Key_Plus:
        zoomIn();
        break;
    case Qt::Key_Minus:
        zoomOut();
        break;
    default:
        // The base class keeps its own keys, such as Escape to close the dialog.
        QDialog::keyPressEvent(event);
    }
}

} // namespace textprint
