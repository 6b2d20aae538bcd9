#pragma once
// A statement a package object runs on the connection it was called on: bind, step, read. A
// failure raises rtl::Exception with the engine's message alone, which is what the calling
// statement then reports.

#include "db/connection.h"
#include "rtl/variant.h"

#include <memory>
#include <optional>
#include <string_view>

namespace qordadb::packages {

class Statement {
public:
    Statement(db::Connection& connection, std::string_view sql);

    // None when the statement could not be prepared (for example, its table does not exist);
    // only for callers that treat a missing table as "nothing to do".
    static std::optional<Statement> TryPrepare(db::Connection& connection, std::string_view sql);

    void Bind(int index, const rtl::Variant& value); // index from 1
    bool Step();                                     // true while a row is available
    void Execute();                                  // steps until done
    rtl::Variant Column(int index) const;            // index from 0

private:
    explicit Statement(std::unique_ptr<db::Statement> statement);

    std::unique_ptr<db::Statement> statement_;
};

} // namespace qordadb::packages
