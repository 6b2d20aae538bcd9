#pragma once
// The data pipeline over a query: the report reads the query's rows where they stand. The query
// must be open; First() returns to its first row.

#include "report/datasource.h"

namespace db {
class TQuery;
}

namespace report {

class QueryDataSource : public DataSource {
public:
    explicit QueryDataSource(db::TQuery& query) : query_(query) {}

    void First() override;
    void Next() override;
    bool Eof() const override;
    int FieldCount() const override;
    std::string FieldName(int index) const override;
    rtl::Variant Value(int index) const override;

private:
    db::TQuery& query_;
};

} // namespace report
