#pragma once
// Painting of one generated page. The same function draws on the screen, a printer, a PDF file
// and an image; only the scale differs.

#include "report/page.h"

#include <QPointF>

class QPainter;

namespace report {

// Paints `page` with the paper's top-left corner at `origin` (device pixels), `pxPerMm` device
// pixels to the millimetre. Fonts are scaled from the painter's device resolution.
void PaintPage(QPainter& painter, const Page& page, double pxPerMm, QPointF origin = {});

} // namespace report
