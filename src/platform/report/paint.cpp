/*
 * Turns a laid-out page, measured in millimetres, into QPainter calls in device pixels. PaintPage
 * saves the painter's state, sets its render hints and lets WalkPage drive a PagePainter element
 * by element. Texts are shaped through a cache and gathered in a glyph batch, which reaches the
 * painter only when flushed. Font and colour are remembered between texts to spare painter calls,
 * so code that sets another pen has to mark the remembered colour as stale.
 */
#include "report/paint.h"

#include "report/glyphbatch.h"
#include "report/pagewalk.h"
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

// Draws a page's elements with a QPainter at `pxPerMm` device pixels to the millimetre.
class PagePainter : public ElementDevice {
public:
    PagePainter(QPainter& painter, double pxPerMm, QPointF origin, TextShapeCache& shapes)
        : painter_(painter), pxPerMm_(pxPerMm), origin_(origin), shapes_(shapes), glyphs_(painter) {
        const int dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 72;
        // The painter turns points into pixels with the device's own resolution, so font sizes are
        // multiplied by the ratio between the wanted scale and that resolution. At 10 pixels to
        // the millimetre on a 96 dpi device the factor is 254 / 96 = 2.65. A missing device or a
        // resolution of 0 counts as 72 dpi, which also avoids dividing by zero.
        fontScale_ = pxPerMm * kMmPerInch / (dpi > 0 ? dpi : 72);
    }

    void UseTextStyle(const PlacedElement& e) override {
        // The comparison uses the element's own font, since the painter holds the scaled copy. The
        // shape cache is given that same scaled font, so its glyphs match the painter's size.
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

    // From its glyph runs when the text was shaped before, else through the painter's text
    // drawing, which places it the same way.
    void DrawTextLine(const QString& text, const QRectF& mm, TextAlignment alignment,
                      bool clips) override {
        const QRectF box = toDevice(mm);
        if (const ShapedText* shaped = shapes_.Shape(text)) {
            const ShapedPosition position =
                PlaceShapedText(painter_, *shaped, box, Placement(alignment), clips);
            if (!position.Clipped) {
                glyphs_.Add(*shaped, position.Origin);
                return;
            }
            // A text that must be cut at its box is drawn on its own, outside the batch. Flushing
            // first keeps the texts in page order.
            glyphs_.Flush();
            DrawShapedText(painter_, *shaped, box, Placement(alignment), clips);
            return;
        }
        glyphs_.Flush();
        int flags = QtAlignment(alignment) | Qt::AlignTop | Qt::TextSingleLine;
        if (!clips) {
            flags |= Qt::TextDontClip;
        }
        painter_.drawText(box, flags, text);
    }

    // Rules, shapes and pictures do not flush the batch themselves. Glyphs still waiting when one
    // of them is painted would come out later, on top of it and with whatever pen it left.
    void EndTexts() override { glyphs_.Flush(); }

    // One pen set-up for the whole run of rules.
    void StrokeRules(const QColor& color, double weight,
                     const std::vector<PlacedRule>& rules) override {
        const double width = pointsToPx(weight);
        lines_.clear();
        for (const PlacedRule& rule : rules) {
            const QRectF r = toDevice(rule.Rect);
            if (rule.Vertical) {
                // A pen paints half its width on either side of the line, so the line is moved in
                // by half. With the left edge at 100 and a width of 4 it runs at 102 and covers
                // 100 to 104.
                const double x = r.left() + width / 2.0;
                lines_.emplace_back(QPointF(x, r.top()), QPointF(x, r.bottom()));
            } else {
                const double y = r.top() + width / 2.0;
                lines_.emplace_back(QPointF(r.left(), y), QPointF(r.right(), y));
            }
        }
        painter_.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
        // The painter now has the rule's pen, so the next text has to set its colour again even if
        // that colour is unchanged.
        haveColor_ = false;
        painter_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
    }

    void DrawShape(const PlacedElement& e) override {
        const QRectF r = toDevice(e.Rect);
        painter_.fillRect(r, e.Fill);
        if (e.Border) {
            const double width = pointsToPx(e.Weight);
            painter_.setPen(QPen(e.Color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter_.setBrush(Qt::NoBrush);
            // The outline is drawn half a pen width inside the box, so the border does not reach
            // beyond it: a box from 100 to 200 with a width of 4 is traced from 102 to 198.
            painter_.drawRect(r.adjusted(width / 2, width / 2, -width / 2, -width / 2));
            haveColor_ = false;
        }
    }

    void DrawImage(const PlacedElement& e) override {
        if (e.Picture.isNull()) {
            return;
        }
        const QRectF r = toDevice(e.Rect);
        if (!e.Stretch) {
            painter_.save();
            // An unstretched picture starts at the top left in its own size and is cut at the box.
            // The surrounding save and restore keep this clip from affecting later elements.
            painter_.setClipRect(r);
            const double dpm = e.Picture.dotsPerMeterX() > 0 ? e.Picture.dotsPerMeterX() : 3780;
            // Millimetres per image pixel times device pixels per millimetre. At the fallback of
            // 3780 dots per metre and a scale of 10, one image pixel takes 0.2646 * 10 = 2.65
            // device pixels.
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
        // The space left over is split evenly. A 200 x 100 picture in a 100 x 100 box becomes 100
        // x 50 and starts 25 below the top.
        const QRectF target(r.left() + (r.width() - size.width()) / 2.0,
                            r.top() + (r.height() - size.height()) / 2.0, size.width(),
                            size.height());
        painter_.drawImage(target, e.Picture);
    }

private:
    QRectF toDevice(const QRectF& mm) const {
        return {origin_.x() + mm.left() * pxPerMm_, origin_.y() + mm.top() * pxPerMm_,
                mm.width() * pxPerMm_, mm.height() * pxPerMm_};
    }

    double pointsToPx(double points) const { return points * kMmPerPoint * pxPerMm_; }

    QPainter& painter_;
    double pxPerMm_;
    QPointF origin_;
    TextShapeCache& shapes_;
    double fontScale_ = 1.0;
    // The font as the element gave it, before scaling; it counts only once haveFont_ is set.
    QFont lastFont_;
    bool haveFont_ = false;
    QColor lastColor_;
    bool haveColor_ = false;
    GlyphBatch glyphs_;
    // Kept between calls so that its storage is used again.
    std::vector<QLineF> lines_;
};

} // namespace

void PaintPage(QPainter& painter, const Page& page, double pxPerMm, QPointF origin) {
    // This cache lasts for one page; a caller painting several pages saves shaping work by passing
    // its own.
    TextShapeCache shapes;
    PaintPage(painter, page, pxPerMm, origin, shapes);
}

void PaintPage(QPainter& painter, const Page& page, double pxPerMm, QPointF origin,
               TextShapeCache& shapes) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    PagePainter pagePainter(painter, pxPerMm, origin, shapes);
    WalkPage(page, pagePainter);
    painter.restore();
}

} // namespace report
