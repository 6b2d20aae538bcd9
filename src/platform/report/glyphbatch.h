#pragma once
// The glyphs of texts painted one after another in the same font and colour, drawn as one glyph
// run. A PDF then gets one text object for a run of texts (the prices of a detail line) instead
// of one per text, with the same glyphs at the same places.

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>

class QPainter;

namespace report {

struct ShapedText;

class GlyphBatch {
public:
    explicit GlyphBatch(QPainter& painter) : painter_(painter) {}
    GlyphBatch(const GlyphBatch&) = delete;
    GlyphBatch& operator=(const GlyphBatch&) = delete;

    // Adds the glyph runs of `shaped` with their origin at `origin` (device pixels). Runs with
    // decorations (underline and the like) are drawn at once, after what is gathered.
    void Add(const ShapedText& shaped, QPointF origin);
    // Draws what is gathered with the painter's current pen. Call it before anything else is
    // painted, and before the pen changes.
    void Flush();

private:
    QPainter& painter_;
    QRawFont font_;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
};

} // namespace report
