#pragma once
// Report units: positions and sizes are kept in millimetres and shown to callers in the report's
// units (millimetres or inches).

namespace report {

enum class Units { Millimeters, Inches };

inline constexpr double kMmPerInch = 25.4;
inline constexpr double kMmPerPoint = 25.4 / 72.0;

constexpr double ToMm(double value, Units units) {
    return units == Units::Inches ? value * kMmPerInch : value;
}

constexpr double FromMm(double mm, Units units) {
    return units == Units::Inches ? mm / kMmPerInch : mm;
}

} // namespace report
