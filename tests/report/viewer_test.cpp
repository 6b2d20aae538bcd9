// The page viewer driven like the preview window drives it: paging, zoom, status and the
// navigation keys through real key events.

#include "report/viewer.h"
#include "support.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Shows a viewer on a report of 100 numbered rows, already generated and with the keyboard focus,
// so each test starts on page 1 of 4.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The row height fixes the page count the tests rely on: at 28 rows to a page, 100 rows
        // fill three pages and put 16 rows on the fourth.
        rpt.Detail().SetHeight(10);
        AddField(rpt.Detail(), "n", "N");
        for (int i = 1; i <= rows; ++i) {
            data.AddRow({i});
        }
        rpt.SetDataPipeline(&data);
        viewer.resize(700, 500);
        viewer.SetReport(&rpt);
        viewer.show();
        // The window must be on screen before the tests send keys or measure the viewport.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        viewer.Generate();
        viewer.setFocus();
    }

    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(&viewer, static_cast<Qt::Key>(k), mods);
    }

    // Members are destroyed in reverse order, so the viewer goes before the report it shows, and
    // the report before its data. Keep this order.
    const int rows = 100; // 28 rows to an A4 page
    report::MemoryDataSource data{{"N"}};
    report::Report rpt;
    report::Viewer viewer;
};

TEST_F(ViewerTest, PagingRaisesPageAndStatusEvents) {
    ASSERT_EQ(viewer.PageCount(), 4);
    EXPECT_EQ(viewer.AbsolutePageNo(), 1);
    EXPECT_EQ(viewer.Status(), QStringLiteral("Página 1 de 4"));
    // The spies start after SetUp has generated the pages, so they count only the moves made
    // below.
    QSignalSpy pages(&viewer, &report::Viewer::PageChange);
    QSignalSpy status(&viewer, &report::Viewer::StatusChange);
    viewer.NextPage();
    viewer.NextPage();
    EXPECT_EQ(viewer.AbsolutePageNo(), 3);
    viewer.LastPage();
    viewer.NextPage(); // stays on the last page, no event
    EXPECT_EQ(viewer.AbsolutePageNo(), 4);
    viewer.PriorPage();
    viewer.GotoPage(2);
    viewer.FirstPage();
    // Already on the first page, so this raises no event, as the total of six shows.
    viewer.PriorPage();
    EXPECT_EQ(viewer.AbsolutePageNo(), 1);
    EXPECT_EQ(pages.count(), 6); // 2, 3, 4, 3, 2, 1
    EXPECT_EQ(status.count(), 6);
    EXPECT_EQ(viewer.Status(), QStringLiteral("Página 1 de 4"));
    // Unlike NextPage and PriorPage, which stay put at the ends, a page number out of range raises
    // an exception and leaves the current page as it was.
    EXPECT_THROW(viewer.GotoPage(5), rtl::Exception);
    EXPECT_THROW(viewer.GotoPage(0), rtl::Exception);
    EXPECT_EQ(viewer.AbsolutePageNo(), 1);
}

TEST_F(ViewerTest, ZoomModes) {
    viewer.SetZoomSetting(report::ZoomSetting::PageWidth);
    const double width = viewer.PixelsPerMm();
    // The 210 mm of an A4 page and the dead space on both sides fill the viewport. One pixel of
    // tolerance allows for rounding.
    EXPECT_NEAR(width * 210.0, viewer.viewport()->width() - 2 * viewer.DeadSpace(), 1.0);
    EXPECT_EQ(viewer.HorizontalRange(), viewer.HorizontalVisible()); // nothing to scroll sideways

    viewer.SetZoomSetting(report::ZoomSetting::WholePage);
    const double whole = viewer.PixelsPerMm();
    EXPECT_NEAR(whole * 297.0, viewer.viewport()->height() - 2 * viewer.DeadSpace(), 1.0);
    EXPECT_LE(viewer.VerticalRange(), viewer.VerticalVisible() + 1);

    viewer.SetZoomPercentage(100);
    const double hundred = viewer.PixelsPerMm();
    // At 100 per cent an inch of paper takes a logical inch of screen: at 96 dots per inch that is
    // 96 / 25.4, about 3.78 pixels per millimetre.
    EXPECT_NEAR(hundred, viewer.logicalDpiX() / 25.4, 1e-9);
    viewer.SetZoomPercentage(50);
    EXPECT_NEAR(viewer.PixelsPerMm(), hundred / 2, 1e-9);
    // Giving a percentage also leaves the whole-page mode set before.
    EXPECT_EQ(viewer.GetZoomSetting(), report::ZoomSetting::Percentage);
    viewer.SetZoomPercentage(150);
    EXPECT_GT(viewer.HorizontalRange(), viewer.HorizontalVisible());
}

