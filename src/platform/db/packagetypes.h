#pragma once
// The shapes of the package objects: what a package function, procedure or table function is
// given and gives back. Each runs on the connection of the statement that calls it.

#include "rtl/variant.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace db {

class Connection;

using Args = std::span<const rtl::Variant>;
using Row = std::vector<rtl::Variant>;

// A function usable in any expression. argCount -1 accepts any number of arguments.
using ScalarFunction = std::function<rtl::Variant(Connection& connection, Args args)>;
// A procedure callable as a statement of an anonymous BEGIN ... END; block.
using Procedure = std::function<void(Connection& connection, Args args)>;
// A function usable as TABLE(name(args)) in a FROM clause.
struct TableFunction {
    std::vector<std::string> columns;
    int argCount = 0;
    std::function<std::vector<Row>(Connection& connection, Args args)> rows;
};

} // namespace db
