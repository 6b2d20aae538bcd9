#pragma once
// Turning a raw engine message into the text shown to the user, from (pattern, text) pairs.

#include <string>
#include <string_view>
#include <vector>

namespace qordadb::server {

struct ErrorPattern {
    std::string pattern; // searched in the raw message without regard to case
    std::string text;    // "%s" receives the rest of the raw message's first line, trimmed
};

// The text of the first pattern that occurs in the raw message, or the raw message unchanged
// when none does.
std::string TranslateErrorMessage(std::string_view raw, const std::vector<ErrorPattern>& patterns);

} // namespace qordadb::server
