#pragma once
// LIKE as the Oracle server runs it: case-sensitive, "%" any run of characters, "_" exactly one
// character (UTF-8), every other character literal ("*" included), optional escape character.

#include <optional>
#include <string_view>

namespace db {

bool LikeMatch(std::string_view pattern, std::string_view text,
               std::optional<std::string_view> escape = std::nullopt);

} // namespace db
