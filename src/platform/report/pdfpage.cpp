/*
 * Writes a page as PDF drawing operators: AppendPageContent hands a PageWriter to WalkPage, which
 * drives it through the ElementDevice calls. The writer remembers the font, colours, line width
 * and text position already in the stream and leaves out operators that would repeat them.
 * UseTextStyle has to come before DrawTextLine, which works with the measures and underline flag
 * it sets. Consecutive texts share one BT/ET block; DrawShape and DrawImage do not close it
 * themselves, so EndTexts has to come before them.
 */
#include "report/pdfpage.h"

#include "report/pagewalk.h"
#include "report/pdffonts.h"
#include "report/pdfwriter.h"
#include "report/textmeasure.h"
#include "report/units.h"

#include <QStringList>

#include <cmath>

#include <vector>

namespace report {

namespace {

constexpr double kPointsPerMm = 1.0 / kMmPerPoint;
// Below a thousandth of a millimetre a text counts as fitting its box.
constexpr double kFitTolerance = 0.001;

// Appends `value` hundredths as a decimal number without trailing zeros ("-12.5", "3").
void AppendHundredths(std::string& out, long long value) {
    // The sign goes out on its own because the division would lose it for small values: -5 gives
    // "-0.05", while -5 / 100 is 0.
    if (value < 0) {
        out += '-';
        value = -value;
    }
    out += std::to_string(value / 100);
    const long long cents = value % 100;
    // The tens digit is written even when it is zero, so 1205 gives "12.05"; 1250 drops its last
    // digit and gives "12.5".
    if (cents != 0) {
        out += '.';
        out += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) {
            out += static_cast<char>('0' + cents % 10);
        }
    }
}

bool Visible(const QColor& color) {
    return color.isValid() && color.alpha() > 0;
}

// Writes a page's elements as PDF operators.
class PageWriter : public ElementDevice {
public:
    PageWriter(std::string& out, const PaperSize& paper, PdfFontMeasuresCache& fonts,
               PdfPageResources& resources)
        : out_(out), heightPt_(paper.Height * kPointsPerMm), fonts_(fonts), resources_(resources) {}

    void UseTextStyle(const PlacedElement& e) override {
        // The pointer is used by the DrawTextLine calls that follow, so the cache entry has to
        // stay in place until the next style is set.
        measures_ = &fonts_.Get(e.Font);
        // A font sized in pixels is sized at the resolution the layout measures at.
        const double size = e.Font.pointSizeF() > 0.0 ? e.Font.pointSizeF()
                                                      : e.Font.pixelSize() * 72.0 / kReferenceDpi;
        // Font and size outlive ET in PDF, so Tf is needed only on a change. haveFont_ forces the
        // first one, when fontIndex_ and fontSize_ do not describe the stream yet.
        if (!haveFont_ || measures_->FontIndex != fontIndex_ || size != fontSize_) {
            resources_.UseFont(measures_->FontIndex);
            out_ += "/F" + std::to_string(measures_->FontIndex) + ' ';
            number(size);
            out_ += "Tf\n";
            fontIndex_ = measures_->FontIndex;
            fontSize_ = size;
            haveFont_ = true;
        }
        fillColour(e.Color);
        underline_ = e.Font.underline();
    }

    void DrawTextLine(const QString& text, const QRectF& box, TextAlignment alignment,
                      bool clips) override {
        encoded_.clear();
        AppendWinAnsi(encoded_, text);
        // Empty text and text of spaces alone draw nothing, not even an underline.
        if (encoded_.find_first_not_of(' ') == std::string::npos) {
            return;
        }
        const double width = measures_->Width(encoded_);
        // In a box from 10 to 60 mm, a text 20 mm wide starts at 10 for Left, 40 for Right and 25
        // for Center.
        double left = box.left();
        if (alignment == TextAlignment::Right) {
            left = box.right() - width;
        } else if (alignment == TextAlignment::Center) {
            left = box.left() + (box.width() - width) / 2.0;
        }
        const double height = measures_->Ascent + measures_->Descent;
        // Both side edges are tested because a text that is too wide sticks out on the left when
        // right-aligned and on both sides when centred.
        const bool fits = left >= box.left() - kFitTolerance &&
                          left + width <= box.right() + kFitTolerance &&
                          height <= box.height() + kFitTolerance;
        const bool clipped = clips && !fits;
        const double baseline = box.top() + measures_->Ascent;
        // A clipping path may not be set inside a text object, so an open one is closed first. The
        // clip ends with the Q below; nothing in between changes the font, colour or line width,
        // so the remembered state still holds after it.
        if (clipped) {
            endText();
            out_ += "q ";
            rectangle(box);
            out_ += "W n\n";
        }
        resources_.UseText(measures_->FontIndex, encoded_);
        beginText();
        moveTextTo(x(left), y(baseline));
        AppendLiteral(out_, encoded_);
        out_ += " Tj\n";
        // The underline is a filled rectangle in the text's own fill colour, and a path needs the
        // text object closed. UnderlinePosition is the middle of the bar: with the baseline at 20,
        // position 0.4 and width 0.2, it runs from 20.3 to 20.5.
        if (underline_) {
            endText();
            const double top =
                baseline + measures_->UnderlinePosition - measures_->UnderlineWidth / 2;
            rectangle(QRectF(left, top, width, measures_->UnderlineWidth));
            out_ += "f\n";
        }
        // ET has to precede Q, since the text object was opened after q. With an underline it is
        // already closed and endText does nothing.
        if (clipped) {
            endText();
            out_ += "Q\n";
        }
    }

