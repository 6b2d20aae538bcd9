/*
 * Passes a page's elements to a device one by one, holding back consecutive rules of the same look
 * so that they are stroked together. The device gathers texts itself and is told when to draw
 * them. Each side is emptied before the other gets anything, so texts and rules are never waiting
 * at the same time.
 */
#include "report/pagewalk.h"

#include "report/elementtext.h"

#include <QStringList>

#include <optional>

namespace report {

namespace {

class PageWalk {
public:
    explicit PageWalk(ElementDevice& device) : device_(device) {}

    void visit(const PlacedElement& element) {
        // Holds the adjusted copy when there is one. It must live to the end of the visit, because
        // e may refer to it.
        const std::optional<PlacedElement> fitted = FitNumber(element);
        const PlacedElement& e = fitted ? *fitted : element;
        if (e.Kind != ElementKind::Line) {
            strokeRules();
        }
        if (!IsText(e.Kind)) {
            device_.EndTexts();
        }
        switch (e.Kind) {
        case ElementKind::Label:
        case ElementKind::DBText:
        case ElementKind::SystemVariable:
            text(e);
            break;
        case ElementKind::Memo:
        case ElementKind::DBMemo:
            memo(e);
            break;
        case ElementKind::Line:
            rule(e);
            break;
        case ElementKind::Shape:
            device_.DrawShape(e);
            break;
        case ElementKind::Image:
            device_.DrawImage(e);
            break;
        }
    }

    void finish() {
        strokeRules();
        device_.EndTexts();
    }

private:
    void text(const PlacedElement& e) {
        if (e.Text.isEmpty()) {
            return;
        }
        device_.UseTextStyle(e);
        device_.DrawTextLine(e.Text, e.Rect, e.Alignment, ClipsToBox(e.Alignment));
    }

    // A memo prints the lines that fell on this page, one under the other; a blank line only
    // takes its height.
    void memo(const PlacedElement& e) {
        if (e.Text.isEmpty()) {
            return;
        }
        device_.UseTextStyle(e);
        const bool clips = ClipsToBox(e.Alignment);
        // Only this box moves: with the top at 50 mm and 4 mm lines, the third line is drawn at 58
        // mm, even if the second is blank.
        QRectF line(e.Rect.left(), e.Rect.top(), e.Rect.width(), e.LineHeight);
        for (const QString& text : e.Text.split(QLatin1Char('\n'))) {
            if (!text.isEmpty()) {
                device_.DrawTextLine(text, line, e.Alignment, clips);
            }
            line.translate(0.0, e.LineHeight);
        }
    }

    void rule(const PlacedElement& e) {
        // A group has a single colour and weight, so a rule that differs in either first strokes
        // those waiting.
        if (!rules_.empty() && (e.Color != rulesColor_ || e.Weight != rulesWeight_)) {
            strokeRules();
        }
        rulesColor_ = e.Color;
        rulesWeight_ = e.Weight;
        rules_.push_back({e.Rect, e.Vertical});
    }

    void strokeRules() {
        if (rules_.empty()) {
            return;
        }
        device_.StrokeRules(rulesColor_, rulesWeight_, rules_);
        rules_.clear();
    }

    ElementDevice& device_;
    std::vector<PlacedRule> rules_;
    QColor rulesColor_;
    double rulesWeight_ = 0.0;
};

} // namespace

void WalkPage(const Page& page, ElementDevice& device) {
    PageWalk walk(device);
    for (const PlacedElement& element : page.Elements) {
        walk.visit(element);
    }
    // Without this, rules or texts at the end of the page would never be drawn, as no later
    // element forces them out.
    walk.finish();
}

} // namespace report
