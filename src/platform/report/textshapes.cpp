/*
 * Lays out single lines of text, keeps their glyph runs in one table per font and device
 * resolution, and paints them into a box. SelectFont must run before Shape, which reads the
 * selected entry without testing it. A null from Shape leaves the drawing to the caller; otherwise
 * the result goes to DrawShapedText, which asks PlaceShapedText for origin and clipping.
 */
#include "report/textshapes.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>

namespace report {

namespace {

// Wide enough that a single line never wraps.
constexpr double kUnboundedWidth = 0x01000000;

// The resolution is part of the key because the same font shapes to other sizes at another dpi;
// devices of equal resolution share an entry.
QString FontKey(const QFont& font, const QPaintDevice* device) {
    return font.key() + QLatin1Char('@') + QString::number(device->logicalDpiX()) +
           QLatin1Char('x') + QString::number(device->logicalDpiY());
}

ShapedText ShapeLine(const QFont& font, QPaintDevice* device, const QString& text) {
    QString line = text;
    for (QChar& c : line) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            c = QLatin1Char(' ');
        }
    }
    QTextLayout layout(line, font, device);
    // The glyph runs are read after endLayout, so the layout has to keep its shaping data until
    // then.
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    ShapedText shaped;
    // Should the layout give several lines, they stack: heights add up and widths take the widest.
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(kUnboundedWidth);
        l.setPosition(QPointF(0.0, shaped.Height));
        shaped.Height += l.ascent() + l.descent();
        shaped.Width = std::max(shaped.Width, l.naturalTextWidth());
        shaped.Advance = std::max(shaped.Advance, l.horizontalAdvance());
    }
    layout.endLayout();
    shaped.Runs = layout.glyphRuns();
    return shaped;
}

} // namespace

void TextShapeCache::SelectFont(const QFont& font, QPaintDevice* device) {
    auto& entry = fonts_[FontKey(font, device)];
    if (!entry) {
        entry = std::make_shared<FontTexts>();
        entry->font = font;
    }
    // Set on each call, since an entry found by resolution may still hold the pointer of an
    // earlier device.
    entry->device = device;
    current_ = entry.get();
}

// The first request records the text, the second shapes and stores it, later ones find it. A later
// call may clear the table, so use the returned pointer before asking again.
const ShapedText* TextShapeCache::Shape(const QString& text) {
    auto found = current_->texts.constFind(text);
    if (found != current_->texts.cend()) {
        return &*found;
    }
    if (current_->seenOnce.size() >= kMaxTextsPerFont) {
        current_->seenOnce.clear();
    }
    if (!current_->seenOnce.contains(text)) {
        current_->seenOnce.insert(text);
        return nullptr;
    }
    current_->seenOnce.remove(text);
    if (current_->texts.size() >= kMaxTextsPerFont) {
        current_->texts.clear();
    }
    return &*current_->texts.insert(text, ShapeLine(current_->font, current_->device, text));
}

// Fit and position use different widths: right-aligned in a box 100 wide, a text of width 60 and
// advance 62 is tested from 40 but starts at 38.
ShapedPosition PlaceShapedText(const QPainter& painter, const ShapedText& shaped, const QRectF& box,
                               TextPlacement placement, bool clip) {
    double left = 0.0;  // where the text's box starts, for the fit test
    double start = 0.0; // where the glyphs start
    switch (placement) {
    case TextPlacement::Right:
        left = box.width() - shaped.Width;
        start = box.width() - shaped.Advance;
        break;
    case TextPlacement::Center: {
        left = (box.width() - shaped.Width) / 2.0;
        const double scale = painter.transform().m11();
        // Rounds to a whole device pixel: at scale 2, 10.3 becomes 21 / 2 = 10.5. A zero scale
        // would divide by zero.
        if (painter.transform().type() <= QTransform::TxScale && scale != 0.0) {
            left = qRound(left * scale) / scale;
        }
        start = (box.width() - shaped.Advance) / 2.0;
        break;
    }
    case TextPlacement::Left:
        break;
    }
    const QRectF bounds(box.x() + left, box.y(), shaped.Width, shaped.Height);
    return {QPointF(box.x() + start, box.y()), clip && !box.contains(bounds)};
}

void DrawShapedText(QPainter& painter, const ShapedText& shaped, const QRectF& box,
                    TextPlacement placement, bool clip) {
    const ShapedPosition position = PlaceShapedText(painter, shaped, box, placement, clip);
    if (position.Clipped) {
        painter.save();
        // Intersecting keeps a clip the caller has already set.
        painter.setClipRect(box, Qt::IntersectClip);
    }
    for (const QGlyphRun& run : shaped.Runs) {
        painter.drawGlyphRun(position.Origin, run);
    }
    if (position.Clipped) {
        painter.restore();
    }
}

} // namespace report
