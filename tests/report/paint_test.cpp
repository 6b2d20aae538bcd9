// Painting of text elements: a right-aligned number wider than its box shrinks into it, a
// right-aligned caption prints whole, other texts are cut at their box; a text painted again from
// its kept glyph runs looks exactly like its first painting, also on later pages of the same PDF.

#include "report/devices.h"
#include "report/fonts.h"
#include "support.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace reporttest;

namespace {

// 254 dots per inch: ten pixels to the millimetre, so boxes a whole number of millimetres apart
// land on the same pixel grid.
constexpr double kDpi = 254.0;
constexpr double kPxPerMm = 10.0;

report::PlacedElement Text(const QString& text, const QRectF& boxMm,
                           report::TextAlignment alignment) {
    report::PlacedElement e;
    e.Kind = report::ElementKind::DBText;
    e.Name = QStringLiteral("price");
    e.Rect = boxMm;
    e.Text = text;
    e.Font = report::MakeQFont({.Name = "Arial", .Size = 8});
    e.Color = Qt::black;
    e.Alignment = alignment;
    return e;
}

report::Document OnePage(std::vector<report::PlacedElement> elements) {
    report::Document document;
    document.Paper = {100.0, 60.0};
    document.Pages.push_back({std::move(elements)});
    return document;
}

// Whether any pixel darker than mid grey lies in the given millimetre area.
bool InkIn(const QImage& image, double leftMm, double rightMm, double topMm, double bottomMm) {
    for (int y = static_cast<int>(topMm * kPxPerMm); y < static_cast<int>(bottomMm * kPxPerMm);
         ++y) {
        for (int x = static_cast<int>(leftMm * kPxPerMm); x < static_cast<int>(rightMm * kPxPerMm);
             ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                return true;
            }
        }
    }
    return false;
}

// The pixels of a millimetre area.
QImage Area(const QImage& image, double leftMm, double topMm, double widthMm, double heightMm) {
    return image.copy(static_cast<int>(leftMm * kPxPerMm), static_cast<int>(topMm * kPxPerMm),
                      static_cast<int>(widthMm * kPxPerMm), static_cast<int>(heightMm * kPxPerMm));
}

TEST(PaintText, ATooWideTextStaysInItsBoxWhateverItsAlignment) {
    EnsureApp();
    // A price column 12.2 mm wide starting at 40 mm; "1.234,5678" in Arial 8 is about 14 mm:
    // cut at the box when left-aligned or centred, shrunk into it when right-aligned.
    const QRectF box(40.0, 10.0, 12.2, 3.4);
    for (const auto alignment : {report::TextAlignment::Right, report::TextAlignment::Left,
                                 report::TextAlignment::Center}) {
        SCOPED_TRACE(static_cast<int>(alignment));
        const QImage image = report::RenderPage(
            OnePage({Text(QStringLiteral("1.234,5678"), box, alignment)}), 0, kDpi);
        EXPECT_TRUE(InkIn(image, box.left(), box.right(), box.top(), box.bottom()));
        EXPECT_FALSE(InkIn(image, box.left() - 3.0, box.left(), box.top(), box.bottom()));
        EXPECT_FALSE(InkIn(image, box.right(), box.right() + 3.0, box.top(), box.bottom()));
    }
}

TEST(PaintText, AWideRightAlignedCaptionPrintsWhole) {
    EnsureApp();
    // Only numbers are fitted: a caption alone with room to spare, and the same caption in a box
    // too narrow for it, both ending at the same right edge, paint the same.
    const QRectF wide(20.0, 10.0, 30.0, 3.4);
    const QRectF narrow(38.0, 20.0, 12.0, 3.4);
    const QImage image = report::RenderPage(
        OnePage({Text(QStringLiteral("TOTAL GERAL"), wide, report::TextAlignment::Right),
                 Text(QStringLiteral("TOTAL GERAL"), narrow, report::TextAlignment::Right)}),
        0, kDpi);
    EXPECT_TRUE(InkIn(image, 20.0, 38.0, 20.0, 23.4));
    EXPECT_EQ(Area(image, 20.0, 10.0, 30.0, 3.4), Area(image, 20.0, 20.0, 30.0, 3.4));
}

