#include "statement.h"

#include "rtl/exceptions.h"

#include <sqlite3.h>

#include <string>

namespace qordadb::packages {

void Statement::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

Statement::Statement(sqlite3* connection, sqlite3_stmt* statement)
    : connection_(connection), statement_(statement) {}

Statement::Statement(sqlite3* connection, std::string_view sql) : connection_(connection) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()), &statement,
                           nullptr) != SQLITE_OK)
        Fail();
    statement_.reset(statement);
}

std::optional<Statement> Statement::TryPrepare(sqlite3* connection, std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()), &statement,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    return Statement(connection, statement);
}

void Statement::Fail() const {
    throw rtl::Exception(sqlite3_errmsg(connection_));
}

void Statement::Bind(int index, const rtl::Variant& value) {
    sqlite3_stmt* s = statement_.get();
    int rc = SQLITE_OK;
    switch (value.Type()) {
    case rtl::VarType::Null:
        rc = sqlite3_bind_null(s, index);
        break;
    case rtl::VarType::Integer:
    case rtl::VarType::Boolean:
        rc = sqlite3_bind_int64(s, index, value.AsInteger());
        break;
    case rtl::VarType::Float:
        rc = sqlite3_bind_double(s, index, value.AsFloat());
        break;
    case rtl::VarType::DateTime:
        rc = sqlite3_bind_double(s, index, value.AsDateTime().value);
        break;
    case rtl::VarType::Text: {
        const std::string text = value.AsString();
        rc = sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        Fail();
}

bool Statement::Step() {
    const int rc = sqlite3_step(statement_.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Fail();
}

void Statement::Execute() {
    while (Step()) {
    }
}

rtl::Variant Statement::Column(int index) const {
    sqlite3_stmt* s = statement_.get();
    switch (sqlite3_column_type(s, index)) {
    case SQLITE_INTEGER:
        return rtl::Variant(static_cast<std::int64_t>(sqlite3_column_int64(s, index)));
    case SQLITE_FLOAT:
        return rtl::Variant(sqlite3_column_double(s, index));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, index));
        return rtl::Variant(
            std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, index))));
    }
    default:
        return rtl::Variant();
    }
}

} // namespace qordadb::packages
