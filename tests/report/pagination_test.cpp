// Pagination: where bands land, the reserved page footer, memos that cross a page boundary.

#include "report/textmeasure.h"
#include "support.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// A 100 x 100 mm page with 10 mm margins: header 10, footer 10, body 60 mm (from 20 to 80).
class Pagination : public ::testing::Test {
protected:
    // Attaches the data source while it is still empty. Tests add their rows afterwards and before
    // Generate(); the empty data test adds none.
    void SetUp() override {
        EnsureApp();
        auto& setup = rpt.PrinterSetup();
        setup.PaperWidth = 100;
        setup.PaperHeight = 100;
        // The four equal margins put the page header at 10 to 20 mm and the page footer at 80 to
        // 90 mm.
        setup.MarginLeft = setup.MarginTop = setup.MarginRight = setup.MarginBottom = 10;
        rpt.PageHeader().SetHeight(10);
        AddLabel(rpt.PageHeader(), "title", "TITLE");
        rpt.PageFooter().SetHeight(10);
        auto& page = rpt.PageFooter().Add<report::SystemVariable>("pageno");
        page.SetVarType(report::SystemVarType::PageNumber);
        page.SetBounds(60, 2, 20, 4);
        rpt.Detail().SetHeight(10);
        AddField(rpt.Detail(), "n", "N");
        rpt.SetDataPipeline(&data);
    }

    // Integer division gives four rows to a group: rows 1 to 4 are group0, row 5 starts group1.
    // Rows are appended, so a second call would number from 1 again.
    void Rows(int count) {
        for (int i = 1; i <= count; ++i) {
            data.AddRow({i, "group" + std::to_string((i - 1) / 4)});
        }
    }

    // Must outlive the report, which holds a pointer to it, so it is declared first.
    report::MemoryDataSource data{{"N", "G"}};
    report::Report rpt;
};

TEST_F(Pagination, DetailRowsFillTheBodyBetweenHeaderAndFooter) {
    Rows(14);
    const auto document = rpt.Generate();
    ASSERT_EQ(document.Pages.size(), 3u);
    const auto rows = Named(document, "n");
    ASSERT_EQ(rows.size(), 14u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + rows[i].text);
        // Six 10 mm rows fill the 60 mm body. Row 14 has index 13, so it is on page 13 / 6 + 1 =
        // 3, at 20 + 10 * (13 % 6) = 30 mm.
        EXPECT_EQ(rows[i].page, static_cast<int>(i / 6) + 1);
        EXPECT_DOUBLE_EQ(rows[i].top, 20.0 + 10.0 * static_cast<double>(i % 6));
        EXPECT_DOUBLE_EQ(rows[i].left, 10.0);
    }
    const auto titles = Named(document, "title");
    const auto numbers = Named(document, "pageno");
    ASSERT_EQ(titles.size(), 3u);
    ASSERT_EQ(numbers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(titles[i].page, i + 1);
        EXPECT_DOUBLE_EQ(titles[i].top, 10.0);
        EXPECT_EQ(numbers[i].page, i + 1);
        EXPECT_DOUBLE_EQ(numbers[i].top, 82.0); // footer at 100 - 10 - 10, element at +2
        EXPECT_EQ(numbers[i].text, std::to_string(i + 1));
    }
}

TEST_F(Pagination, BandsNeverRunIntoTheReservedFooter) {
    rpt.Detail().SetHeight(7); // 60 / 7: eight rows fit, the ninth would end at 83
    Rows(20);
    const auto document = rpt.Generate();
    for (const auto& row : Named(document, "n")) {
        // The small tolerance absorbs rounding in the sums of band heights, not a real overlap.
        EXPECT_LE(row.top + 7.0, 80.0 + 1e-9) << "row " << row.text << " page " << row.page;
    }
    // Index 8 is the ninth row, the first one that no longer fits.
    EXPECT_EQ(Named(document, "n")[8].page, 2);
}

TEST_F(Pagination, HiddenFooterGivesItsSpaceToTheBody) {
    rpt.PageFooter().SetVisible(false);
    // One row more than fits with the footer shown, so a body that still reserved its space would
    // need a second page.
    Rows(7);
    const auto document = rpt.Generate();
    ASSERT_EQ(document.Pages.size(), 1u); // body 20..90 holds seven 10 mm rows
    EXPECT_TRUE(Named(document, "pageno").empty());
}

