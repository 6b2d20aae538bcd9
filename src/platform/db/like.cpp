/*
 * Matches a text against a LIKE pattern in one forward walk with backtracking to the latest "%",
 * comparing whole UTF-8 characters.
 */
#include "db/like.h"

#include "rtl/utf8.h"

namespace db {
namespace {

// An ill-formed byte counts as one character of its own.
std::size_t CharLength(std::string_view s, std::size_t at) {
    return rtl::Utf8At(s, at).length;
}

std::string_view CharAt(std::string_view s, std::size_t at) {
    return s.substr(at, CharLength(s, at));
}

} // namespace

bool LikeMatch(std::string_view pattern, std::string_view text,
               std::optional<std::string_view> escape) {
    constexpr auto npos = std::string_view::npos;
    std::size_t p = 0, t = 0, starP = npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            const auto pc = CharAt(pattern, p);
            // An escape that ends the pattern has nothing to protect and is treated as an ordinary
            // character.
            if (escape && pc == *escape && p + pc.size() < pattern.size()) {
                const auto literal = CharAt(pattern, p + pc.size());
                if (literal == CharAt(text, t)) {
                    p += pc.size() + literal.size();
                    t += literal.size();
                    continue;
                }
            } else if (pc == "%") {
                // Remembers where the pattern resumes and lets "%" match nothing at first; a later
                // mismatch widens it.
                starP = ++p;
                starT = t;
                continue;
            } else if (pc == "_") {
                p += 1;
                t += CharLength(text, t);
                continue;
            } else if (pc == CharAt(text, t)) {
                p += pc.size();
                t += pc.size();
                continue;
            }
        }
        if (starP == npos)
            return false;
        // Gives the latest "%" one more character and retries. "%ab" on "aab" fails at the second
        // "a", restarts from there and matches. Earlier "%" need no retry, since the latest can
        // absorb whatever they would.
        starT += CharLength(text, starT);
        t = starT;
        p = starP;
    }
    // Only wildcards may be left; with "%" as the escape, "%%" is a literal percent sign.
    const bool percentEscapes = escape && *escape == "%";
    while (p < pattern.size() && pattern[p] == '%' && !(percentEscapes && p + 1 < pattern.size()))
        ++p;
    return p == pattern.size();
}

} // namespace db
