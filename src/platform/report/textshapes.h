#pragma once
// Single-line texts shaped once and drawn many times. A report prints the same texts again and
// again (prices, units, brands, the captions of every page header); shaping a text (script runs,
// glyph lookup, line layout) costs far more than drawing its glyphs, so a text that comes back is
// shaped once per font and device and its glyph runs are kept for the rest of the output run.
// A text met for the first time is left to the painter's own text drawing: most texts of a
// report (descriptions, codes) print once, and keeping their glyph runs would cost more than it
// saves.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>

#include <memory>

class QPaintDevice;
class QPainter;

namespace report {

// One line of text as the painter's own single-line text drawing lays it out.
struct ShapedText {
    QList<QGlyphRun> Runs; // positions relative to the line's top-left corner
    double Advance = 0.0;  // the line's horizontal advance
    double Width = 0.0;    // its natural width
    double Height = 0.0;   // ascent plus descent
};

// How a shaped line sits in its box, as single-line text drawing places it.
enum class TextPlacement { Left, Right, Center };

class TextShapeCache {
public:
    // Texts remembered per font; a full table starts again empty, which bounds the memory of
    // reports whose texts hardly repeat.
    static constexpr int kMaxTextsPerFont = 4096;

    // Makes `font` on `device` the font of the following Shape calls. The device must outlive
    // those calls; fonts are told apart by their description and the device's resolution.
    void SelectFont(const QFont& font, QPaintDevice* device);
    // `text` shaped in the selected font, or null the first time the text is asked for (the
    // caller draws it itself). Line breaks print as blanks (a single line).
    const ShapedText* Shape(const QString& text);

private:
    struct FontTexts {
        QFont font;
        QPaintDevice* device = nullptr;
        QHash<QString, ShapedText> texts;
        QSet<QString> seenOnce;
    };
    QHash<QString, std::shared_ptr<FontTexts>> fonts_;
    FontTexts* current_ = nullptr;
};

// Where a shaped line goes in `box` (device pixels): the origin of its glyph runs, aligned as
// asked with its top at the box's top, and whether it must be cut at the box (it does not fit
// and `clip` is true).
struct ShapedPosition {
    QPointF Origin;
    bool Clipped = false;
};
ShapedPosition PlaceShapedText(const QPainter& painter, const ShapedText& shaped, const QRectF& box,
                               TextPlacement placement, bool clip);

// Draws `shaped` in `box` with the painter's pen, placed and cut as PlaceShapedText says.
void DrawShapedText(QPainter& painter, const ShapedText& shaped, const QRectF& box,
                    TextPlacement placement, bool clip);

} // namespace report
