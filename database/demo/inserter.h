#pragma once
// Bulk insertion into one table through the connection's bulk loader (one prepared statement
// reused for every row).

#include "db/connection.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace qordadb::demo {

using Bytes = db::Bytes;
// One column value: Null, integer, real, text, bytes or a date.
using Value = db::Cell;

class Inserter {
public:
    Inserter(db::Connection& connection, const std::string& table,
             std::vector<std::string> columns);

    // One row, values in the order of the columns. Raises rtl::Exception naming the table.
    void Row(std::initializer_list<Value> values);

private:
    [[noreturn]] void Fail(const std::string& message) const;

    db::Connection& connection_;
    std::string table_;
    std::size_t columnCount_;
    std::unique_ptr<db::BulkLoader> loader_;
};

// Runs SQL that returns no rows (several statements allowed).
void Exec(db::Connection& connection, const std::string& sql);

} // namespace qordadb::demo