    void EndTexts() override { endText(); }

    // Stroked together: one colour, one width, one path of subpaths.
    void StrokeRules(const QColor& color, double weight,
                     const std::vector<PlacedRule>& rules) override {
        endText();
        strokeColour(color);
        lineWidth(weight);
        // PDF centres a stroke on its path. Moving the path in by half the weight, converted from
        // points to millimetres, keeps the rule inside the left or top edge of its rectangle.
        const double half = weight * kMmPerPoint / 2.0;
        for (const PlacedRule& rule : rules) {
            const QRectF& r = rule.Rect;
            if (rule.Vertical) {
                line(x(r.left() + half), y(r.top()), x(r.left() + half), y(r.bottom()));
            } else {
                line(x(r.left()), y(r.top() + half), x(r.right()), y(r.top() + half));
            }
        }
        out_ += "S\n";
    }

    void DrawShape(const PlacedElement& e) override {
        // The fill goes first and covers the whole rectangle, so that the border is drawn over it.
        if (Visible(e.Fill)) {
            fillColour(e.Fill);
            rectangle(e.Rect);
            out_ += "f\n";
        }
        if (e.Border && Visible(e.Color)) {
            const double half = e.Weight * kMmPerPoint / 2.0;
            strokeColour(e.Color);
            lineWidth(e.Weight);
            // Inset by half the line width on all four sides, so the outer edge of the border
            // meets the rectangle instead of passing it.
            rectangle(e.Rect.adjusted(half, half, -half, -half));
            out_ += "S\n";
        }
    }

    void DrawImage(const PlacedElement& e) override {
        if (e.Picture.isNull()) {
            return;
        }
        const QRectF& r = e.Rect;
        QRectF target = r;
        // Without Stretch the picture keeps its own size from the top-left corner and is clipped
        // to the box below. With Stretch it fills the box, or with KeepAspect the largest centred
        // area of its own proportions.
        if (!e.Stretch) {
            // A picture without a resolution is taken at 3780 dots per metre, so 378 pixels come
            // out 100 mm wide.
            const double dpm = e.Picture.dotsPerMeterX() > 0 ? e.Picture.dotsPerMeterX() : 3780;
            const double mmPerPixel = 1000.0 / dpm;
            target = QRectF(r.topLeft(), QSizeF(e.Picture.width() * mmPerPixel,
                                                e.Picture.height() * mmPerPixel));
        } else if (e.KeepAspect) {
            // A 400 x 200 pixel picture in a 100 x 100 mm box becomes 100 x 50 mm and starts 25 mm
            // below the box's top.
            QSizeF size = e.Picture.size();
            size.scale(r.size(), Qt::KeepAspectRatio);
            target =
                QRectF(r.left() + (r.width() - size.width()) / 2.0,
                       r.top() + (r.height() - size.height()) / 2.0, size.width(), size.height());
        }
        const std::string name = resources_.UseImage(e.Picture);
        out_ += "q ";
        if (!e.Stretch) {
            rectangle(r);
            out_ += "W n ";
        }
        // An image fills the unit square of the current coordinates, so the matrix "width 0 0
        // height left bottom" both scales and places it. The surrounding q and Q keep that matrix
        // from affecting later elements.
        number(target.width() * kPointsPerMm);
        out_ += "0 0 ";
        number(target.height() * kPointsPerMm);
        number(x(target.left()));
        number(y(target.bottom()));
        out_ += "cm /" + name + " Do Q\n";
    }

private:
    // --- output helpers -------------------------------------------------------------------

