#include "soaprt/xmltext.h"

#include <libxml/chvalid.h>

#include <cstdio>

namespace soaprt {

namespace {

std::string CodePoint(int c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// The code point of the well-formed UTF-8 sequence at the start of `bytes` (`left` of them), with
// its length; -1 when the sequence is not well-formed. libxml2's own decoder takes a continuation
// byte for a lead byte ("\xbe\xbe" passes as U+07BE), and its parser then refuses the document.
int DecodeUtf8(const unsigned char* bytes, std::size_t left, std::size_t& length) {
    const unsigned char lead = bytes[0];
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    // The second byte's range excludes overlong forms and code points past U+10FFFF; a surrogate
    // decodes, to be refused as a character XML does not allow.
    unsigned char low = 0x80, high = 0xBF;
    int c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return -1;
    }
    if (left < length || bytes[1] < low || bytes[1] > high) {
        return -1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) {
            return -1;
        }
        c = (c << 6) | (bytes[i] & 0x3F);
    }
    return c;
}

} // namespace

std::optional<std::string> XmlTextProblem(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t at = 0;
    while (at < text.size()) {
        if (bytes[at] == 0) {
            return "holds a NUL byte at byte " + std::to_string(at);
        }
        std::size_t length = 0;
        const int c = DecodeUtf8(bytes + at, text.size() - at, length);
        if (c < 0) {
            return "is not valid UTF-8 at byte " + std::to_string(at);
        }
        if (!xmlIsCharQ(c)) {
            const bool control = c < 0x20;
            return std::string(control ? "holds the control character " : "holds the character ") +
                   CodePoint(c) + ", which XML does not allow, at byte " + std::to_string(at);
        }
        at += length;
    }
    return std::nullopt;
}

} // namespace soaprt
