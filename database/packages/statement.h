#pragma once
// A prepared statement on the connection a package object runs on: bind, step, read, finalise.
// Package objects read and write their own tables through it; a failure raises rtl::Exception
// with the engine's message.

#include "rtl/variant.h"

#include <memory>
#include <optional>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace qordadb::packages {

class Statement {
public:
    Statement(sqlite3* connection, std::string_view sql);

    // False when the statement could not be prepared (for example, its table does not exist);
    // only for callers that treat a missing table as "nothing to do".
    static std::optional<Statement> TryPrepare(sqlite3* connection, std::string_view sql);

    void Bind(int index, const rtl::Variant& value); // index from 1
    bool Step();                                     // true while a row is available
    void Execute();                                  // steps until done
    rtl::Variant Column(int index) const;            // index from 0; REAL, INTEGER, TEXT, Null

private:
    Statement(sqlite3* connection, sqlite3_stmt* statement);
    [[noreturn]] void Fail() const;

    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    sqlite3* connection_;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

} // namespace qordadb::packages
