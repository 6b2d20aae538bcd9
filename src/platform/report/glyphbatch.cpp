/*
 * Gathers glyphs until the font changes, a decorated run arrives or the caller flushes, then draws
 * them as one run. Each text has its own origin, so Add puts it into the glyph positions and Flush
 * draws from (0, 0).
 */
#include "report/glyphbatch.h"

#include "report/textshapes.h"

#include <QPainter>

namespace report {

void GlyphBatch::Add(const ShapedText& shaped, QPointF origin) {
    for (const QGlyphRun& run : shaped.Runs) {
        if (run.overline() || run.underline() || run.strikeOut()) {
            Flush();
            painter_.drawGlyphRun(origin, run);
            continue;
        }
        if (!glyphs_.isEmpty() && !(run.rawFont() == font_)) {
            Flush();
        }
        font_ = run.rawFont();
        glyphs_.append(run.glyphIndexes());
        for (const QPointF& position : run.positions()) {
            positions_.append(origin + position);
        }
    }
}

void GlyphBatch::Flush() {
    if (glyphs_.isEmpty()) {
        return;
    }
    QGlyphRun run;
    run.setRawFont(font_);
    run.setGlyphIndexes(glyphs_);
    run.setPositions(positions_);
    painter_.drawGlyphRun(QPointF(0.0, 0.0), run);
    // Glyphs and positions are matched by index, so they must be cleared together.
    glyphs_.clear();
    positions_.clear();
}

} // namespace report
