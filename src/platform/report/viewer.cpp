/*
 * Holds one generated document and paints the page in view on a scrollable grey area. Generate
 * fills the document, and paging then runs through showPage, which sets the page number, refreshes
 * scroll ranges and status, and emits the signals. Scroll ranges and painting both take the page
 * size from pageSizePx, so what is drawn matches what can be scrolled. A change of zoom, margin or
 * view size must therefore recompute the ranges.
 */
#include "report/viewer.h"

#include "report/devices.h"
#include "report/paint.h"
#include "report/report.h"
#include "report/units.h"
#include "rtl/exceptions.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <algorithm>

namespace report {

namespace {

constexpr int kScrollIncrement = 20;
// With the increment above, Page Up and Page Down move 10 * 20 = 200 pixels.
constexpr int kPageKeySteps = 10;

} // namespace

Viewer::Viewer(QWidget* parent) : QAbstractScrollArea(parent) {
    // A bar that came and went would change the viewport width, and with it the scale of the
    // PageWidth zoom.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(kScrollIncrement);
    horizontalScrollBar()->setSingleStep(kScrollIncrement);
}

Viewer::~Viewer() = default;

// Drops the pages of the previous report, so nothing is shown until Generate runs. The report is
// only pointed to, not owned, and must stay alive while the viewer uses it. Clearing generated_
// here also keeps the rule Print relies on: generated pages imply a report.
void Viewer::SetReport(Report* report) {
    report_ = report;
    document_ = Document();
    generated_ = false;
    pageNo_ = 0;
    setStatus(QString());
    updateScrollBars();
    viewport()->update();
}

void Viewer::Generate() {
    if (report_ == nullptr) {
        throw rtl::Exception("The viewer has no report");
    }
    // If generation throws, the assignment is not reached and the earlier pages stay in place.
    document_ = report_->Generate();
    generated_ = true;
    // Zero differs from every real page number, so showPage reports a page change even if page 1
    // was already in view.
    pageNo_ = 0;
    showPage(1);
}

void Viewer::FirstPage() {
    showPage(1);
}
// On page 1 this shows page 1 again, which repaints but emits no PageChange.
void Viewer::PriorPage() {
    showPage(std::max(1, pageNo_ - 1));
}
void Viewer::NextPage() {
    showPage(std::min(PageCount(), pageNo_ + 1));
}
void Viewer::LastPage() {
    showPage(PageCount());
}

// Unlike the other paging calls this one refuses a bad number instead of clamping it. Before
// generating, the count is 0 and every number is refused.
void Viewer::GotoPage(int pageNo) {
    if (pageNo < 1 || pageNo > PageCount()) {
        throw rtl::Exception("Page " + std::to_string(pageNo) + " does not exist");
    }
    showPage(pageNo);
}

// Updates page number, ranges and status before PageChange goes out, so a listener reads the new
// state. The scroll position is not reset here; HandleKey sets it after turning a page.
void Viewer::showPage(int pageNo) {
    if (!generated_ || PageCount() == 0) {
        return;
    }
    pageNo = std::clamp(pageNo, 1, PageCount());
    const bool changed = pageNo != pageNo_;
    pageNo_ = pageNo;
    updateScrollBars();
    viewport()->update();
    setStatus(QStringLiteral("Página %1 de %2").arg(pageNo_).arg(PageCount()));
    if (changed) {
        emit PageChange();
    }
}

// Emits only when the text differs, and stores it first so that a listener calling Status gets the
// new one.
void Viewer::setStatus(QString status) {
    if (status != status_) {
        status_ = std::move(status);
        emit StatusChange();
    }
}

void Viewer::SetZoomSetting(ZoomSetting setting) {
    zoomSetting_ = setting;
    updateScrollBars();
    viewport()->update();
}

// The value is stored before the mode is selected, because selecting the mode recomputes the
// scroll ranges from it. The lower bound of 1 keeps the scale above zero.
void Viewer::SetZoomPercentage(int percentage) {
    zoomPercentage_ = std::clamp(percentage, 1, 1000);
    SetZoomSetting(ZoomSetting::Percentage);
}

void Viewer::SetDeadSpace(int pixels) {
    deadSpace_ = std::max(0, pixels);
    updateScrollBars();
    viewport()->update();
}

// PageWidth fits the width alone, WholePage takes the smaller of both scales so that neither side
// overflows. A viewport 860 wide with a dead space of 30 leaves 800 pixels; on paper 200 mm wide
// that gives 4 pixels per mm. The floor of 1 pixel keeps the scale positive in a tiny window.
double Viewer::PixelsPerMm() const {
    const PaperSize paper = generated_ ? document_.Paper : PaperSize{};
    const double availableWidth = std::max(1, viewport()->width() - 2 * deadSpace_);
    const double availableHeight = std::max(1, viewport()->height() - 2 * deadSpace_);
    switch (zoomSetting_) {
    case ZoomSetting::PageWidth:
        return availableWidth / paper.Width;
    case ZoomSetting::WholePage:
        return std::min(availableWidth / paper.Width, availableHeight / paper.Height);
    case ZoomSetting::Percentage:
        break;
    }
    // At 96 dpi, 100 percent is 96 / 25.4 = 3.78 pixels per mm, and 50 percent half of that.
    return zoomPercentage_ / 100.0 * logicalDpiX() / kMmPerInch;
}

QSize Viewer::pageSizePx() const {
    const PaperSize paper = generated_ ? document_.Paper : PaperSize{};
    const double pxPerMm = PixelsPerMm();
    // Adding 0.5 before the cast rounds to the nearest pixel: 793.7 becomes 794.
    return {static_cast<int>(paper.Width * pxPerMm + 0.5),
            static_cast<int>(paper.Height * pxPerMm + 0.5)};
}

// The maximum is the part that does not fit: content 1180 high in a viewport of 600 scrolls from 0
// to 580, and content that fits gives 0. The page step must equal the visible size, since
// VerticalRange and HorizontalRange add it back to the maximum.
void Viewer::updateScrollBars() {
    const QSize page = pageSizePx();
    const int contentWidth = page.width() + 2 * deadSpace_;
    const int contentHeight = page.height() + 2 * deadSpace_;
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    v->setPageStep(viewport()->height());
    v->setRange(0, std::max(0, contentHeight - viewport()->height()));
    h->setPageStep(viewport()->width());
    h->setRange(0, std::max(0, contentWidth - viewport()->width()));
}

int Viewer::VerticalPosition() const {
    return verticalScrollBar()->value();
}
// The scroll bar limits the value to its range, so HandleKey may pass positions beyond either end.
void Viewer::SetVerticalPosition(int position) {
    verticalScrollBar()->setValue(position);
}
int Viewer::VerticalRange() const {
    return verticalScrollBar()->maximum() + verticalScrollBar()->pageStep();
}
int Viewer::VerticalVisible() const {
    return verticalScrollBar()->pageStep();
}
int Viewer::VerticalIncrement() const {
    return verticalScrollBar()->singleStep();
}
int Viewer::HorizontalPosition() const {
    return horizontalScrollBar()->value();
}
void Viewer::SetHorizontalPosition(int position) {
    horizontalScrollBar()->setValue(position);
}
int Viewer::HorizontalRange() const {
    return horizontalScrollBar()->maximum() + horizontalScrollBar()->pageStep();
}
int Viewer::HorizontalVisible() const {
    return horizontalScrollBar()->pageStep();
}
int Viewer::HorizontalIncrement() const {
    return horizontalScrollBar()->singleStep();
}

bool Viewer::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrlAlone = modifiers == Qt::ControlModifier;
    // This equals the bar's maximum. On a page that fits it is 0, so Page Up and Page Down turn
    // the page at once.
    const int bottom = VerticalRange() - VerticalVisible();
    switch (key) {
    case Qt::Key_PageUp:
        if (VerticalPosition() > 0) {
            SetVerticalPosition(VerticalPosition() - kPageKeySteps * VerticalIncrement());
        } else if (pageNo_ > 1) {
            PriorPage();
            // Lands at the bottom of the previous page, so that reading backwards continues where
            // it left off.
            SetVerticalPosition(VerticalRange() - VerticalVisible());
        }
        return true;
    case Qt::Key_PageDown:
        if (VerticalPosition() < bottom) {
            // With a bottom of 580, presses from the top stop at 200, 400 and 580; the next one
            // turns the page.
            SetVerticalPosition(VerticalPosition() + kPageKeySteps * VerticalIncrement());
        } else if (pageNo_ < PageCount()) {
            NextPage();
            SetVerticalPosition(0);
        }
        // The key counts as handled even on the last page, where nothing moves.
        return true;
    case Qt::Key_End:
        if (ctrlAlone) {
            LastPage();
        } else {
            SetVerticalPosition(bottom);
        }
        return true;
    case Qt::Key_Home:
        if (ctrlAlone) {
            FirstPage();
        } else {
            SetVerticalPosition(0);
        }
        return true;
    case Qt::Key_Left:
        SetHorizontalPosition(HorizontalPosition() - HorizontalIncrement());
        return true;
    case Qt::Key_Right:
        SetHorizontalPosition(HorizontalPosition() + HorizontalIncrement());
        return true;
    case Qt::Key_Up:
        SetVerticalPosition(VerticalPosition() - VerticalIncrement());
        return true;
    case Qt::Key_Down:
        SetVerticalPosition(VerticalPosition() + VerticalIncrement());
        return true;
    default:
        return false;
    }
}

