#pragma once
// Draws a page as the printer lays it out: every text at its grid column and line, at its own
// pitch (a monospace face stretched to the character width) and with its attributes. One drawing
// serves the preview window and the PDF, so both always agree.

#include "textprint/pagemodel.h"

#include <QSizeF>

class QPainter;

namespace textprint {

// The paper a page needs, in points (1/72 inch): its columns at the default pitch by its lines at
// its line spacing; a page holding text below its last line grows to show it.
QSizeF PageSizePoints(const Page& page);

// Paints the page's texts with the painter's coordinates in points from the page's top-left
// corner (the caller scales the painter to its device). Draws no background.
void PaintPage(QPainter& painter, const Page& page);

} // namespace textprint
