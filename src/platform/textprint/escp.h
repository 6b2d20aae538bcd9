#pragma once
// The ESC/P byte stream of a document, for Epson-compatible dot-matrix printers.
//
// The stream starts with ESC @ (initialise), ESC ( t 3 0 1 3 0 (code page 850 assigned to
// character table 1) and ESC t 1 (that table selected, see codepage.h). Each page sets its line
// spacing (ESC 2: 1/6 inch, ESC 0: 1/8 inch) and its length in lines (ESC C n) when they differ
// from the page before, prints its lines from the first down to the last one holding text, each
// ended by CR LF, and ends with FF. Pitch and attributes are switched only where they change from
// one text to the next:
//   10 cpi ESC P, 12 cpi ESC M, 15 cpi ESC g, 17 cpi ESC P + SI, 20 cpi ESC M + SI,
//   5 cpi ESC P + ESC W 1; condensed off DC2; expanded ESC W 1 / ESC W 0;
//   bold ESC E / ESC F; italic ESC 4 / ESC 5; underline ESC - 1 / ESC - 0.
// A text starts at its column of the page's default-pitch grid: blanks fill the gap when the text
// prints in the page's default style and the gap is a whole number of grid columns; otherwise an
// absolute move (ESC $ nL nH, in 1/60 inch) puts the head there.

#include "textprint/pagemodel.h"
#include "textprint/piecebuffer.h"

#include <string>

namespace textprint {

// Hands the stream of doc to out in pieces, in order. A document without pages gives no bytes.
void WriteEscP(const Document& doc, const PieceBuffer::HandOn& out);

// The whole stream as one text.
std::string EncodeEscP(const Document& doc);

} // namespace textprint
