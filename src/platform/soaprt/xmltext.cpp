#include "soaprt/xmltext.h"

#include "rtl/utf8.h"

#include <libxml/chvalid.h>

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
        // libxml2's own decoder takes a continuation byte for a lead byte ("\xbe\xbe" passes as
        // U+07BE), and its parser then refuses the document: check before it sees the text.
        const rtl::Utf8Char decoded = rtl::Utf8At(text, at);
        if (!decoded.wellFormed) {
            return "is not valid UTF-8 at byte " + std::to_string(at);
        }
        const auto c = static_cast<int>(decoded.code);
        if (!xmlIsCharQ(c)) {
            const bool control = c < 0x20;
            return std::string(control ? "holds the control character " : "holds the character ") +
                   CodePoint(c) + ", which XML does not allow, at byte " + std::to_string(at);
        }
        at += decoded.length;
    }
    return std::nullopt;
}

} // namespace soaprt
