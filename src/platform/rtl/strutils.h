#pragma once
// Text helpers. Texts are UTF-8 throughout.

#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// Remove leading/trailing blanks and control characters (every byte <= ' ').
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Upper/lower case, accented Latin letters included ("ação" -> "AÇÃO").
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b); // equal without regard to case

// Replace every occurrence, left to right, never searching the inserted text again.
std::string StringReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Split at CR LF, LF or a lone CR; a break at the very end does not start another line.
std::vector<std::string> SplitLines(std::string_view text);

// Number of characters (code points) of a UTF-8 text, and a slice counted in characters (`start`
// counts from 0; a slice past the end is cut short).
std::size_t Utf8Length(std::string_view s);
std::string Utf8Mid(std::string_view s, std::size_t start, std::size_t count);

} // namespace rtl
