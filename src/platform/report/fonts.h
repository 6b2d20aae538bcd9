#pragma once
// Fonts of the report kit. The classic family names resolve to metric-compatible free fonts so
// that layout is the same on every machine: "Arial" to Liberation Sans, and so on.

#include "report/style.h"

#include <QFont>

namespace report {

// Registers the family substitutions once per process; safe to call many times.
void InstallFontSubstitutions();

// The Qt font for `font`, sized in points.
QFont MakeQFont(const Font& font);

} // namespace report
