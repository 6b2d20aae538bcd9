/*
 * Converts values in both directions by switching on the type a value has at run time. ResultDate
 * marks a day count with the date subtype, and ValueToVariant looks for that mark to tell a date
 * from an ordinary float. A boolean travels as the integer 1 or 0 and is read back as an integer.
 */
#include "db/sqlvalue.h"

#include <string>

namespace db::detail {

rtl::Variant ValueToVariant(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return rtl::Variant(static_cast<std::int64_t>(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        // The subtype travels with a function result but is not stored in tables, so a day count
        // read from a stored column arrives here as a plain float.
        if (sqlite3_value_subtype(value) == kDateSubtype)
            return rtl::Variant(rtl::TDateTime(sqlite3_value_double(value)));
        return rtl::Variant(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        // The text is fetched before its byte count, because fetching it may convert the value and
        // change the count.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return rtl::Variant(
            std::string(text, static_cast<std::size_t>(sqlite3_value_bytes(value))));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
        const auto size = static_cast<std::size_t>(sqlite3_value_bytes(value));
        // The engine returns a null pointer for a blob of length zero.
        return rtl::Variant(bytes ? std::string(bytes, size) : std::string());
    }
    default:
        return {};
    }
}

void ResultDate(sqlite3_context* context, double days) {
    // The value goes first, since setting a result value clears the subtype.
    sqlite3_result_double(context, days);
    sqlite3_result_subtype(context, kDateSubtype);
}

void ResultVariant(sqlite3_context* context, const rtl::Variant& value) {
    switch (value.Type()) {
    case rtl::VarType::Null:
        sqlite3_result_null(context);
        break;
    case rtl::VarType::Integer:
        sqlite3_result_int64(context, value.AsInteger());
        break;
    case rtl::VarType::Float:
        sqlite3_result_double(context, value.AsFloat());
        break;
    case rtl::VarType::DateTime:
        ResultDate(context, value.AsDateTime().value);
        break;
    case rtl::VarType::Boolean:
        sqlite3_result_int(context, value.AsBoolean() ? 1 : 0);
        break;
    case rtl::VarType::Text: {
        const std::string text = value.AsString();
        // SQLITE_TRANSIENT makes the engine copy the text, a local that is gone on return.
        sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    }
}

int BindVariant(sqlite3_stmt* statement, int index, const rtl::Variant& value) {
    switch (value.Type()) {
    case rtl::VarType::Null:
        return sqlite3_bind_null(statement, index);
    case rtl::VarType::Integer:
        return sqlite3_bind_int64(statement, index, value.AsInteger());
    case rtl::VarType::Float:
        return sqlite3_bind_double(statement, index, value.AsFloat());
    case rtl::VarType::DateTime:
        // This call cannot carry a subtype, so the date goes as a bare day count.
        return sqlite3_bind_double(statement, index, value.AsDateTime().value);
    case rtl::VarType::Boolean:
        return sqlite3_bind_int(statement, index, value.AsBoolean() ? 1 : 0);
    case rtl::VarType::Text: {
        std::string text = value.AsString();
        if (text.empty())
            return sqlite3_bind_null(statement, index);
        return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    }
    return sqlite3_bind_null(statement, index);
}

} // namespace db::detail
