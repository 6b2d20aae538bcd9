#pragma once
// Oracle's "||" treats NULL as an empty text; the engine's gives NULL. A chain a || b || c is
// turned into one call (target::Concat). The engine binds "||" tighter than any other binary
// operator, so its operands are exactly the primaries on either side (name, literal, bind, call,
// parenthesised expression, CASE ... END), which is what this pass takes.

#include "db/sqllexer.h"
#include "db/target.h"

#include <string>
#include <vector>

namespace db {

struct OutToken {
    sql::TokenKind kind;
    std::string text;
};

// Joins the tokens into the engine text, rewriting every "||" chain on the way.
// Chains longer than one call takes are nested.
std::string RewriteConcatenation(std::vector<OutToken> tokens, Target target);

} // namespace db
