/*
 * Shows an open query as a read-only table and keeps the table's current row and the query's
 * current record together. Refresh resets the model, lays out the columns and then selects the
 * query's record. A row chosen in the view reaches the query through currentChanged and
 * MoveQueryTo, while SyncFromQuery follows a query moved from code; syncing_ keeps the second path
 * from setting off the first. The column definitions live in columns_, which the model reads
 * through a pointer. The footer is a child widget in a margin below the rows, and its texts are
 * worked out from the model's values.
 */
#include "forms/DataGrid.h"

#include "forms/ColumnFit.h"
#include "forms/DataGridModel.h"
#include "forms/GridTexts.h"

#include "app/guard.h"
#include "db/query.h"
#include "rtl/format.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cctype>
#include <limits>

namespace forms {

// The footer line drawn under the rows, one cell under each column.
class TDataGridFooter : public QWidget {
public:
    explicit TDataGridFooter(TDataGrid* grid) : QWidget(grid), grid_(grid) {
        setObjectName(QStringLiteral("DataGridFooter"));
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, 0, width(), 0);
        painter.setPen(palette().color(QPalette::ButtonText));
        // Positions and widths come from the header at paint time, so a text stands under its
        // column wherever the header has it. The footer's left edge is the viewport's, which lets
        // header positions be used unchanged.
        const QHeaderView* header = grid_->horizontalHeader();
        for (int column = 0; column < grid_->ColumnCount(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const QString text = grid_->FooterText(column);
            if (text.isEmpty())
                continue;
            // Two pixels are kept free on each side: a section 80 wide gives a text cell 76 wide.
            // The top pixel belongs to the line drawn above.
            const QRect cell(header->sectionViewportPosition(column) + 2, 1,
                             header->sectionSize(column) - 4, height() - 1);
            painter.drawText(cell, Qt::AlignVCenter | Qt::AlignRight, text);
        }
    }

private:
    TDataGrid* grid_;
};

TDataGrid::TDataGrid(QWidget* parent)
    : QTableView(parent), model_(new TDataGridModel(this)), footer_(new TDataGridFooter(this)) {
    // The model keeps the address of columns_, not a copy, so later changes to the vector reach it
    // without being passed again. They still have to be announced, by Reset or ColumnsChanged.
    model_->Reset(nullptr, &columns_);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid for the next control instead of walking through the cells.
    setTabKeyNavigation(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(12);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { emit TitleClicked(section); });
    footer_->hide();
}

TDataGrid::~TDataGrid() = default;

void TDataGrid::SetQuery(db::TQuery* query) {
    query_ = query;
    Refresh();
}

void TDataGrid::Refresh() {
    // Columns built from the fields are thrown away and rebuilt, as the query may now have other
    // fields. With a closed or null query the grid is left without columns.
    if (columnsFromQuery_) {
        columns_.clear();
        if (query_ != nullptr && query_->Active())
            for (int i = 0; i < query_->FieldCount(); ++i)
                columns_.push_back(TGridColumn{.fieldName = query_->Fields(i).FieldName()});
    }
    // Read before the reset, which drops the view's current index and with it the column the user
    // was in.
    const int selected = std::max(0, SelectedIndex());
    syncing_ = true;
    model_->Reset(query_, &columns_);
    ApplyColumnLayout();
    syncing_ = false;
    // After the reset no cell is current, so this only stores the column, which SyncFromQuery then
    // uses. The column is cut to the new count: column 4 becomes 2 when three columns remain.
    if (ColumnCount() > 0)
        SetSelectedIndex(std::min(selected, ColumnCount() - 1));
    SyncFromQuery();
    footer_->update();
}

void TDataGrid::SetColumns(std::vector<TGridColumn> columns) {
    // Must be read before the move on the next line empties the argument.
    columnsFromQuery_ = columns.empty();
    columns_ = std::move(columns);
    Refresh();
}

int TDataGrid::ColumnIndex(std::string_view fieldName) const {
    for (int i = 0; i < ColumnCount(); ++i) {
        const std::string& name = columns_[static_cast<std::size_t>(i)].fieldName;
        // The lengths are compared first because std::equal reads as many characters of fieldName
        // as the name has.
        if (name.size() == fieldName.size() &&
            std::equal(name.begin(), name.end(), fieldName.begin(), [](char a, char b) {
                // toupper is undefined for negative values, which a plain char can hold for
                // accented letters; hence the cast.
                return std::toupper(static_cast<unsigned char>(a)) ==
                       std::toupper(static_cast<unsigned char>(b));
            }))
            return i;
    }
    return -1;
}

// Copies visibility and fixed widths from columns_ to the view before fitting the rest. The order
// matters: FitColumnsToContent skips hidden columns and counts the fixed ones as space already
// taken.
void TDataGrid::ApplyColumnLayout() {
    std::vector<bool> automatic;
    for (int i = 0; i < ColumnCount(); ++i) {
        const TGridColumn& column = columns_[static_cast<std::size_t>(i)];
        setColumnHidden(i, !column.visible);
        if (column.width > 0)
            setColumnWidth(i, column.width);
        automatic.push_back(column.width <= 0);
    }
    // Columns without a width of their own show their values whole, within the window.
    FitColumnsToContent(*this, automatic);
}

void TDataGrid::SetColumnVisible(int index, bool visible) {
    // An index outside the columns throws here, before anything has changed.
    columns_.at(index).visible = visible;
    // From now on the columns count as chosen by the caller; otherwise the next Refresh would
    // rebuild them from the fields and lose this setting.
    columnsFromQuery_ = false;
    setColumnHidden(index, !visible);
    footer_->update();
}

void TDataGrid::SetColumnCaption(int index, const std::string& caption) {
    columns_.at(index).caption = caption;
    columnsFromQuery_ = false;
    // The model already sees the new caption through its pointer, but the header repaints only
    // when told of the change.
    model_->ColumnsChanged();
}

void TDataGrid::SetColumnWidth(int index, int width) {
    columns_.at(index).width = width;
    columnsFromQuery_ = false;
    setColumnWidth(index, width);
}

void TDataGrid::SetTitleFont(const QFont& font) {
    model_->SetTitleFont(font);
}

// While no cell is current, as in an empty grid, the remembered column answers instead of the
// view.
int TDataGrid::SelectedIndex() const {
    if (ColumnCount() == 0)
        return -1;
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : selectedColumn_;
}

// An index out of range is ignored. Without a current row the column is only remembered; with one,
// the current cell moves along its row, which leaves the query's record alone.
void TDataGrid::SetSelectedIndex(int index) {
    if (index < 0 || index >= ColumnCount())
        return;
    selectedColumn_ = index;
    const int row = CurrentRow();
    if (row >= 0)
        setCurrentIndex(model_->index(row, index));
}

void TDataGrid::SelectNextColumn() {
    const int count = ColumnCount();
    if (count == 0)
        return;
    int next = SelectedIndex();
    // Takes at most one full turn. With three columns and column 1 hidden, column 0 leads to 2,
    // and 2 leads back to 0 through (2 + 1) % 3. If all are hidden, the turn ends on the starting
    // column.
    for (int step = 0; step < count; ++step) {
        next = (next + 1) % count;
        if (!isColumnHidden(next))
            break;
    }
    SetSelectedIndex(next);
}

int TDataGrid::RowCount() const {
    return model_->TotalRows();
}

int TDataGrid::CurrentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TDataGrid::SetCurrentRow(int row) {
    // RowCount covers rows not read yet, so a row further down is accepted and loaded below; the
    // model has no valid index for a row it has not loaded.
    if (row < 0 || row >= RowCount() || ColumnCount() == 0)
        return;
    model_->EnsureLoaded(row);
    // syncing_ is not set here, so currentChanged moves the query to this row too.
    setCurrentIndex(model_->index(row, std::max(0, selectedColumn_)));
}

void TDataGrid::SyncFromQuery() {
    if (query_ == nullptr || !query_->Active() || query_->IsEmpty() || ColumnCount() == 0)
        return;
    // RecNo counts from 1 and rows from 0: record 1 is row 0.
    const int row = query_->RecNo() - 1;
    model_->EnsureLoaded(row);
    // The query already stands on this record; the flag stops currentChanged from moving it again
    // and from emitting CurrentRowChanged.
    syncing_ = true;
    setCurrentIndex(model_->index(row, std::clamp(selectedColumn_, 0, ColumnCount() - 1)));
    syncing_ = false;
}

QString TDataGrid::CellText(int row, int column) const {
    if (row < 0 || row >= RowCount())
        return {};
    // Loading may step the query through further records, but the model returns it to its own
    // record afterwards.
    model_->EnsureLoaded(row);
    return model_->Text(row, column);
}

void TDataGrid::MoveQueryTo(int row) {
    if (query_ != nullptr)
        MoveQueryToRow(*query_, row);
}

void TDataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Remembered even while syncing, so that the column survives a reset or an empty result.
    if (current.isValid())
        selectedColumn_ = current.column();
    // Moving sideways within a row needs no query move. An invalid previous index has row -1, so
    // the first cell selected counts as a new row.
    if (syncing_ || !current.isValid() || current.row() == previous.row())
        return;
    // Runs from the view's event handling: a query that refuses to move reports through the
    // application's error handling instead of crossing the event loop.
    app::Guarded([&] { MoveQueryTo(current.row()); });
    // Emitted after the move, so that listeners find the query already at its new place.
    emit CurrentRowChanged(current.row());
}

