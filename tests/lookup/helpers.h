#pragma once
// Small helpers of the dialog tests.

#include "db/query.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <string>
#include <vector>

namespace lookuptest {

// The first column of every row of an open query, in order (the current record is left at the
// end).
inline std::vector<std::string> Codes(db::TQuery& query) {
    std::vector<std::string> codes;
    if (!query.Active()) {
        return codes;
    }
    for (query.First(); !query.Eof(); query.Next()) {
        codes.push_back(query.Fields(0).AsString());
    }
    return codes;
}

// Clicks the title of a grid column.
inline void ClickTitle(QTableView& grid, int column) {
    QHeaderView* header = grid.horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace lookuptest
