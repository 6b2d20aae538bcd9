/*
 * Lets a report read a query by passing each call straight on; it stores no rows, so Next moves
 * the query's own cursor, and the query has to outlive it.
 */
#include "report/querydatasource.h"

#include "db/query.h"

namespace report {

void QueryDataSource::First() {
    query_.First();
}

void QueryDataSource::Next() {
    query_.Next();
}

bool QueryDataSource::Eof() const {
    return query_.Eof();
}

int QueryDataSource::FieldCount() const {
    return query_.FieldCount();
}

std::string QueryDataSource::FieldName(int index) const {
    return query_.Fields(index).FieldName();
}

rtl::Variant QueryDataSource::Value(int index) const {
    return query_.Fields(index).AsVariant();
}

} // namespace report
