#pragma once
// Whether a text can travel as XML character data: well-formed UTF-8 holding only the characters
// XML 1.0 allows (no NUL, no control characters other than tab, line feed and carriage return,
// no surrogates, no U+FFFE/U+FFFF).

#include <optional>
#include <string>
#include <string_view>

namespace soaprt {

// What is wrong with `text` ("holds the control character U+0001 at byte 3"), or nothing.
std::optional<std::string> XmlTextProblem(std::string_view text);

} // namespace soaprt
