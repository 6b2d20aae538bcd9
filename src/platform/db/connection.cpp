#include "db/connection.h"

#include "db/dberror.h"

#include <algorithm>
#include <cctype>

namespace db {
namespace {

// A savepoint's name goes into the statement's text, so it must be a plain name.
const std::string& Checked(const std::string& statement, std::string_view name) {
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
    if (!plain)
        throw EDatabaseError("Invalid savepoint name", statement);
    return statement;
}

} // namespace

std::unique_ptr<Statement> Connection::TryPrepare(std::string_view sql) {
    try {
        return Prepare(sql);
    } catch (const EDatabaseError&) {
        return nullptr;
    }
}

void Connection::Savepoint(std::string_view name) {
    Execute(Checked("SAVEPOINT " + std::string(name), name));
}

void Connection::ReleaseSavepoint(std::string_view name) {
    Execute(Checked("RELEASE SAVEPOINT " + std::string(name), name));
}

void Connection::RollbackToSavepoint(std::string_view name) {
    Execute(Checked("ROLLBACK TO SAVEPOINT " + std::string(name), name));
}

void Connection::InSavepoint(std::string_view name, const std::function<void()>& work) {
    Savepoint(name);
    try {
        work();
    } catch (...) {
        // The failure that led here is the one to report.
        try {
            RollbackToSavepoint(name);
            ReleaseSavepoint(name);
        } catch (const EDatabaseError&) {
        }
        throw;
    }
    ReleaseSavepoint(name);
}

} // namespace db
