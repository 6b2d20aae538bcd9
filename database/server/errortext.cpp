/*
 * Finds the first pattern, in list order, that occurs in the raw message and puts the detail
 * following it into that pattern's text. Order matters: a general pattern placed before a specific
 * one hides it.
 */
#include "errortext.h"

#include <algorithm>
#include <cctype>

namespace qordadb::server {

namespace {

char Fold(char c) {
    // The cast matters because tolower is undefined for negative values, which a signed char gives
    // for non-ASCII bytes.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::size_t FindWithoutCase(std::string_view text, std::string_view pattern) {
    const auto it = std::search(text.begin(), text.end(), pattern.begin(), pattern.end(),
                                [](char a, char b) { return Fold(a) == Fold(b); });
    return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

// The rest of the line after `from`, without surrounding blanks and a final full stop.
std::string RestOfLine(std::string_view raw, std::size_t from) {
    std::string_view rest = raw.substr(from);
    rest = rest.substr(0, rest.find_first_of("\r\n"));
    const auto first = rest.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    rest = rest.substr(first);
    // When only dots and blanks are left, the search gives npos, and npos + 1 wraps to 0, so the
    // result is empty.
    rest = rest.substr(0, rest.find_last_not_of(" \t.") + 1);
    return std::string(rest);
}

std::string Fill(std::string_view text, std::string_view detail) {
    std::string result;
    result.reserve(text.size() + detail.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each "%s" is replaced; a "%" before another character, or at the end, is kept.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
            result += detail;
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace

std::string TranslateErrorMessage(std::string_view raw, const std::vector<ErrorPattern>& patterns) {
    for (const ErrorPattern& p : patterns) {
        // An empty pattern would match any message at position 0 and hide the patterns after it.
        if (p.pattern.empty())
            continue;
        // With the pattern "missing table:" and the raw text "ERROR: Missing table: foo.", the
        // match is at 7, the detail starts at 7 + 14 = 21, and "foo" goes into the text.
        const std::size_t at = FindWithoutCase(raw, p.pattern);
        if (at != std::string_view::npos)
            return Fill(p.text, RestOfLine(raw, at + p.pattern.size()));
    }
    return std::string(raw);
}

} // namespace qordadb::server
