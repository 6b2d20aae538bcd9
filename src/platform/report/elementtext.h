#pragma once
// How a placed text sits in its box, the same on every device (screen, printer, PDF file): which
// elements print text, which texts are cut at their box, and how a number too wide for its box is
// made to fit. Every device takes these decisions from the layout's own measures, so a value
// that shrinks on the screen shrinks the same way on paper.

#include "report/page.h"

#include <QStringView>

#include <optional>

namespace report {

// Labels, data texts, system variables and memos.
bool IsText(ElementKind kind);

// Left and centred texts too wide for their box are cut at the box. Right-aligned texts are not:
// numbers are fitted instead (FitNumber), and right-aligned captions print whole.
bool ClipsToBox(TextAlignment alignment);

// A number shrinks down to this share of its font size; past it, it shows as a row of '#'.
inline constexpr double kMinimumNumberScale = 0.5;

// Whether `text` reads as a number: digits with signs, separators or a percent sign, no letters.
bool IsNumberText(QStringView text);

// The element as it prints when it is a right-aligned number wider than its box: in a font
// shrunk until it fits (down to kMinimumNumberScale of its size, on the same baseline), or else a
// row of '#' as long as the box holds, like a spreadsheet cell, never over its neighbour. Null
// when the element prints as it is.
std::optional<PlacedElement> FitNumber(const PlacedElement& e);

} // namespace report
