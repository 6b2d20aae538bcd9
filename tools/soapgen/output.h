#pragma once
// Writes generated files only when their content changes, so that an unchanged file keeps its
// time stamp and nothing that includes it is rebuilt.

#include <string>

namespace soapgen {

// Writes `content` to `path` through a temporary file, unless the file already holds it.
// Returns true when the file was (re)written.
bool WriteIfChanged(const std::string& path, const std::string& content);

// Text literal of a UTF-8 string in plain ASCII source: bytes above 127 as octal escapes.
std::string Literal(const std::string& text);

} // namespace soapgen
