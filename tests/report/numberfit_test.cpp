// The rule that keeps numbers inside their box, as every device applies it: what counts as a
// number, how far it shrinks, and when it turns into a row of '#'.

#include "report/elementtext.h"
#include "report/fonts.h"
#include "report/pdffonts.h"
#include "support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds an element by hand, so the rule is tested without running a report. The defaults, a
// right-aligned DBText, are what FitNumber acts on; each test changes one thing at a time.
report::PlacedElement Price(const QString& text,
                            report::TextAlignment alignment = report::TextAlignment::Right) {
    report::PlacedElement e;
    e.Kind = report::ElementKind::DBText;
    e.Rect = QRectF(164.9, 20.3, 14.8, 3.4); // a VEN119 price column
    e.Text = text;
    e.Font = report::MakeQFont({.Name = "Arial", .Size = 8});
    e.Alignment = alignment;
    return e;
}

// Measures with the PDF font widths, which work on WinAnsi bytes, so the text is encoded first.
// The result is in the unit of Rect and can be compared with the box width directly.
double WidthMm(const report::PlacedElement& e) {
    report::PdfFontMeasuresCache measures;
    std::string encoded;
    report::AppendWinAnsi(encoded, e.Text);
    return measures.Get(e.Font).Width(encoded);
}

// A smaller font has a smaller ascent, so a shrunken number keeps its baseline only if the top of
// its box moves down by the difference.
double BaselineMm(const report::PlacedElement& e) {
    report::PdfFontMeasuresCache measures;
    return e.Rect.top() + measures.Get(e.Font).Ascent;
}

TEST(NumberFit, ReadsNumbersAndNothingElse) {
    // Signs, brackets, a percent sign and a space before it are allowed around the digits. Digits
    // among words are not enough, as in "PICANHA 1 KG", and neither is a sign without digits.
    const struct {
        const char* text;
        bool number;
    } cases[] = {
        {"123.456.789,9877", true}, {"-5,5000", true}, {"(1.200,00)", true},
        {"12,5 %", true},           {"+3", true},      {"PICANHA 1 KG", false},
        {"Página 1 de 3", false},   {"-", false},      {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(report::IsNumberText(QString::fromUtf8(c.text)), c.number) << c.text;
    }
}

enum class Fit { AsItIs, Shrunk, Hashes };

TEST(NumberFit, ShrinksAWideNumberOnItsBaselineThenShowsHashes) {
    reporttest::EnsureApp();
    using enum Fit;
    const struct {
        const char* text;
        Fit expected;
    } cases[] = {
        {"-5,5000", AsItIs},      {"1.045,9000", AsItIs},       {"10.000,0000", Shrunk},
        {"100.000,0000", Shrunk}, {"123.456.789,9877", Shrunk}, {"99.999.999.999.999,9999", Hashes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const report::PlacedElement price = Price(QString::fromUtf8(c.text));
        const auto fitted = report::FitNumber(price);
        if (c.expected == AsItIs) {
            EXPECT_LE(WidthMm(price), price.Rect.width());
            // An empty result tells the caller to draw the element unchanged.
            EXPECT_FALSE(fitted.has_value());
            continue;
        }
        ASSERT_TRUE(fitted.has_value());
        EXPECT_GT(WidthMm(price), price.Rect.width());
        EXPECT_LE(WidthMm(*fitted), price.Rect.width());
        // Compared exactly: the right edge must not move, or the numbers of a column would no
        // longer line up.
        EXPECT_EQ(fitted->Rect.right(), price.Rect.right());
        if (c.expected == Shrunk) {
            EXPECT_EQ(fitted->Text, price.Text);
            EXPECT_LT(fitted->Font.pointSizeF(), 8.0);
            // The lower limit for shrinking is a fixed share of the original 8 points; a number
            // that would need less than that turns into hashes.
            EXPECT_GE(fitted->Font.pointSizeF(), 8.0 * report::kMinimumNumberScale);
            // As large as fits: a hundredth of a point more would not.
            report::PlacedElement larger = *fitted;
            larger.Font.setPointSizeF(fitted->Font.pointSizeF() + 0.02);
            EXPECT_GT(WidthMm(larger), price.Rect.width());
            EXPECT_NEAR(BaselineMm(*fitted), BaselineMm(price), 0.01);
        } else {
            // Hashes go back to the full 8 points instead of keeping the smallest size that was
            // tried.
            EXPECT_EQ(fitted->Font.pointSizeF(), 8.0);
            // Builds a row of hashes of the same length to compare with, so a single leftover
            // digit would fail.
            EXPECT_EQ(fitted->Text, QString(fitted->Text.size(), QLatin1Char('#')));
            // As many as the box holds.
            report::PlacedElement more = *fitted;
            more.Text += QLatin1Char('#');
            EXPECT_GT(WidthMm(more), price.Rect.width());
        }
    }
}

TEST(NumberFit, LeavesTextsThatAreNotRightAlignedNumbers) {
    reporttest::EnsureApp();
    // The same text shrinks in the test above when it is right-aligned, so here only the alignment
    // or the kind can be what leaves it alone.
    const QString wide = QStringLiteral("123.456.789,9877");
    EXPECT_FALSE(report::FitNumber(Price(wide, report::TextAlignment::Left)).has_value());
    EXPECT_FALSE(report::FitNumber(Price(wide, report::TextAlignment::Center)).has_value());
    // Right-aligned and long, but not a number, so it is left at its size.
    EXPECT_FALSE(
        report::FitNumber(Price(QStringLiteral("CONTRA FILE COM OSSO RESFRIADO"))).has_value());
    report::PlacedElement memo = Price(wide);
    // Only the kind changes; text, box and alignment stay those of a number that would shrink.
    memo.Kind = report::ElementKind::Memo;
    EXPECT_FALSE(report::FitNumber(memo).has_value());
}

} // namespace
