#include "textprint/jsondump.h"

#include "textprint/codepage.h"
#include "textprint/outputfile.h"

#include <cstdio>

namespace textprint {

namespace {

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void appendString(std::string& out, std::string_view text) {
    out += '"';
    for (const char32_t cp : DecodeUtf8(text)) {
        switch (cp) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (cp < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
                out += buf;
            } else {
                appendUtf8(out, cp);
            }
        }
    }
    out += '"';
}

void appendNumber(std::string& out, const char* key, long long value) {
    out += '"';
    out += key;
    out += "\":";
    out += std::to_string(value);
}

void appendEntry(std::string& out, const Entry& e) {
    out += '{';
    appendNumber(out, "line", e.line);
    out += ',';
    appendNumber(out, "col", e.col);
    out += ",\"text\":";
    appendString(out, e.text);
    out += ',';
    appendNumber(out, "attrs", e.attrs);
    out += '}';
}

void appendPage(std::string& out, const Page& p) {
    out += '{';
    appendNumber(out, "lines", p.lines);
    out += ',';
    appendNumber(out, "columns", p.columns);
    out += ',';
    appendNumber(out, "lpi", p.lpi);
    out += ',';
    appendNumber(out, "cpi", p.cpi);
    out += ",\"entries\":[";
    for (std::size_t i = 0; i < p.entries.size(); ++i) {
        if (i != 0) {
            out += ',';
        }
        appendEntry(out, p.entries[i]);
    }
    out += "]}";
}

} // namespace

std::string DumpJson(const Document& doc) {
    std::string out = "{\"pages\":[";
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
    WriteFileAtomically(path, DumpJson(doc));
}

} // namespace textprint
