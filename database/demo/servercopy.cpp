#include "servercopy.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "rtl/exceptions.h"

#include <cctype>
#include <string>
#include <vector>

namespace qordadb {
namespace {

bool DeclaredDate(std::string declared) {
    for (auto& c : declared)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return declared.find("DATE") != std::string::npos || declared.find("TIME") != std::string::npos;
}

// The value of a source column as the target loads it: a day count in a date column is a date.
db::Cell CellOf(const db::Statement& row, int column, bool isDate) {
    switch (row.Kind(column)) {
    case db::ColumnKind::Null:
        return {};
    case db::ColumnKind::Integer: {
        const std::int64_t value = row.Value(column).AsInteger();
        if (isDate)
            return rtl::TDateTime(static_cast<double>(value));
        return value;
    }
    case db::ColumnKind::Float: {
        const double value = row.Value(column).AsFloat();
        if (isDate)
            return rtl::TDateTime(value);
        return value;
    }
    case db::ColumnKind::Bytes: {
        const std::string bytes = row.Value(column).AsString();
        return db::Bytes(bytes.begin(), bytes.end());
    }
    case db::ColumnKind::Text:
        break;
    }
    return row.Value(column).AsString();
}

void CopyTable(db::Connection& source, db::Connection& target, const std::string& name) {
    const auto rows = source.Prepare("SELECT * FROM \"" + name + "\"");
    const int columns = rows->ColumnCount();
    std::vector<bool> dates;
    std::vector<std::string> names;
    for (int c = 0; c < columns; ++c) {
        dates.push_back(DeclaredDate(rows->DeclaredType(c)));
        names.push_back(rows->ColumnName(c));
    }
    // The scripts' fixed rows are in the source too: the source's rows replace them.
    target.Execute("DELETE FROM " + name);
    const auto loader = target.Load(name, names);
    std::vector<db::Cell> row(static_cast<std::size_t>(columns));
    while (rows->Step()) {
        for (int c = 0; c < columns; ++c)
            row[static_cast<std::size_t>(c)] = CellOf(*rows, c, dates[static_cast<std::size_t>(c)]);
        loader->Add(row);
    }
    loader->Finish();
}

// The copied rows carry their own keys: each identity continues after the highest, as the
// embedded engine numbers the next row.
constexpr const char* kContinueIdentities = R"sql(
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
END $$)sql";

} // namespace

void CopyRowsToServer(db::Connection& source, db::Connection& target) {
    // The per-session tables start empty: their rows belong to sessions, not to the data set.
    std::unique_ptr<db::Statement> tables;
    try {
        tables = source.Prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                "LIKE '%.%' AND name NOT IN ('QORDA.CLAUSULA_IN', "
                                "'QORDA.QORDA_SESSION') ORDER BY rowid");
    } catch (const db::EDatabaseError& e) {
        throw rtl::Exception("demo copy: " + e.EngineMessage());
    }
    std::vector<std::string> names;
    while (tables->Step())
        names.push_back(tables->Value(0).AsString());
    for (const std::string& name : names) {
        try {
            CopyTable(source, target, name);
        } catch (const db::EDatabaseError& e) {
            throw rtl::Exception("demo copy of " + name + ": " + e.EngineMessage());
        }
    }
    try {
        target.Execute(kContinueIdentities);
    } catch (const db::EDatabaseError& e) {
        throw rtl::Exception("demo copy: " + e.EngineMessage());
    }
}

} // namespace qordadb
