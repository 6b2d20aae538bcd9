#pragma once
// A transaction on a connected TDatabase, rolled back unless committed: work that must land whole
// or not at all (a selection of invoices, the rows of a batch) runs inside one, and a failure
// half-way leaves the database as it was. On the embedded file the transaction takes the write
// lock at once (BEGIN IMMEDIATE), so two writers queue on the busy timeout instead of one of
// them failing later when it tries to write. Transactions do not nest: one inside another is
// refused.

namespace db {

class TDatabase;

class Transaction {
public:
    // Begins on `database`, which must be connected; raises EDatabaseError when the engine refuses.
    explicit Transaction(TDatabase& database);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // Rolls back what was not committed; a failure to roll back is swallowed, since the failure
    // that led here is the one to report.
    ~Transaction();

    void Commit();

private:
    TDatabase& database_;
    bool open_ = false;
};

} // namespace db
