#include "servercopy.h"

#include "database/schema.h"
#include "rtl/datetime.h"
#include "rtl/exceptions.h"

#include <sqlite3.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace qordadb {
namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement Prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        throw rtl::Exception(std::string("demo copy: ") + sqlite3_errmsg(db));
    return Statement(raw, sqlite3_finalize);
}

std::string ServerMessage(PGconn* connection) {
    std::string message = PQerrorMessage(connection);
    while (!message.empty() && message.back() == '\n')
        message.pop_back();
    return message;
}

// COPY's text format: backslash, tab, newline and carriage return escaped; \N is NULL.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

std::string DateText(double days) {
    const rtl::TDateTime value(days);
    const auto d = rtl::DecodeDate(value);
    const auto t = rtl::DecodeTime(value);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day,
                  t.hour, t.minute, t.second);
    return buffer;
}

std::string NumberText(double value) {
    char buffer[40];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void AppendValue(std::string& out, sqlite3_stmt* row, int column, bool isDate) {
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_NULL:
        out += "\\N";
        return;
    case SQLITE_INTEGER:
        if (isDate)
            out += DateText(static_cast<double>(sqlite3_column_int64(row, column)));
        else
            out += std::to_string(sqlite3_column_int64(row, column));
        return;
    case SQLITE_FLOAT: {
        const double value = sqlite3_column_double(row, column);
        out += isDate ? DateText(value) : NumberText(value);
        return;
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(row, column));
        const int size = sqlite3_column_bytes(row, column);
        static constexpr char hex[] = "0123456789abcdef";
        out += "\\\\x";
        for (int i = 0; i < size; ++i) {
            out += hex[bytes[i] >> 4];
            out += hex[bytes[i] & 15];
        }
        return;
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        AppendEscaped(out, std::string_view(
                               text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))));
    }
    }
}

bool DeclaredDate(const char* declared) {
    if (declared == nullptr)
        return false;
    std::string upper(declared);
    for (auto& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find("DATE") != std::string::npos || upper.find("TIME") != std::string::npos;
}

void CopyTable(sqlite3* source, PGconn* target, const std::string& name) {
    auto rows = Prepare(source, "SELECT * FROM \"" + name + "\"");
    const int columns = sqlite3_column_count(rows.get());
    std::vector<bool> dates;
    std::string columnList;
    for (int c = 0; c < columns; ++c) {
        dates.push_back(DeclaredDate(sqlite3_column_decltype(rows.get(), c)));
        columnList += (c ? ", " : "") + std::string(sqlite3_column_name(rows.get(), c));
    }
    // The scripts' fixed rows are in the source too: the source's rows replace them.
    PGresult* emptied = PQexec(target, ("DELETE FROM " + name).c_str());
    const bool emptiedOk = PQresultStatus(emptied) == PGRES_COMMAND_OK;
    PQclear(emptied);
    if (!emptiedOk)
        throw rtl::Exception("demo copy of " + name + ": " + ServerMessage(target));
    const std::string copy = "COPY " + name + " (" + columnList + ") FROM STDIN";
    PGresult* started = PQexec(target, copy.c_str());
    const bool ready = PQresultStatus(started) == PGRES_COPY_IN;
    PQclear(started);
    if (!ready)
        throw rtl::Exception("demo copy of " + name + ": " + ServerMessage(target));
    std::string line;
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
        line.clear();
        for (int c = 0; c < columns; ++c) {
            if (c)
                line += '\t';
            AppendValue(line, rows.get(), c, dates[static_cast<std::size_t>(c)]);
        }
        line += '\n';
        if (PQputCopyData(target, line.data(), static_cast<int>(line.size())) != 1)
            break;
    }
    PQputCopyEnd(target, nullptr);
    PGresult* done = PQgetResult(target);
    const bool ok = PQresultStatus(done) == PGRES_COMMAND_OK;
    PQclear(done);
    while (PGresult* more = PQgetResult(target))
        PQclear(more);
    if (!ok)
        throw rtl::Exception("demo copy of " + name + ": " + ServerMessage(target));
}

} // namespace

void CopyRowsToServer(sqlite3* source, PGconn* target) {
    // The per-session tables start empty: their rows belong to sessions, not to the data set.
    auto tables = Prepare(source, "SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                  "LIKE '%.%' AND name NOT IN ('QORDA.CLAUSULA_IN', "
                                  "'QORDA.QORDA_SESSION') ORDER BY rowid");
    while (sqlite3_step(tables.get()) == SQLITE_ROW)
        CopyTable(source, target,
                  reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0)));
    // The copied rows carry their own keys: each identity continues after the highest, as the
    // embedded engine numbers the next row.
    PGresult* numbered = PQexec(target, R"sql(
DO $$
DECLARE c record;
BEGIN
    FOR c IN SELECT table_schema, table_name, column_name FROM information_schema.columns
              WHERE is_identity = 'YES' AND table_schema LIKE 'qorda%' LOOP
        EXECUTE format('SELECT setval(pg_get_serial_sequence(%L, %L), '
                       'COALESCE(MAX(%I), 0) + 1, false) FROM %I.%I',
                       c.table_schema || '.' || c.table_name, c.column_name, c.column_name,
                       c.table_schema, c.table_name);
    END LOOP;
END $$)sql");
    const bool numberedOk = PQresultStatus(numbered) == PGRES_COMMAND_OK;
    PQclear(numbered);
    if (!numberedOk)
        throw rtl::Exception("demo copy: " + ServerMessage(target));
}

} // namespace qordadb
