#pragma once
// Bulk insertion into one table through a prepared statement that is reused for every row.

#include "rtl/datetime.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qordadb::demo {

using Bytes = std::vector<unsigned char>;

// One column value: Null, integer, real, text or bytes. Dates go in as their day count.
struct Value {
    std::variant<std::monostate, std::int64_t, double, std::string, Bytes> data;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : data(std::int64_t{v}) {}
    Value(std::int64_t v) : data(v) {}
    Value(double v) : data(v) {}
    Value(const char* v) : data(std::string(v)) {}
    Value(std::string v) : data(std::move(v)) {}
    Value(rtl::TDateTime v) : data(v.value) {}
    Value(Bytes v) : data(std::move(v)) {}
};

class Inserter {
public:
    Inserter(sqlite3* connection, const std::string& table, std::vector<std::string> columns);

    // One row, values in the order of the columns. Raises rtl::Exception naming the table.
    void Row(std::initializer_list<Value> values);

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    [[noreturn]] void Fail() const;

    sqlite3* connection_;
    std::string table_;
    std::size_t columnCount_;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

// Runs SQL that returns no rows (several statements allowed).
void Exec(sqlite3* connection, const std::string& sql);

// " (No space left on device)": what the system said when the last failure was SQLite's file
// access, which its own text ("database or disk is full") leaves out; "" otherwise.
std::string SystemReason(sqlite3* connection);

} // namespace qordadb::demo
