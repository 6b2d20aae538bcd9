/*
 * Draws one page as a white sheet inside a border, scaled from points to pixels. A change of page
 * or zoom resizes the widget to its size hint and requests a repaint; painting works out the paper
 * size by the same formula, so sheet and widget agree. The page is only pointed at, not copied.
 */
#include "textprint/pagecanvas.h"

#include "textprint/pagepainter.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace textprint {

namespace {
constexpr int kMargin = 12; // grey border around the sheet, in pixels
}

PageCanvas::PageCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("canvas"));
    setAutoFillBackground(false);
}

void PageCanvas::setPage(const Page* page) {
    page_ = page;
    resize(sizeHint());
    update();
}

void PageCanvas::setZoom(double zoom) {
    zoom_ = zoom;
    resize(sizeHint());
    update();
}

double PageCanvas::pixelsPerPoint() const {
    // A point is 1/72 inch: at 96 dpi and zoom 1.5 this gives 2 pixels per point.
    return zoom_ * logicalDpiX() / 72.0;
}

QSize PageCanvas::sizeHint() const {
    if (page_ == nullptr) {
        return {2 * kMargin, 2 * kMargin};
    }
    const QSizeF paper = PageSizePoints(*page_) * pixelsPerPoint();
    // Rounded up so that a fraction of a pixel does not cut the sheet's edge.
    return {static_cast<int>(std::ceil(paper.width())) + 2 * kMargin,
            static_cast<int>(std::ceil(paper.height())) + 2 * kMargin};
}

void PageCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (page_ == nullptr) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QSizeF paper = PageSizePoints(*page_) * pixelsPerPoint();
    painter.fillRect(QRectF(QPointF(kMargin, kMargin), paper), Qt::white);
    // Moved before scaling, so the margin stays the same number of pixels at every zoom.
    painter.translate(kMargin, kMargin);
    painter.scale(pixelsPerPoint(), pixelsPerPoint());
    PaintPage(painter, *page_);
}

} // namespace textprint