TEST_F(ViewerTest, NavigationKeysScrollAndTurnPages) {
    viewer.SetZoomPercentage(100);
    // The key checks below mean something only if the page is taller than the viewport.
    ASSERT_GT(viewer.VerticalRange(), viewer.VerticalVisible());
    const int step = viewer.VerticalIncrement();
    // The furthest scroll position: the page's full range less the part in view.
    const int bottom = viewer.VerticalRange() - viewer.VerticalVisible();

    key(Qt::Key_Down);
    EXPECT_EQ(viewer.VerticalPosition(), step);
    key(Qt::Key_Up);
    EXPECT_EQ(viewer.VerticalPosition(), 0);
    key(Qt::Key_PageDown);
    // Page Down moves ten steps, but no further than the bottom.
    EXPECT_EQ(viewer.VerticalPosition(), std::min(bottom, 10 * step));
    key(Qt::Key_End);
    EXPECT_EQ(viewer.VerticalPosition(), bottom);
    EXPECT_EQ(viewer.AbsolutePageNo(), 1);
    key(Qt::Key_PageDown); // at the bottom: next page, at its top
    EXPECT_EQ(viewer.AbsolutePageNo(), 2);
    EXPECT_EQ(viewer.VerticalPosition(), 0);
    key(Qt::Key_PageUp); // at the top: previous page, at its bottom
    EXPECT_EQ(viewer.AbsolutePageNo(), 1);
    EXPECT_EQ(viewer.VerticalPosition(), bottom);

    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(viewer.AbsolutePageNo(), 4);
    // Changing the page need not leave the view at its bottom, so End goes there first. The next
    // Page Down then meets the end of the document.
    key(Qt::Key_End);
    key(Qt::Key_PageDown); // bottom of the last page: nothing happens
    EXPECT_EQ(viewer.AbsolutePageNo(), 4);
    EXPECT_EQ(viewer.VerticalPosition(), bottom);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(viewer.AbsolutePageNo(), 1);
    key(Qt::Key_Home);
    EXPECT_EQ(viewer.VerticalPosition(), 0);

    // Sideways scrolling needs a page wider than the viewport, which this zoom gives.
    viewer.SetZoomPercentage(150);
    key(Qt::Key_Right);
    EXPECT_EQ(viewer.HorizontalPosition(), viewer.HorizontalIncrement());
    key(Qt::Key_Left);
    EXPECT_EQ(viewer.HorizontalPosition(), 0);
}

TEST_F(ViewerTest, PaintsTheCurrentPageOnly) {
    viewer.SetZoomSetting(report::ZoomSetting::WholePage);
    viewer.GotoPage(2);
    const QImage shot = viewer.viewport()->grab().toImage();
    // Something dark (the row numbers) is drawn on the white page.
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            // Grey levels run from 0 for black to 255 for white, so below 100 counts as dark text
            // and leaves out the light page.
            dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 20);
}

// Has its own smaller set-up, because it needs far more rows than the fixture. 500 × 28 = 14000
// rows fill the last page exactly; one more row would give 501 pages.
TEST(ViewerLong, FiveHundredPagesPageAtOnce) {
    EnsureApp();
    report::MemoryDataSource data{{"N"}};
    for (int i = 0; i < 500 * 28; ++i) {
        data.AddRow({i});
    }
    report::Report rpt;
    rpt.Detail().SetHeight(10);
    AddField(rpt.Detail(), "n", "N");
    rpt.SetDataPipeline(&data);
    report::Viewer viewer;
    viewer.resize(600, 400);
    viewer.SetReport(&rpt);
    viewer.Generate();
    EXPECT_EQ(viewer.PageCount(), 500);
    viewer.GotoPage(377);
    EXPECT_EQ(viewer.Status(), QStringLiteral("Página 377 de 500"));
    viewer.LastPage();
    EXPECT_EQ(viewer.AbsolutePageNo(), 500);
}

} // namespace