TEST_F(Pagination, GroupFooterFollowsItsLastRowOntoTheNextPage) {
    auto& group = rpt.AddGroup("G", "G");
    // Four rows, this footer and row 5 add up to exactly 60 mm, which leaves no room on page 1 for
    // the second footer.
    group.Footer().SetHeight(10);
    AddField(group.Footer(), "total", "G");
    Rows(5); // group0: rows 1-4, group1: row 5
    const auto document = rpt.Generate();
    const auto footers = Named(document, "total");
    ASSERT_EQ(footers.size(), 2u);
    EXPECT_EQ(footers[0].text, "group0");
    EXPECT_EQ(footers[0].page, 1);
    EXPECT_DOUBLE_EQ(footers[0].top, 60.0);
    // Row 5 takes the last 10 mm of page 1; its footer goes to the top of page 2, after it.
    const auto rows = Named(document, "n");
    EXPECT_EQ(rows.back().page, 1);
    EXPECT_DOUBLE_EQ(rows.back().top, 70.0);
    EXPECT_EQ(footers[1].text, "group1");
    EXPECT_EQ(footers[1].page, 2);
    EXPECT_DOUBLE_EQ(footers[1].top, 20.0);
}

TEST_F(Pagination, SummaryAfterTheLastRowAndNewPageGroups) {
    auto& group = rpt.AddGroup("G", "G");
    // After the first group 15 mm of page 1 are still free, enough for the next 5 mm header and a
    // row, so the break can come only from this setting.
    group.SetNewPage(true);
    group.Header().SetHeight(5);
    AddField(group.Header(), "head", "G");
    rpt.Summary().SetHeight(5);
    AddLabel(rpt.Summary(), "end", "END");
    Rows(8); // two groups of four
    const auto document = rpt.Generate();
    // Two pages and not three: the first group starts on the page already open.
    ASSERT_EQ(document.Pages.size(), 2u);
    const auto heads = Named(document, "head");
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[1].page, 2);
    EXPECT_DOUBLE_EQ(heads[1].top, 20.0);
    const auto end = Named(document, "end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].page, 2);
    EXPECT_DOUBLE_EQ(end[0].top, 20.0 + 5.0 + 4 * 10.0);
}

TEST_F(Pagination, ZeroHeightAndTooTallBands) {
    rpt.Detail().SetHeight(0);
    Rows(3);
    auto document = rpt.Generate();
    EXPECT_EQ(document.Pages.size(), 1u);
    const auto flat = Named(document, "n");
    ASSERT_EQ(flat.size(), 3u);
    // Bands without height do not move the position, so the third row is still at the top of the
    // body.
    EXPECT_DOUBLE_EQ(flat[2].top, 20.0);

    // The same report is generated again, reading its rows from the start with the new height.
    rpt.Detail().SetHeight(75); // taller than the body: one band per page, no endless paging
    document = rpt.Generate();
    EXPECT_EQ(document.Pages.size(), 3u);
}

TEST_F(Pagination, EmptyDataStillGivesOnePageWithHeaderAndFooter) {
    const auto document = rpt.Generate();
    ASSERT_EQ(document.Pages.size(), 1u);
    EXPECT_EQ(Named(document, "title").size(), 1u);
    EXPECT_EQ(Named(document, "pageno").size(), 1u);
    EXPECT_TRUE(Named(document, "n").empty());
}

