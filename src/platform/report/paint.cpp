#include "report/paint.h"

#include "report/elementtext.h"
#include "report/glyphbatch.h"
#include "report/textshapes.h"
#include "report/units.h"

#include <QLineF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <vector>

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

TextPlacement Placement(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Right:
        return TextPlacement::Right;
    case TextAlignment::Center:
        return TextPlacement::Center;
    case TextAlignment::Left:
        break;
    }
    return TextPlacement::Left;
}

class PagePainter {
public:
    PagePainter(QPainter& painter, double pxPerMm, QPointF origin, TextShapeCache& shapes)
        : painter_(painter), pxPerMm_(pxPerMm), origin_(origin), shapes_(shapes), glyphs_(painter) {
        const int dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 72;
        fontScale_ = pxPerMm * kMmPerInch / (dpi > 0 ? dpi : 72);
    }

    void paint(const PlacedElement& element) {
        const std::optional<PlacedElement> fitted = FitNumber(element);
        const PlacedElement& e = fitted ? *fitted : element;
        // What is gathered is drawn before anything of another kind, which keeps the painting
        // order of overlapping elements.
        if (e.Kind != ElementKind::Line) {
            flushRules();
        }
        if (!IsText(e.Kind)) {
            glyphs_.Flush();
        }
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

    // Draws the texts and strokes the rules gathered so far.
    void flush() {
        glyphs_.Flush();
        flushRules();
    }

private:
    void flushRules() {
        if (rules_.empty()) {
            return;
        }
        painter_.setPen(QPen(rulesColor_, rulesWidth_, Qt::SolidLine, Qt::FlatCap));
        haveColor_ = false;
        painter_.drawLines(rules_.data(), static_cast<int>(rules_.size()));
        rules_.clear();
    }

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
            shapes_.SelectFont(scaled, painter_.device());
            haveFont_ = true;
        }
        if (!haveColor_ || e.Color != lastColor_) {
            glyphs_.Flush(); // gathered glyphs keep the colour they were given for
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
        drawLine(e.Text, toDevice(e.Rect), e.Alignment);
    }

    // One line of text at the top of `box`: from its glyph runs when the text was shaped
    // before, else through the painter's text drawing, which places it the same way.
    void drawLine(const QString& text, const QRectF& box, TextAlignment alignment) {
        if (const ShapedText* shaped = shapes_.Shape(text)) {
            const ShapedPosition position = PlaceShapedText(
                painter_, *shaped, box, Placement(alignment), ClipsToBox(alignment));
            if (!position.Clipped) {
                glyphs_.Add(*shaped, position.Origin);
                return;
            }
            glyphs_.Flush();
            DrawShapedText(painter_, *shaped, box, Placement(alignment), ClipsToBox(alignment));
            return;
        }
        glyphs_.Flush();
        int flags = QtAlignment(alignment) | Qt::AlignTop | Qt::TextSingleLine;
        if (!ClipsToBox(alignment)) {
            flags |= Qt::TextDontClip;
        }
        painter_.drawText(box, flags, text);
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
                drawLine(text, toDevice(line), e.Alignment);
            }
            line.translate(0.0, e.LineHeight);
        }
    }

    // Rules that follow each other with the same colour and weight (the column rules of a
    // detail line) are stroked together, with one pen set-up.
    void paintLine(const PlacedElement& e) {
        const QRectF r = toDevice(e.Rect);
        const double width = pointsToPx(e.Weight);
        if (!rules_.empty() && (e.Color != rulesColor_ || width != rulesWidth_)) {
            flushRules();
        }
        rulesColor_ = e.Color;
        rulesWidth_ = width;
        if (e.Vertical) {
            const double x = r.left() + width / 2.0;
            rules_.emplace_back(QPointF(x, r.top()), QPointF(x, r.bottom()));
        } else {
            const double y = r.top() + width / 2.0;
            rules_.emplace_back(QPointF(r.left(), y), QPointF(r.right(), y));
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
    TextShapeCache& shapes_;
    double fontScale_ = 1.0;
    QFont lastFont_;
    bool haveFont_ = false;
    QColor lastColor_;
    bool haveColor_ = false;
    GlyphBatch glyphs_;
    std::vector<QLineF> rules_;
    QColor rulesColor_;
    double rulesWidth_ = 0.0;
};

} // namespace

void PaintPage(QPainter& painter, const Page& page, double pxPerMm, QPointF origin) {
    TextShapeCache shapes;
    PaintPage(painter, page, pxPerMm, origin, shapes);
}

void PaintPage(QPainter& painter, const Page& page, double pxPerMm, QPointF origin,
               TextShapeCache& shapes) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    PagePainter pagePainter(painter, pxPerMm, origin, shapes);
    for (const PlacedElement& element : page.Elements) {
        pagePainter.paint(element);
    }
    pagePainter.flush();
    painter.restore();
}

} // namespace report
