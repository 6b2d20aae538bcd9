#pragma once
// The Oracle dialect rewriter: turns a statement written for the Oracle server into what the
// embedded engine or the PostgreSQL server runs (see target.h for what differs between them). Works
// on tokens, so strings, quoted identifiers and comments are never changed. What it does:
//  - SCHEMA.NAME over the seven schemas becomes the quoted identifier "SCHEMA.NAME";
//  - a registered package object (SCHEMA.PKG.FN, SCHEMA.FN) becomes a call of its engine function,
//    with "()" added when it is named without arguments; TABLE(fn(args)) becomes fn(args);
//  - SYSDATE and USER become function calls, MINUS becomes EXCEPT, DELETE gets its FROM;
//  - "/" never truncates integers; "||" treats NULL as an empty text;
//  - each distinct bind name (matched without case) becomes ?N, N its place in `params`;
//  - BEGIN ... END; blocks become one engine statement per step (procedure call or DML);
//  - SET ROLE r IDENTIFIED BY p is parsed for the role check (never run by the engine).

#include "db/target.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db {

struct Rewritten {
    enum class Kind { Statement, Block, SetRole };
    Kind kind = Kind::Statement;
    std::vector<std::string> statements; // one for a statement, one per step for a block
    std::vector<std::string> params;     // distinct bind names; ?N binds params[N-1]
    // SET ROLE
    std::string role;
    bool hasPassword = false;
    std::string password; // the literal password, when not given as a bind
    int passwordParam = -1;
};

bool IsSchemaName(std::string_view name); // one of the seven schemas, any case

// Raises EDatabaseError for what the dialect cannot run (an unknown procedure in a block, a
// block without END, ...).
Rewritten Rewrite(std::string_view oracleSql, Target target = Target::SQLite);

// The rewrite of a statement text, kept in a process-wide LRU map so that running a statement
// again costs no rewrite. Statements holding a secret (SET ROLE) are never kept.
std::shared_ptr<const Rewritten> CachedRewrite(std::string_view oracleSql,
                                               Target target = Target::SQLite);

} // namespace db
