// The query path of the connection on the file: TQuery's rewritten statements run through the
// connection's statement cache, with the dialect (and every package object registered since)
// installed first, and the rows read with the field types their declared column types give.

#include "db/connectionstate.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/oracleformat.h"
#include "db/sqliteengine.h"
#include "db/sqlvalue.h"
#include "db/statementrunner.h"
#include "rtl/exceptions.h"
#include "rtl/strutils.h"

#include <string_view>

namespace db {
namespace {

// Whether the declared type holds the upper-case ASCII `part`, without regard to case.
bool Contains(std::string_view upperText, std::string_view part) {
    // The search itself is exact; case is ignored only because DeclaredType passes text it has
    // already upper-cased.
    return upperText.find(part) != std::string_view::npos;
}

// The field type a declared column type gives ("NUMBER(10)", "DATE", "VARCHAR2(60)", ...).
TFieldType DeclaredType(const char* declared) {
    // Expressions have no declared type; ReadColumn then settles the type from the values.
    if (declared == nullptr)
        return TFieldType::Unknown;
    // Only the first 64 characters are looked at, which spares an allocation for each column.
    char buffer[64];
    std::size_t n = 0;
    for (; declared[n] != '\0' && n < sizeof buffer; ++n) {
        const char c = declared[n];
        buffer[n] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    const std::string_view d(buffer, n);
    // The first match wins. NUMBER(10) holds none of the date, INT, text or blob parts, so it gets
    // as far as NUM and becomes Float, although its values may be whole.
    if (Contains(d, "DATE") || Contains(d, "TIME"))
        return TFieldType::DateTime;
    if (Contains(d, "INT"))
        return TFieldType::Integer;
    if (Contains(d, "CHAR") || Contains(d, "CLOB") || Contains(d, "TEXT"))
        return TFieldType::String;
    if (Contains(d, "BLOB") || Contains(d, "RAW") || Contains(d, "BINARY"))
        return TFieldType::Blob;
    if (Contains(d, "REAL") || Contains(d, "FLOA") || Contains(d, "DOUB") || Contains(d, "NUM") ||
        Contains(d, "DEC"))
        return TFieldType::Float;
    return TFieldType::Unknown;
}

rtl::Variant DateFromText(std::string text) {
    // The models are tried in this order and the first that converts wins; a conversion error just
    // moves on to the next.
    for (const char* model :
         {"YYYY-MM-DD HH24:MI:SS", "YYYY-MM-DD", "DD/MM/YYYY HH24:MI:SS", "DD/MM/YYYY"}) {
        try {
            return rtl::Variant(OracleToDate(text, model));
        } catch (const rtl::EConvertError&) {
        }
    }
    // Text that fits no model is returned as it is, so a DateTime column can hold a text value.
    return rtl::Variant(std::move(text));
}

// Reads one column of the current engine row; a column of unknown type takes the type of its
// first value (a float in an integer column widens it).
rtl::Variant ReadColumn(sqlite3_stmt* s, int i, TFieldType& type) {
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: {
        const auto v = static_cast<std::int64_t>(sqlite3_column_int64(s, i));
        // A date at midnight may be stored as a whole number; 45000 is read as day 45000.0.
        if (type == TFieldType::DateTime)
            return rtl::Variant(rtl::TDateTime(static_cast<double>(v)));
        if (type == TFieldType::Unknown)
            type = TFieldType::Integer;
        return rtl::Variant(v);
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(s, i);
        // A date computed by an expression has no declared type, and its float carries this
        // subtype instead. It has to be tested before the Unknown case below turns the column into
        // Float.
        if (type == TFieldType::Unknown &&
            sqlite3_value_subtype(sqlite3_column_value(s, i)) == detail::kDateSubtype)
            type = TFieldType::DateTime;
        if (type == TFieldType::DateTime)
            return rtl::Variant(rtl::TDateTime(v));
        // With 1 in the first row and 2.5 in the second, an undeclared column goes from Integer to
        // Float here; the value already read stays an integer Variant.
        if (type == TFieldType::Unknown || type == TFieldType::Integer)
            type = TFieldType::Float;
        return rtl::Variant(v);
    }
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        std::string text(p, static_cast<std::size_t>(sqlite3_column_bytes(s, i)));
        if (type == TFieldType::DateTime)
            return DateFromText(std::move(text));
        if (type == TFieldType::Unknown)
            type = TFieldType::String;
        return rtl::Variant(std::move(text));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s, i));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(s, i));
        if (type == TFieldType::Unknown)
            type = TFieldType::Blob;
        return rtl::Variant(p ? std::string(p, size) : std::string());
    }
    default:
        // NULL leaves the type as it is, so an undeclared column holding only NULLs ends as
        // Unknown.
        return {};
    }
}

