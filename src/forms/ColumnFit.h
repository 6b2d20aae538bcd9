#pragma once
// Column widths from content: each column as wide as its caption and the widest text of the first
// rows, and the widest column (the description, as a rule) takes what is left of the window, or
// gives up what the others need, so that every column shows whole within the window.

#include <vector>

class QTableView;

namespace forms {

// Rows read to size the columns: enough to see typical values, few enough to stay instant.
inline constexpr int kColumnFitRows = 50;

// Sizes the visible columns of `view` whose entry in `automatic` is true (a missing entry counts
// as true); the other columns keep their widths and count as taken space.
void FitColumnsToContent(QTableView& view, const std::vector<bool>& automatic);

} // namespace forms
