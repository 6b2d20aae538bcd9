#pragma once
// Text measurement at the report's reference resolution. Every device paints the lines measured
// here, so line breaks and page breaks never depend on the device.

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

namespace report {

inline constexpr int kReferenceDpi = 1200;
inline constexpr double kMmPerReferencePixel = 25.4 / kReferenceDpi;

// The metrics of `font` at the reference resolution (sizes in reference pixels).
QFontMetricsF ReferenceMetrics(const QFont& font);

// Distance between two text lines of `font`, in millimetres.
double LineHeightMm(const QFont& font);

// Splits `text` into the lines it prints as within `widthMm`: line breaks in the text are kept
// (an empty line stays an empty line) and longer lines wrap at word boundaries.
QStringList WrapText(const QFont& font, const QString& text, double widthMm);

} // namespace report
