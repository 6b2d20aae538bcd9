#pragma once
// Turning a raw engine message into the text shown to the user, from (pattern, text) pairs.

#include <string>
#include <string_view>
#include <vector>

namespace qordadb::packages {

struct ErrorPattern {
    // Searched in the raw message's first line without regard to case; "%s" in it stands for any
    // text (the value a message carries, "Page %s does not exist").
    std::string pattern;
    // Each "%s" receives, in order, what the pattern's own "%s" matched; the one after the last
    // receives the rest of the raw message's first line after the pattern, trimmed.
    std::string text;
};

// The text of the first pattern that occurs in the raw message, or the raw message unchanged
// when none does.
std::string TranslateErrorMessage(std::string_view raw, const std::vector<ErrorPattern>& patterns);

} // namespace qordadb::packages