bool Viewer::Print() {
    if (!generated_) {
        // Must come before PreparePrinter, which needs the paper size and page count; it also
        // raises when there is no report.
        Generate();
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!PreparePrinter(printer, *report_, document_.Paper, PageCount(), this)) {
        return false;
    }
    PrintDocument(document_, printer);
    return true;
}

void Viewer::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(128, 128, 128));
    if (!generated_ || pageNo_ < 1) {
        return;
    }
    const QSize page = pageSizePx();
    const int contentWidth = page.width() + 2 * deadSpace_;
    // A page narrower than the view is centred.
    const int centre = std::max(0, (viewport()->width() - contentWidth) / 2);
    // Page 800 wide, dead space 30, viewport 1000: the centring margin is 70 and the page starts
    // at x = 100. Scrolling moves the origin up and left, possibly to negative values.
    const QPointF origin(centre + deadSpace_ - HorizontalPosition(),
                         deadSpace_ - VerticalPosition());
    const QRectF paper(origin, QSizeF(page));
    // The shadow goes first; the white paper then covers all but a strip at the right and bottom.
    painter.fillRect(paper.translated(4, 4), QColor(64, 64, 64));
    painter.fillRect(paper, Qt::white);
    // Keeps elements that reach past the paper from painting over the grey surround.
    painter.setClipRect(paper);
    PaintPage(painter, document_.Pages[static_cast<std::size_t>(pageNo_ - 1)], PixelsPerMm(),
              origin);
}

void Viewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The PageWidth and WholePage scales follow the viewport size, so the page size may have
    // changed too.
    updateScrollBars();
}

void Viewer::keyPressEvent(QKeyEvent* event) {
    // Before generating, and for keys HandleKey does not know, the scroll area's own handling
    // applies.
    if (generated_ && HandleKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

} // namespace report
