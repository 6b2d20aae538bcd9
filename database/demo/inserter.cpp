/*
 * Turns engine errors met while loading demo rows into rtl::Exception with a readable prefix. The
 * constructor opens a bulk loader for a fixed column list, Row feeds it one row at a time, and
 * both report through Fail, which adds the table's name. Exec does the same for plain SQL, without
 * a table.
 */
#include "inserter.h"

#include "db/dberror.h"
#include "rtl/exceptions.h"

namespace qordadb::demo {

Inserter::Inserter(db::Connection& connection, const std::string& table,
                   std::vector<std::string> columns)
    : connection_(connection), table_(table), columnCount_(columns.size()) {
    // Opened in the body, when table_ and connection_ are already set, because Fail reads both.
    try {
        loader_ = connection.Load(table, columns);
    } catch (const db::EDatabaseError& e) {
        Fail(e.EngineMessage());
    }
}

void Inserter::Fail(const std::string& message) const {
    // The system's reason too ("No space left on device"), which the engine's own text leaves out.
    throw rtl::Exception("demo data, table " + table_ + ": " + message +
                         connection_.SystemReason());
}

void Inserter::Row(std::initializer_list<Value> values) {
    // Only the count is checked: two values swapped within a row pass this test.
    if (values.size() != columnCount_)
        throw rtl::Exception("demo data, table " + table_ + ": wrong number of values");
    try {
        loader_->Add(std::span<const Value>(values.begin(), values.size()));
    } catch (const db::EDatabaseError& e) {
        Fail(e.EngineMessage());
    }
}

void Exec(db::Connection& connection, const std::string& sql) {
    try {
        connection.Execute(sql);
    } catch (const db::EDatabaseError& e) {
        throw rtl::Exception("demo data: " + e.EngineMessage() + connection.SystemReason());
    }
}

} // namespace qordadb::demo