// Reads the whole result into memory. Values lie row after row: with 3 columns, row 2, column 1
// (both from 0) is values[7]. The types start from the declarations and may change while rows are
// read, so they are final only after the last row.
void Materialise(sqlite3* connection, sqlite3_stmt* statement, const std::string& text,
                 detail::ResultRows& into) {
    const int columns = sqlite3_column_count(statement);
    into.types.resize(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i)
        into.types[static_cast<std::size_t>(i)] =
            DeclaredType(sqlite3_column_decltype(statement, i));
    into.values.clear();
    into.rows = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i)
            into.values.push_back(
                ReadColumn(statement, i, into.types[static_cast<std::size_t>(i)]));
        ++into.rows;
    }
    // Rows read before the failure are dropped, so the caller never sees part of a result as if it
    // were whole.
    if (rc != SQLITE_DONE) {
        into.values.clear();
        into.rows = 0;
        detail::RaiseEngineError(connection, text);
    }
    into.names.clear();
    into.names.reserve(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        const char* name = sqlite3_column_name(statement, i);
        into.names.emplace_back(name ? name : "");
    }
}

} // namespace

void SqliteConnection::Select(const std::string& sql, const std::vector<rtl::Variant>& values,
                              const std::string& text, detail::ResultRows& into) {
    auto& state = detail::State(handle_);
    // Has to come before the statement is prepared, since the engine resolves function names at
    // that point.
    detail::InstallDialect(handle_, state);
    const detail::StatementLease lease(handle_, state, sql, text);
    // A statement without columns, such as an INSERT, is refused here before it has run a step, so
    // it changes nothing.
    if (sqlite3_column_count(lease.get()) == 0)
        throw EDatabaseError("Statement does not return a result set", text);
    detail::BindValues(handle_, lease.get(), values, text);
    Materialise(handle_, lease.get(), text, into);
}

// Carries out a rewritten statement that returns no rows to the caller. `values` must follow the
// order of rewritten.params, and `text` is the statement named in errors.
long long SqliteConnection::Run(const Rewritten& rewritten, const std::vector<rtl::Variant>& values,
                                const std::string& text) {
    InstallDialect(handle_);
    switch (rewritten.kind) {
    case Rewritten::Kind::Statement: {
        const detail::StatementLease lease(handle_, rewritten.statements.front(), text);
        detail::BindValues(handle_, lease.get(), values, text);
        return detail::RunToEnd(handle_, lease.get(), text);
    }
    case Rewritten::Kind::Block:
        return detail::RunBlock(handle_, rewritten, values, text);
    case Rewritten::Kind::SetRole: {
        // The index counts from 0, so 0 is the bind written ?1; -1 means the password was literal
        // or absent.
        const bool bound = rewritten.passwordParam >= 0;
        const std::string password =
            bound ? values[static_cast<std::size_t>(rewritten.passwordParam)].AsString()
                  : rewritten.password;
        // A role change is only a password check here and never reaches the engine as SQL, hence
        // the count of 0.
        CheckRolePassword(handle_, rewritten.role, rewritten.hasPassword, password, text);
        return 0;
    }
    }
    return 0;
}

std::unique_ptr<SqliteConnection> OpenSqlite(const std::string& path, bool create) {
    ConnectionPtr opened = OpenConnection(path, create);
    // The connection closes the handle from here on, releasing what ConnectionCloser would.
    return std::make_unique<SqliteConnection>(opened.release(), SqliteConnection::Hold::Owned);
}

std::unique_ptr<SqliteConnection> BindSqlite(sqlite3* handle) {
    InstallDialect(handle);
    // Bound makes the connection clear the cached statements at its end while the host's handle
    // stays open.
    return std::make_unique<SqliteConnection>(handle, SqliteConnection::Hold::Bound);
}

} // namespace db
