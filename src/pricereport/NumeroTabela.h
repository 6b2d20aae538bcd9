#pragma once
// The price table a typed text names. Table numbers are whole numbers: a text that spells none
// (letters, quotes, a fraction) names no table. Asked about such a text, each engine answers in
// its own way (the embedded one finds nothing, the server, as Oracle, refuses to compare it with
// a number), so it is never asked.

#include <cstdint>
#include <optional>
#include <string_view>

namespace pricereport {

// The number the text spells, blanks around it allowed; empty when it spells no whole number.
std::optional<std::int64_t> NumeroTabela(std::string_view texto);

} // namespace pricereport