    void number(double value) {
        AppendNumber(out_, value);
        out_ += ' ';
    }
    double x(double mm) const { return mm * kPointsPerMm; }
    // Layout positions run down from the top of the paper and PDF positions run up from its
    // bottom, hence the subtraction; lengths are only scaled.
    double y(double mm) const { return heightPt_ - mm * kPointsPerMm; }

    // A rectangle path ("re") of a millimetre box.
    void rectangle(const QRectF& mm) {
        // "re" takes the lower-left corner and a height going up, so the start is the box's bottom
        // edge, not its top.
        number(x(mm.left()));
        number(y(mm.bottom()));
        number(mm.width() * kPointsPerMm);
        number(mm.height() * kPointsPerMm);
        out_ += "re ";
    }

    // Fill and stroke colours are separate PDF states, so each caller passes its own remembered
    // colour and flag. Components go out in the range 0 to 1 with three decimals: 128 of 255
    // becomes 0.502.
    void colour(const QColor& color, QColor& current, bool& known, const char* op) {
        if (known && color == current) {
            return;
        }
        AppendNumber(out_, color.redF(), 3);
        out_ += ' ';
        AppendNumber(out_, color.greenF(), 3);
        out_ += ' ';
        AppendNumber(out_, color.blueF(), 3);
        out_ += ' ';
        out_ += op;
        out_ += '\n';
        current = color;
        known = true;
    }
    void fillColour(const QColor& color) { colour(color, fill_, haveFill_, "rg"); }
    void strokeColour(const QColor& color) { colour(color, stroke_, haveStroke_, "RG"); }

    // A straight subpath from (x1, y1) to (x2, y2), points.
    void line(double x1, double y1, double x2, double y2) {
        number(x1);
        number(y1);
        out_ += "m ";
        number(x2);
        number(y2);
        out_ += "l\n";
    }

    void lineWidth(double points) {
        if (haveWidth_ && points == width_) {
            return;
        }
        number(points);
        out_ += "w\n";
        width_ = points;
        haveWidth_ = true;
    }

    void beginText() {
        if (!inText_) {
            out_ += "BT\n";
            inText_ = true;
            // BT puts the text position back at the origin, so the first move of each text object
            // is counted from (0, 0).
            textX_ = 0;
            textY_ = 0;
        }
    }

    // Starts the next line of text at (x, y) points. Positions go out in hundredths of a point,
    // as moves from the previous line's start: shorter than a full matrix per text, and exact,
    // since the moves are whole hundredths and add up to the rounded position.
    void moveTextTo(double xPt, double yPt) {
        const long long x = std::llround(xPt * 100.0);
        const long long y = std::llround(yPt * 100.0);
        // Baselines at 100.004 and 88.006 points round to 10000 and 8801, so the second move is
        // -11.99. Taking differences after rounding keeps errors from adding up down the page.
        AppendHundredths(out_, x - textX_);
        out_ += ' ';
        AppendHundredths(out_, y - textY_);
        out_ += " Td ";
        textX_ = x;
        textY_ = y;
    }
    void endText() {
        if (inText_) {
            out_ += "ET\n";
            inText_ = false;
        }
    }

    std::string& out_;
    double heightPt_;
    PdfFontMeasuresCache& fonts_;
    PdfPageResources& resources_;

    bool inText_ = false;
    long long textX_ = 0; // start of the current text line, hundredths of a point
    long long textY_ = 0;
    // Null until the first UseTextStyle; DrawTextLine uses it without a check.
    const PdfFontMeasures* measures_ = nullptr;
    bool haveFont_ = false;
    int fontIndex_ = 0;
    double fontSize_ = 0.0;
    bool underline_ = false;
    // WinAnsi bytes of the line being drawn, a member so that its buffer is reused from line to
    // line.
    std::string encoded_;

    QColor fill_;
    bool haveFill_ = false;
    QColor stroke_;
    bool haveStroke_ = false;
    double width_ = 0.0;
    bool haveWidth_ = false;
};

} // namespace

void AppendPageContent(std::string& out, const Page& page, const PaperSize& paper,
                       PdfFontMeasuresCache& fonts, PdfPageResources& resources) {
    // A new writer for each page starts with nothing remembered, which matches a PDF content
    // stream: it does not inherit font, colours or line width from the page before.
    PageWriter writer(out, paper, fonts, resources);
    WalkPage(page, writer);
}

} // namespace report
