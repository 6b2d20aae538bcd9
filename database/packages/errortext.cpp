#include "errortext.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace qordadb::packages {

namespace {

char Fold(char c) {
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
    rest = rest.substr(0, rest.find_last_not_of(" \t.") + 1);
    return std::string(rest);
}

std::string Fill(std::string_view text, const std::vector<std::string>& values) {
    std::string result;
    result.reserve(text.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
            if (next < values.size())
                result += values[next++];
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// What each "%s" of `pattern` matched in `raw`'s first line, then the rest of that line; nothing
// when the pattern does not occur.
std::optional<std::vector<std::string>> Match(std::string_view raw, std::string_view pattern) {
    std::vector<std::string_view> pieces;
    for (std::size_t from = 0;;) {
        const std::size_t hole = pattern.find("%s", from);
        pieces.push_back(pattern.substr(from, hole == std::string_view::npos ? hole : hole - from));
        if (hole == std::string_view::npos)
            break;
        from = hole + 2;
    }
    const std::string_view line = raw.substr(0, raw.find_first_of("\r\n"));
    const std::string_view first = pieces.front();
    // A pattern without wildcards may match past the first line, as it always did.
    std::size_t at = FindWithoutCase(pieces.size() == 1 ? raw : line, first);
    if (at == std::string_view::npos)
        return std::nullopt;
    at += first.size();
    std::vector<std::string> values;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const std::string_view rest = line.substr(std::min(at, line.size()));
        const std::size_t end = pieces[i].empty() ? rest.size() : FindWithoutCase(rest, pieces[i]);
        if (end == std::string_view::npos || (end == 0 && !pieces[i].empty()))
            return std::nullopt;
        values.emplace_back(rest.substr(0, end));
        at += end + pieces[i].size();
    }
    values.push_back(RestOfLine(raw, at));
    return values;
}

} // namespace

std::string TranslateErrorMessage(std::string_view raw, const std::vector<ErrorPattern>& patterns) {
    for (const ErrorPattern& p : patterns) {
        if (p.pattern.empty())
            continue;
        if (const auto values = Match(raw, p.pattern))
            return Fill(p.text, *values);
    }
    return std::string(raw);
}

} // namespace qordadb::packages
