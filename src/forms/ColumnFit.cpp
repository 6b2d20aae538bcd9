#include "forms/ColumnFit.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace forms {

namespace {

// Room for the cell's margins and the header's sort indicator.
int Padding(const QTableView& view) {
    return 2 * view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) +
           2 * view.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &view) + 8;
}

int NaturalWidth(const QTableView& view, int column, int padding) {
    const QAbstractItemModel& model = *view.model();
    const QFontMetrics header(view.horizontalHeader()->font());
    int width = header.horizontalAdvance(
        model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    const QFontMetrics cells(view.font());
    const int rows = std::min(model.rowCount(), kColumnFitRows);
    for (int row = 0; row < rows; ++row) {
        width =
            std::max(width, cells.horizontalAdvance(
                                model.data(model.index(row, column), Qt::DisplayRole).toString()));
    }
    return width + padding;
}

// The width the columns may share: the viewport, less a vertical scroll bar the rows will need.
int AvailableWidth(const QTableView& view) {
    int width = view.viewport()->width();
    if (!view.isVisible()) {
        // Not laid out yet: the frame and the row header are all that stands beside the cells.
        width = view.width() - 2 * view.frameWidth() -
                (view.verticalHeader()->isHidden() ? 0 : view.verticalHeader()->width());
    }
    const int rowHeight = std::max(1, view.verticalHeader()->defaultSectionSize());
    if (view.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
        !view.verticalScrollBar()->isVisible() &&
        view.model()->rowCount() * rowHeight > view.viewport()->height()) {
        width -= view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    }
    return width;
}

} // namespace

void FitColumnsToContent(QTableView& view, const std::vector<bool>& automatic) {
    if (view.model() == nullptr) {
        return;
    }
    // A model that reads its rows as the view scrolls may not have read the first ones yet.
    QAbstractItemModel& model = *view.model();
    for (int fetches = 0;
         model.rowCount() < kColumnFitRows && model.canFetchMore({}) && fetches < kColumnFitRows;
         ++fetches) {
        model.fetchMore({});
    }
    const int padding = Padding(view);
    const int count = view.model()->columnCount();
    std::vector<int> widths(static_cast<std::size_t>(count), 0);
    int taken = 0;
    int widest = -1;
    for (int c = 0; c < count; ++c) {
        if (view.isColumnHidden(c)) {
            continue;
        }
        const bool fit =
            c >= static_cast<int>(automatic.size()) || automatic[static_cast<std::size_t>(c)];
        if (!fit) {
            taken += view.columnWidth(c);
            continue;
        }
        auto& width = widths[static_cast<std::size_t>(c)];
        width = NaturalWidth(view, c, padding);
        taken += width;
        if (widest < 0 || width > widths[static_cast<std::size_t>(widest)]) {
            widest = c;
        }
    }
    if (widest < 0) {
        return;
    }
    // The widest column takes the rest of the window, or gives up the excess, but never shrinks
    // below its caption.
    auto& last = widths[static_cast<std::size_t>(widest)];
    const QFontMetrics header(view.horizontalHeader()->font());
    const int caption =
        header.horizontalAdvance(
            view.model()->headerData(widest, Qt::Horizontal, Qt::DisplayRole).toString()) +
        padding;
    last = std::max(caption, last + AvailableWidth(view) - taken);
    for (int c = 0; c < count; ++c) {
        if (widths[static_cast<std::size_t>(c)] > 0) {
            view.setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
        }
    }
}

} // namespace forms
