#pragma once
// What TDataGrid and its model share: the columns the grid shows and the hook that styles single
// cells. The model reads them and builds the cell a hook is asked about; the grid keeps them.

#include "rtl/variant.h"

#include <QColor>
#include <Qt>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class TQuery;
}

namespace forms {

struct TGridColumn {
    std::string fieldName{}; // the query field shown (matched without regard to case)
    std::string caption{};   // header text; the field name when empty
    int width = 0;           // pixels; 0 keeps the view's default
    bool visible = true;
    Qt::Alignment alignment = {};                   // cell alignment; {} = by field type
    Qt::Alignment titleAlignment = Qt::AlignCenter; // header alignment
    std::string displayFormat{}; // FormatFloat mask for numbers, FormatDateTime mask for dates
};

// What a cell hook can change for one cell.
struct TCellStyle {
    std::optional<QColor> background{};
    std::optional<QColor> foreground{};
    std::optional<bool> bold{};
};

// The cell a hook is asked about: its row (0-based), its grid column and the row's values
// (indexed by query field).
struct TCellInfo {
    int row = 0;
    int column = 0;
    const TGridColumn* gridColumn = nullptr;
    const std::vector<rtl::Variant>* values = nullptr;
    int fieldIndex = -1;
    db::TQuery* query = nullptr;
    // The row's value of a field, Null for an unknown name.
    rtl::Variant Value(std::string_view fieldName) const;
};

using CellStyleHook = std::function<void(const TCellInfo& cell, TCellStyle& style)>;

} // namespace forms
