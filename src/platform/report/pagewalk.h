#pragma once
// The one walk over a page's placed elements that every device shares: the painter (screen,
// printers, images) and the PDF writer. The walk takes the decisions the devices must agree on,
// so that a page looks the same wherever it goes:
//   - which elements print text, and how a memo splits into lines on this page;
//   - which texts are cut at their box, and the numbers shrunk to fit (see elementtext.h);
//   - the drawing order: texts and rules are gathered while they follow each other, and what is
//     gathered is drawn before any element of another kind, which keeps the painting order of
//     overlapping elements.
// A device only draws what it is handed, in its own units and operators.

#include "report/page.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <vector>

namespace report {

// A rule waiting to be stroked with the rules that follow it in the same colour and weight (the
// column rules of a detail line): its box in millimetres, drawn along its top or left edge.
struct PlacedRule {
    QRectF Rect;
    bool Vertical = false;
};

class ElementDevice {
public:
    virtual ~ElementDevice() = default;
    // The font and colour of the text lines that follow, from a text element with some text.
    virtual void UseTextStyle(const PlacedElement& element) = 0;
    // One line of text at the top of `box` (millimetres), placed by its alignment; cut at the box
    // when it does not fit and `clips` is set.
    virtual void DrawTextLine(const QString& text, const QRectF& box, TextAlignment alignment,
                              bool clips) = 0;
    // Draws the texts gathered so far; an element that is not text follows.
    virtual void EndTexts() = 0;
    // Strokes `rules`, all in `color` and `weight` points wide; never empty.
    virtual void StrokeRules(const QColor& color, double weight,
                             const std::vector<PlacedRule>& rules) = 0;
    virtual void DrawShape(const PlacedElement& element) = 0;
    virtual void DrawImage(const PlacedElement& element) = 0;
};

// Hands every element of `page` to `device`, in order, and ends with everything drawn.
void WalkPage(const Page& page, ElementDevice& device);

} // namespace report
