// The page drawing shows each text at its pitch: the inked width of a run of characters follows
// the character width of its pitch and attributes, and it starts at its grid column.
#include "textprint/pagepainter.h"

#include "testsupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace textprint {
namespace {

using testing::MakePage;
namespace A = Atributo;

// Left and right inked x of one text line, in points, on a drawing at 4 pixels per point.
struct Extent {
    double left = -1;
    double right = -1;
};

constexpr double kScale = 4.0;

std::vector<Extent> inkedExtents(const Page& page) {
    const QSizeF size = PageSizePoints(page) * kScale;
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(kScale, kScale);
        PaintPage(painter, page);
    }
    const double lineHeight = 72.0 / page.lpi * kScale;
    std::vector<Extent> extents(static_cast<std::size_t>(page.lines));
    for (int y = 0; y < image.height(); ++y) {
        auto& e = extents[static_cast<std::size_t>(y / lineHeight)];
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                e.left = e.left < 0 ? x / kScale : std::min(e.left, x / kScale);
                e.right = std::max(e.right, (x + 1) / kScale);
            }
        }
    }
    return extents;
}

TEST(PagePainter, TextsSpanTheirPitchFromTheirColumn) {
    // 20 cpi grid: a column is 3.6 pt. Ten characters: 36 pt at 20 cpi, 72 pt expanded,
    // 60 pt at 12 cpi, 42 pt at 17 cpi.
    const std::string text = "MMMMMMMMMM";
    const Page page = MakePage(8, 170, 6, 20,
                               {{1, 11, text, 0},
                                {3, 11, text, A::Expandido},
                                {5, 11, text, A::Cpp12},
                                {7, 11, text, A::Cpp17}});
    const auto extents = inkedExtents(page);
    const std::vector<std::pair<int, double>> widths = {{0, 36}, {2, 72}, {4, 60}, {6, 42}};
    for (const auto& [line, width] : widths) {
        const Extent e = extents.at(static_cast<std::size_t>(line));
        EXPECT_NEAR(e.left, 36.0, 2.0) << "line " << line + 1;
        EXPECT_NEAR(e.right - e.left, width, width * 0.08) << "line " << line + 1;
    }
    EXPECT_LT(extents[1].left, 0) << "nothing drawn between the lines";
}

TEST(PagePainter, PaperFollowsTheGrid) {
    EXPECT_EQ(PageSizePoints(MakePage(72, 170, 6, 20, {})), QSizeF(612, 864));
    EXPECT_EQ(PageSizePoints(MakePage(66, 80, 6, 10, {})), QSizeF(576, 792));
    EXPECT_EQ(PageSizePoints(MakePage(96, 175, 8, 20, {})), QSizeF(630, 864));
}

} // namespace
} // namespace textprint