// A memo of many lines in a detail band: it stretches the band, continues on the next page at
// the top of the body, loses no line and keeps its empty lines.
TEST_F(Pagination, StretchingMemoContinuesOnTheNextPage) {
    rpt.Detail().SetHeight(8);
    auto& memo = rpt.Detail().Add<report::DBMemo>("memo");
    memo.SetDataField("G");
    // The memo starts 2 mm into the band and ends 2 mm above its bottom, which matters for the
    // positions checked below.
    memo.SetBounds(30, 2, 50, 4);
    auto& rule = rpt.Detail().Add<report::Line>("rule");
    rule.SetOrientation(report::LineOrientation::Vertical);
    rule.SetBounds(28, 0, 1, 8);
    rule.SetStretchWithParent(true);

    std::string text;
    const int lines = 36;
    for (int i = 1; i <= lines; ++i) {
        text += (i == 5 ? std::string() : "line " + std::to_string(i)) + (i < lines ? "\n" : "");
    }
    data.AddRow({1, "short"});
    data.AddRow({2, text});
    data.AddRow({3, "after"});
    const auto document = rpt.Generate();

    const double lineHeight = report::LineHeightMm(memo.QtFont());
    const auto parts = Named(document, "memo");
    ASSERT_GE(parts.size(), 3u); // "short", then the long memo in at least two parts
    EXPECT_EQ(parts[0].text, "short");
    std::string joined;
    // Skips the first and last parts, which belong to the short rows around the long memo.
    for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
        // A page break falls between two lines and takes the newline with it, so joining the parts
        // has to put it back.
        joined += (i > 1 ? "\n" : "") + parts[i].text;
        EXPECT_LE(parts[i].top + parts[i].height, 80.0 + 1e-6) << "part " << i;
        if (i > 1) {
            EXPECT_EQ(parts[i].page, parts[i - 1].page + 1);
            // The memo's 2 mm offset applies to its first part alone; later parts start at the
            // very top of the body.
            EXPECT_DOUBLE_EQ(parts[i].top, 20.0);
        }
    }
    EXPECT_EQ(joined, text);
    // The first part starts right under the first row and fills the body to its bottom.
    EXPECT_EQ(parts[1].page, 1);
    EXPECT_DOUBLE_EQ(parts[1].top, 20.0 + 8.0 + 2.0);
    // The space left under the first part must be smaller than one line, otherwise another line
    // would have fitted.
    EXPECT_GT(parts[1].top + parts[1].height, 80.0 - lineHeight);
    // The rule stretches with the band on the first page.
    const auto rules = Named(document, "rule");
    // One rule for each of the three rows: it is not repeated where the memo continues.
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_DOUBLE_EQ(rules[1].top + rules[1].height, 80.0);
    // The next row follows the memo's last line.
    const auto last = parts.back();
    EXPECT_EQ(last.text, "after");
    const auto& tail = parts[parts.size() - 2];
    const auto rows = Named(document, "n");
    EXPECT_EQ(rows[2].page, tail.page);
    // The row's field has no offset in its band, so the band starts right where the memo's text
    // ends, without the 2 mm kept below it in the design.
    EXPECT_NEAR(rows[2].top, tail.top + tail.height, 1e-6);
}

TEST_F(Pagination, WrappedMemoLinesStayWithinTheWidth) {
    rpt.Detail().SetHeight(5);
    auto& memo = rpt.Detail().Add<report::Memo>("memo");
    memo.SetLines("one two three four five six seven eight nine ten eleven twelve");
    memo.SetBounds(0, 0, 25, 4);
    data.AddRow({1, "x"});
    const auto document = rpt.Generate();
    const auto parts = Named(document, "memo");
    ASSERT_EQ(parts.size(), 1u);
    const auto lines = QString::fromStdString(parts[0].text).split('\n');
    EXPECT_GT(lines.size(), 2);
    // Wrapping replaces a space with a line break, so joining with spaces must restore the
    // original text, with no word lost or split.
    EXPECT_EQ(lines.join(' ').toStdString(), memo.Lines());
    const QFontMetricsF metrics(memo.QtFont());
    for (const auto& line : lines) {
        // The advance is in pixels; times 25.4 and divided by the font's dpi it becomes
        // millimetres. Half a millimetre is allowed for rounding.
        EXPECT_LE(metrics.horizontalAdvance(line) * 25.4 / metrics.fontDpi(), 25.0 + 0.5)
            << line.toStdString();
    }
}

TEST_F(Pagination, MemoThatDoesNotStretchKeepsItsSize) {
    rpt.Detail().SetHeight(10);
    auto& memo = rpt.Detail().Add<report::Memo>("memo");
    memo.SetLines("a\nb\nc\nd\ne\nf\ng\nh");
    // The eight lines need more than the 8 mm box, so without this the memo would grow.
    memo.SetStretch(false);
    memo.SetBounds(0, 0, 25, 8);
    data.AddRow({1, "x"});
    const auto document = rpt.Generate();
    const auto parts = Named(document, "memo");
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_DOUBLE_EQ(parts[0].height, 8.0);
    const auto shown = QString::fromStdString(parts[0].text).split('\n').size();
    // The cast drops the fraction, so a line that fits only in part is left out: a line height of
    // 3.5 mm would give 8 / 3.5 = 2.28, two lines.
    EXPECT_EQ(shown, static_cast<int>(8.0 / report::LineHeightMm(memo.QtFont())));
    EXPECT_EQ(document.Pages.size(), 1u);
}

} // namespace
