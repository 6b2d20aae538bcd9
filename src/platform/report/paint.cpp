#include "report/paint.h"

#include "report/units.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace report {

namespace {

Qt::Alignment QtAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Right:
        return Qt::AlignRight;
    case TextAlignment::Center:
        return Qt::AlignHCenter;
    case TextAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

class PagePainter {
public:
    PagePainter(QPainter& painter, double pxPerMm, QPointF origin)
        : painter_(painter), pxPerMm_(pxPerMm), origin_(origin) {
        const int dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 72;
        fontScale_ = pxPerMm * kMmPerInch / (dpi > 0 ? dpi : 72);
    }

    void paint(const PlacedElement& e) {
        switch (e.Kind) {
        case ElementKind::Label:
        case ElementKind::DBText:
        case ElementKind::SystemVariable:
            paintText(e);
            break;
        case ElementKind::Memo:
        case ElementKind::DBMemo:
            paintMemo(e);
            break;
        case ElementKind::Line:
            paintLine(e);
            break;
        case ElementKind::Shape:
            paintShape(e);
            break;
        case ElementKind::Image:
            paintImage(e);
            break;
        }
    }

private:
    QRectF toDevice(const QRectF& mm) const {
        return {origin_.x() + mm.left() * pxPerMm_, origin_.y() + mm.top() * pxPerMm_,
                mm.width() * pxPerMm_, mm.height() * pxPerMm_};
    }

    double pointsToPx(double points) const { return points * kMmPerPoint * pxPerMm_; }

    void useFont(const PlacedElement& e) {
        if (!haveFont_ || !(e.Font == lastFont_)) {
            lastFont_ = e.Font;
            QFont scaled = e.Font;
            scaled.setPointSizeF(e.Font.pointSizeF() * fontScale_);
            painter_.setFont(scaled);
            haveFont_ = true;
        }
        if (!haveColor_ || e.Color != lastColor_) {
            lastColor_ = e.Color;
            painter_.setPen(e.Color);
            haveColor_ = true;
        }
    }

    void paintText(const PlacedElement& e) {
        if (e.Text.isEmpty()) {
            return;
        }
        useFont(e);
        painter_.drawText(toDevice(e.Rect),
                          QtAlignment(e.Alignment) | Qt::AlignTop | Qt::TextSingleLine, e.Text);
    }

    void paintMemo(const PlacedElement& e) {
        if (e.Text.isEmpty()) {
            return;
        }
        useFont(e);
        const QStringList lines = e.Text.split(QLatin1Char('\n'));
        QRectF line(e.Rect.left(), e.Rect.top(), e.Rect.width(), e.LineHeight);
        for (const QString& text : lines) {
            if (!text.isEmpty()) {
                painter_.drawText(toDevice(line),
                                  QtAlignment(e.Alignment) | Qt::AlignTop | Qt::TextSingleLine,
                                  text);
            }
            line.translate(0.0, e.LineHeight);
        }
    }

    void paintLine(const PlacedElement& e) {
        const QRectF r = toDevice(e.Rect);
        const double width = pointsToPx(e.Weight);
        painter_.setPen(QPen(e.Color, width, Qt::SolidLine, Qt::FlatCap));
        haveColor_ = false;
        if (e.Vertical) {
            const double x = r.left() + width / 2.0;
            painter_.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        } else {
            const double y = r.top() + width / 2.0;
            painter_.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        }
    }

    void paintShape(const PlacedElement& e) {
        const QRectF r = toDevice(e.Rect);
        painter_.fillRect(r, e.Fill);
        if (e.Border) {
            const double width = pointsToPx(e.Weight);
            painter_.setPen(QPen(e.Color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter_.setBrush(Qt::NoBrush);
            painter_.drawRect(r.adjusted(width / 2, width / 2, -width / 2, -width / 2));
            haveColor_ = false;
        }
    }

    void paintImage(const PlacedElement& e) {
        if (e.Picture.isNull()) {
            return;
        }
        const QRectF r = toDevice(e.Rect);
        if (!e.Stretch) {
            painter_.save();
            painter_.setClipRect(r);
            const double dpm = e.Picture.dotsPerMeterX() > 0 ? e.Picture.dotsPerMeterX() : 3780;
            const double pxPerImagePixel = 1000.0 / dpm * pxPerMm_;
            painter_.drawImage(QRectF(r.topLeft(), QSizeF(e.Picture.width() * pxPerImagePixel,
                                                          e.Picture.height() * pxPerImagePixel)),
                               e.Picture);
            painter_.restore();
            return;
        }
        if (!e.KeepAspect) {
            painter_.drawImage(r, e.Picture);
            return;
        }
        QSizeF size = e.Picture.size();
        size.scale(r.size(), Qt::KeepAspectRatio);
        const QRectF target(r.left() + (r.width() - size.width()) / 2.0,
                            r.top() + (r.height() - size.height()) / 2.0, size.width(),
                            size.height());
        painter_.drawImage(target, e.Picture);
    }

    QPainter& painter_;
    double pxPerMm_;
    QPointF origin_;
    double fontScale_ = 1.0;
    QFont lastFont_;
    bool haveFont_ = false;
    QColor lastColor_;
    bool haveColor_ = false;
};

} // namespace

void PaintPage(QPainter& painter, const Page& page, double pxPerMm, QPointF origin) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    PagePainter pagePainter(painter, pxPerMm, origin);
    for (const PlacedElement& element : page.Elements) {
        pagePainter.paint(element);
    }
    painter.restore();
}

} // namespace report
