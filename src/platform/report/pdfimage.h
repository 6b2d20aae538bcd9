#pragma once
// Pictures of the PDF files: an RGB image XObject (8 bits a component, compressed), with a soft
// mask when the picture has transparent pixels.

#include <QImage>

namespace report {

class PdfWriter;

// Writes `picture` as image object `number`; a soft mask, when needed, gets an object of its own.
void WritePdfImage(PdfWriter& writer, int number, const QImage& picture);

} // namespace report
