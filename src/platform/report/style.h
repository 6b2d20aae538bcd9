#pragma once
// Text style of the report's text elements: font and alignment.

#include <QColor>
#include <string>

namespace report {

enum class TextAlignment { Left, Right, Center };

struct Font {
    std::string Name = "Arial";
    double Size = 10.0; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor Color = Qt::black;

    friend bool operator==(const Font&, const Font&) = default;
};

} // namespace report