TEST(PaintText, RepeatedTextsPaintLikeTheirFirstPainting) {
    EnsureApp();
    // Each text three times, 10 mm apart: first drawn by the painter, then from its glyph runs.
    const struct {
        const char* text;
        report::TextAlignment alignment;
        double left;
        double width;
    } texts[] = {
        {"45,9000", report::TextAlignment::Right, 5.0, 12.2},
        {"PICANHA BOVINA KG EXTRA LONGA DEMAIS", report::TextAlignment::Left, 20.0, 30.0},
        {"KG", report::TextAlignment::Center, 55.0, 10.1},
        {"10.045,9000", report::TextAlignment::Right, 70.0, 12.2},
    };
    std::vector<report::PlacedElement> elements;
    for (const double top : {5.0, 15.0, 25.0}) {
        for (const auto& t : texts) {
            elements.push_back(
                Text(QString::fromUtf8(t.text), QRectF(t.left, top, t.width, 3.4), t.alignment));
        }
    }
    const QImage image = report::RenderPage(OnePage(std::move(elements)), 0, kDpi);
    const QImage first = Area(image, 0.0, 4.0, 100.0, 6.0);
    EXPECT_TRUE(InkIn(image, 0.0, 100.0, 4.0, 10.0));
    EXPECT_EQ(Area(image, 0.0, 14.0, 100.0, 6.0), first);
    EXPECT_EQ(Area(image, 0.0, 24.0, 100.0, 6.0), first);
}

TEST(PaintText, RepeatedTextsKeepTheirOwnColours) {
    EnsureApp();
    // The same red and black texts on two lines: on the second they are drawn from their glyph
    // runs, gathered together, and each must keep its colour.
    std::vector<report::PlacedElement> elements;
    for (const double top : {5.0, 15.0}) {
        auto red = Text(QStringLiteral("45,9000"), QRectF(10.0, top, 12.2, 3.4),
                        report::TextAlignment::Right);
        red.Color = Qt::red;
        elements.push_back(red);
        elements.push_back(Text(QStringLiteral("45,9000"), QRectF(30.0, top, 12.2, 3.4),
                                report::TextAlignment::Right));
    }
    const QImage image = report::RenderPage(OnePage(std::move(elements)), 0, kDpi);
    auto colours = [&](double left, double top) {
        bool red = false;
        bool black = false;
        const QImage area = Area(image, left, top, 12.2, 3.4);
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                const QColor c = area.pixelColor(x, y);
                red = red || (c.red() > 200 && c.green() < 80);
                black = black || (c.red() < 80 && c.green() < 80);
            }
        }
        return std::make_pair(red, black);
    };
    EXPECT_EQ(colours(10.0, 15.0), std::make_pair(true, false));
    EXPECT_EQ(colours(30.0, 15.0), std::make_pair(false, true));
}

TEST(PaintText, PdfPagesPaintRepeatedTextsAlike) {
    EnsureApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Three pages with the same texts: the first page draws them through the painter, the later
    // ones from the glyph runs kept for the PDF run.
    report::Document document =
        OnePage({Text(QStringLiteral("1.045,9000"), QRectF(40.0, 10.0, 12.2, 3.4),
                      report::TextAlignment::Right),
                 Text(QStringLiteral("PICANHA BOVINA"), QRectF(10.0, 10.0, 25.0, 3.4),
                      report::TextAlignment::Left)});
    document.Pages.push_back(document.Pages.front());
    document.Pages.push_back(document.Pages.front());
    const QString pdf = dir.filePath(QStringLiteral("repeated.pdf"));
    report::WritePdf(document, pdf);
    ASSERT_EQ(PdfPageCount(pdf), 3);

    const QString prefix = dir.filePath(QStringLiteral("page"));
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"), pdf, prefix});
    const QImage page1(prefix + QStringLiteral("-1.pgm"));
    const QImage page3(prefix + QStringLiteral("-3.pgm"));
    ASSERT_FALSE(page1.isNull());
    // The price shrank into its box (a rasteriser may smear the box's edge by a pixel).
    EXPECT_TRUE(InkIn(page1, 40.0, 52.2, 10.0, 13.4));
    EXPECT_FALSE(InkIn(page1, 36.0, 39.8, 10.0, 13.4));
    EXPECT_EQ(page3, page1);
}

} // namespace
