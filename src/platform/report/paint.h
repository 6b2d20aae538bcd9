#pragma once
// Painting of one generated page. The same function draws on the screen, a printer, a PDF file
// and an image; only the scale differs.

#include "report/page.h"

#include <QPointF>

class QPainter;

namespace report {

class TextShapeCache;

// Paints `page` with the paper's top-left corner at `origin` (device pixels), `pxPerMm` device
// pixels to the millimetre. Fonts are scaled from the painter's device resolution. Texts print on
// one line at the top of their box; a text too wide for its box is cut at the box, unless it is
// right-aligned: a number then shrinks to fit (see FitNumber), other texts print whole.
void PaintPage(QPainter& painter, const Page& page, double pxPerMm, QPointF origin = {});
// The same, keeping the shaped texts in `shapes` for the next pages of the same device.
void PaintPage(QPainter& painter, const Page& page, double pxPerMm, QPointF origin,
               TextShapeCache& shapes);

} // namespace report
