#pragma once
// A private in-memory database with the dialect and the schema, registered for TQuery under a
// name of its own, and helpers to run statements on it.

#include "database/schema.h"
#include "db/database.h"
#include "db/dialect.h"
#include "db/query.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace testing_db {

class SchemaDatabase {
public:
    explicit SchemaDatabase(const std::string& name)
        : connection_(db::OpenConnection(":memory:", true)), database_(name) {
        qordadb::CreateSchema(connection_.get());
        database_.SetHandle(connection_.get());
    }
    ~SchemaDatabase() { database_.Close(); }

    sqlite3* Handle() const { return connection_.get(); }
    const std::string& Name() const { return database_.DatabaseName(); }

    // Runs a statement of the dialect; binds the values to :1, :2, ... in order.
    void Exec(const std::string& sql, const std::vector<rtl::Variant>& values = {}) {
        db::TQuery query(Name());
        query.SQL().SetText(sql);
        Bind(query, values);
        query.ExecSQL();
    }

    // The first column of the first row.
    rtl::Variant Value(const std::string& sql, const std::vector<rtl::Variant>& values = {}) {
        db::TQuery query(Name());
        query.SQL().SetText(sql);
        Bind(query, values);
        query.Open();
        return query.Eof() ? rtl::Variant() : query.Fields(0).AsVariant();
    }

private:
    static void Bind(db::TQuery& query, const std::vector<rtl::Variant>& values) {
        for (std::size_t i = 0; i < values.size(); ++i)
            query.ParamByName(std::to_string(i + 1)).SetValue(values[i]);
    }

    db::ConnectionPtr connection_;
    db::TDatabase database_;
};

} // namespace testing_db
