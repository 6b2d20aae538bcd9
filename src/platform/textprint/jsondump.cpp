#include "textprint/jsondump.h"

#include "textprint/codepage.h"
#include "textprint/outputfile.h"

#include <charconv>
#include <string_view>

namespace textprint {

namespace {

void appendNumber(std::string& out, long long value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void appendControl(std::string& out, unsigned char c) {
    switch (c) {
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default: {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    }
}

// A text inside a JSON string, quotes aside. A well-formed UTF-8 sequence is its own encoding
// and is copied as it stands; each byte of a malformed one becomes U+FFFD.
bool plain(unsigned char c) {
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

void appendText(std::string& out, std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Most texts need no escapes: the run up to the first byte that does goes in one piece.
        std::size_t end = pos;
        while (end < text.size() && plain(static_cast<unsigned char>(text[end]))) {
            ++end;
        }
        out.append(text.substr(pos, end - pos));
        pos = end;
        if (pos == text.size()) {
            break;
        }
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c >= 0x80) {
            std::size_t len = 0;
            DecodeUtf8At(text, pos, len);
            out += len == 1 ? std::string_view("\xEF\xBF\xBD") : text.substr(pos, len);
            pos += len;
            continue;
        }
        if (c < 0x20) {
            appendControl(out, c);
        } else {
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += static_cast<char>(c);
        }
        ++pos;
    }
}

void appendEntry(std::string& out, const Entry& e) {
    out += "{\"line\":";
    appendNumber(out, e.line);
    out += ",\"col\":";
    appendNumber(out, e.col);
    out += ",\"text\":\"";
    appendText(out, e.text);
    out += "\",\"attrs\":";
    appendNumber(out, e.attrs);
    out += '}';
}

void appendPage(std::string& out, const Page& p) {
    out += "{\"lines\":";
    appendNumber(out, p.lines);
    out += ",\"columns\":";
    appendNumber(out, p.columns);
    out += ",\"lpi\":";
    appendNumber(out, p.lpi);
    out += ",\"cpi\":";
    appendNumber(out, p.cpi);
    out += ",\"entries\":[";
    for (std::size_t i = 0; i < p.entries.size(); ++i) {
        if (i != 0) {
            out += ',';
        }
        appendEntry(out, p.entries[i]);
    }
    out += "]}";
}

// The dump's size, a little above what forms give (escapes aside): reserved once, the string
// is not copied as it grows.
std::size_t estimatedSize(const Document& doc) {
    std::size_t size = 16;
    for (const Page& p : doc.pages) {
        size += 96;
        for (const Entry& e : p.entries) {
            size += e.text.size() + 64;
        }
    }
    return size;
}

} // namespace

std::string DumpJson(const Document& doc) {
    std::string out;
    out.reserve(estimatedSize(doc));
    out += "{\"pages\":[";
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        if (i != 0) {
            out += ',';
        }
        appendPage(out, doc.pages[i]);
    }
    out += "]}\n";
    return out;
}

void WriteJsonDump(const Document& doc, const std::string& path) {
    WriteOutput(path, DumpJson(doc));
}

} // namespace textprint
