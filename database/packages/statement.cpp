/*
 * Wraps the connection's own prepared statement and turns database errors from preparing, binding
 * and stepping into rtl::Exception, by way of one helper that these calls share.
 */
#include "statement.h"

#include "db/dberror.h"
#include "rtl/exceptions.h"

#include <utility>

namespace qordadb::packages {
namespace {

// Runs `step`, giving a failure the engine's message without the statement's text.
template <typename Step> auto EngineMessageOnly(Step&& step) {
    // Other exception types pass through unchanged.
    try {
        return std::forward<Step>(step)();
    } catch (const db::EDatabaseError& e) {
        throw rtl::Exception(e.EngineMessage());
    }
}

} // namespace

Statement::Statement(std::unique_ptr<db::Statement> statement) : statement_(std::move(statement)) {}

Statement::Statement(db::Connection& connection, std::string_view sql)
    : statement_(EngineMessageOnly([&] { return connection.Prepare(sql); })) {}

// A null result becomes nullopt, so a Statement returned from here holds a prepared statement.
std::optional<Statement> Statement::TryPrepare(db::Connection& connection, std::string_view sql) {
    auto statement = connection.TryPrepare(sql);
    if (!statement)
        return std::nullopt;
    return Statement(std::move(statement));
}

void Statement::Bind(int index, const rtl::Variant& value) {
    EngineMessageOnly([&] { statement_->Bind(index, value); });
}

bool Statement::Step() {
    return EngineMessageOnly([&] { return statement_->Step(); });
}

void Statement::Execute() {
    // Rows that come back are dropped; an INSERT or UPDATE without a result is done at the first
    // step.
    while (Step()) {
    }
}

rtl::Variant Statement::Column(int index) const {
    return statement_->Value(index);
}

} // namespace qordadb::packages
