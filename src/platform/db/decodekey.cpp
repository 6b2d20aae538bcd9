#include "db/decodekey.h"

namespace db {
namespace {

// The significant tokens of each top-level argument between `open` and `close`.
std::vector<std::vector<std::size_t>> Arguments(const std::vector<sql::Token>& t, std::size_t open,
                                                std::size_t close) {
    std::vector<std::vector<std::size_t>> args(1);
    int depth = 0;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (!sql::IsSignificant(t[i]))
            continue;
        if (sql::IsSymbol(t[i], "("))
            ++depth;
        else if (sql::IsSymbol(t[i], ")"))
            --depth;
        else if (depth == 0 && sql::IsSymbol(t[i], ",")) {
            args.emplace_back();
            continue;
        }
        args.back().push_back(i);
    }
    return args;
}

bool BareLiteral(const std::vector<sql::Token>& t, const std::vector<std::size_t>& arg) {
    return arg.size() == 1 &&
           (t[arg[0]].kind == sql::TokenKind::String || sql::IsWord(t[arg[0]], "NULL"));
}

} // namespace

std::optional<std::size_t> UntypedDecodeKey(const std::vector<sql::Token>& t, std::size_t open,
                                            std::size_t close) {
    const auto args = Arguments(t, open, close);
    if (args.size() < 3 || !BareLiteral(t, args[0]))
        return std::nullopt;
    // Search values sit at 1, 3, 5, ... each followed by its result; a last lone one is the
    // default.
    for (std::size_t search = 1; search + 1 < args.size(); search += 2)
        if (!BareLiteral(t, args[search]))
            return std::nullopt;
    return args[0][0];
}

} // namespace db