void TDataGrid::keyPressEvent(QKeyEvent* event) {
    // Handled here and not passed to the table view, so Enter has no effect on the cells
    // themselves.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit EnterPressed();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TDataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = currentIndex();
    if (index.isValid())
        emit DoubleClicked(index.row(), index.column());
}

// Footer.

void TDataGrid::SetFooterVisible(bool visible) {
    footerVisible_ = visible;
    footer_->setVisible(visible);
    UpdateFooterGeometry();
}

void TDataGrid::SetSummaries(std::vector<TGridSummary> summaries) {
    summaries_ = std::move(summaries);
    footer_->update();
}

// Computes the text anew at each call, and the footer calls it for each visible column it paints.
// The first summary for the column whose kind is not None decides the result.
QString TDataGrid::FooterText(int column) const {
    if (column < 0 || column >= ColumnCount())
        return {};
    for (const TGridSummary& summary : summaries_) {
        if (ColumnIndex(summary.fieldName) != column || summary.kind == TFooterKind::None)
            continue;
        const int rows = RowCount();
        // Count is the number of rows in the query, Null values included, and needs no row to be
        // loaded.
        double value = rows;
        if (summary.kind != TFooterKind::Count) {
            const int fieldIndex = model_->FieldIndex(column);
            if (fieldIndex < 0)
                return {};
            // Asking for the last row brings in the batches before it too, so a large query is
            // read through the first time such a summary is shown.
            model_->EnsureLoaded(rows - 1);
            double sum = 0;
            double low = std::numeric_limits<double>::max();
            double high = std::numeric_limits<double>::lowest();
            int counted = 0;
            for (int row = 0; row < rows; ++row) {
                const rtl::Variant& v =
                    model_->RowValues(row)[static_cast<std::size_t>(fieldIndex)];
                // Nulls stay out of the figures and of the divisor: 10, Null and 20 average 30 / 2
                // = 15.
                if (v.IsNull())
                    continue;
                const double x = v.AsFloat();
                sum += x;
                low = std::min(low, x);
                high = std::max(high, x);
                ++counted;
            }
            // With no values there is no average, minimum or maximum to show, and this also keeps
            // the division below from a zero count. A sum shows 0 instead.
            if (counted == 0 && summary.kind != TFooterKind::Sum)
                return {};
            switch (summary.kind) {
            case TFooterKind::Sum:
                value = sum;
                break;
            case TFooterKind::Average:
                value = sum / counted;
                break;
            case TFooterKind::Min:
                value = low;
                break;
            case TFooterKind::Max:
                value = high;
                break;
            default:
                break;
            }
        }
        return QString::fromStdString(summary.displayFormat.empty()
                                          ? rtl::FloatToStr(value)
                                          : rtl::FormatFloat(summary.displayFormat, value));
    }
    return {};
}

