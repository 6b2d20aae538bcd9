#include "soaprt/xmltext.h"

#include <libxml/chvalid.h>
#include <libxml/xmlstring.h>

#include <climits>
#include <cstdio>

namespace soaprt {

namespace {

std::string CodePoint(int c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

} // namespace

std::optional<std::string> XmlTextProblem(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t at = 0;
    while (at < text.size()) {
        if (bytes[at] == 0) {
            return "holds a NUL byte at byte " + std::to_string(at);
        }
        const std::size_t left = text.size() - at;
        int length = left > INT_MAX ? INT_MAX : static_cast<int>(left);
        const int c = xmlGetUTF8Char(bytes + at, &length);
        if (c < 0) {
            return "is not valid UTF-8 at byte " + std::to_string(at);
        }
        if (!xmlIsCharQ(c)) {
            const bool control = c < 0x20;
            return std::string(control ? "holds the control character " : "holds the character ") +
                   CodePoint(c) + ", which XML does not allow, at byte " + std::to_string(at);
        }
        at += static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

} // namespace soaprt
