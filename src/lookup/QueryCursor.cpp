/*
 * Steps a query's cursor to a 0-based row, starting from the current record or from the first,
 * whichever is nearer.
 */
#include "lookup/QueryCursor.h"

#include "db/query.h"

namespace lookup {

void MoveToRow(db::TQuery& query, int row) {
    if (!query.Active() || row < 0 || row >= query.RecordCount()) {
        return;
    }
    int current = query.RecNo() - 1;
    // From row 10 to row 3, 3 < 7, so rewinding and three steps forward replace seven back.
    if (row < current - row) {
        query.First();
        current = 0;
    }
    for (; current < row; ++current) {
        query.Next();
    }
    for (; current > row; --current) {
        query.Prior();
    }
}

} // namespace lookup