void TDataGrid::SetCellStyleHook(CellStyleHook hook) {
    model_->SetCellStyleHook(std::move(hook));
    // Styles are asked of the hook whenever a cell is drawn, so a repaint is enough to apply the
    // new one.
    viewport()->update();
}

void TDataGrid::UpdateFooterGeometry() {
    const int height = footerVisible_ ? fontMetrics().height() + 6 : 0;
    QMargins margins = viewportMargins();
    // Setting the margins lays the view out again and can lead back here through resizeEvent or
    // updateGeometries; changing them only when they differ ends that circle.
    if (margins.bottom() != height) {
        margins.setBottom(height);
        setViewportMargins(margins);
    }
    if (!footerVisible_)
        return;
    const QRect area = viewport()->geometry();
    // QRect::bottom is the last row inside: a viewport at top 24 with height 200 ends at 223, so
    // the footer starts at 224.
    footer_->setGeometry(area.left(), area.bottom() + 1, area.width(), height);
    footer_->raise();
    footer_->update();
}

void TDataGrid::updateGeometries() {
    // The table view sets its margins for the headers alone in this pass, so the footer's bottom
    // margin has to be put back afterwards.
    QTableView::updateGeometries();
    if (footerVisible_)
        UpdateFooterGeometry();
}

void TDataGrid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (RowCount() > 0 || ColumnCount() == 0)
        return;
    // An empty grid says so in its first line, in the grid's own words.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const QRect line(0, 0, viewport()->width(), verticalHeader()->defaultSectionSize() + 4);
    painter.drawText(line, Qt::AlignCenter,
                     QString::fromStdString(GridText(kGridNoDataText, kGridNoDataDefault)));
}

void TDataGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // The fit depends on the width alone, so a change of height does not lay the columns out
    // again.
    if (event->size().width() != event->oldSize().width())
        ApplyColumnLayout();
    UpdateFooterGeometry();
}

} // namespace forms
