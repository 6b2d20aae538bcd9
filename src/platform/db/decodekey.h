#pragma once
// DECODE compares its expression with each search value. When every one of them is a bare literal
// (NULL or a quoted text) the server has no type to compare them as, and orafce's DECODE refuses
// the call; the embedded engine takes it. Oracle compares them as texts, NULL matching NULL.

#include "db/sqllexer.h"

#include <optional>
#include <vector>

namespace db {

// For the DECODE call whose "(" is token `open` and ")" is token `close`: the token of its
// expression when it and every search value are bare literals, else nothing.
std::optional<std::size_t> UntypedDecodeKey(const std::vector<sql::Token>& t, std::size_t open,
                                            std::size_t close);

} // namespace db
