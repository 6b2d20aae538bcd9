#pragma once
// Moving an open query's current record to a row given by its position.

namespace db {
class TQuery;
}

namespace lookup {

// Makes row `row` (0-based) the current record; does nothing on a closed or empty query or for a
// row outside it.
void MoveToRow(db::TQuery& query, int row);

// Runs `action` on `query` and puts the current record back where it was, also when it fails.
template <class F> void KeepingRow(db::TQuery& query, F&& action);

} // namespace lookup

#include "db/query.h"

namespace lookup {

template <class F> void KeepingRow(db::TQuery& query, F&& action) {
    struct Restore {
        db::TQuery& query;
        int row;
        ~Restore() { MoveToRow(query, row); }
    } restore{query, query.RecNo() - 1};
    action();
}

} // namespace lookup
