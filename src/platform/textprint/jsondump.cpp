#include "textprint/jsondump.h"

#include "rtl/digitpairs.h"
#include "textprint/codepage.h"
#include "textprint/outputfile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

namespace textprint {

namespace {

// The dump goes out in pieces of about this size when it is written to a file.
constexpr std::size_t kChunk = 64 * 1024;

// The most bytes one byte of a text can become: a control character as \u00XX.
constexpr std::size_t kWorstEscape = 6;

// Bytes that stand for themselves inside a JSON string: printable ASCII but the quote and the
// backslash.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) {
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    }
    return plain;
}();

bool isPlain(unsigned char c) {
    return kPlain[c];
}

// Eight bytes at a time: whether any of them needs more than a copy (below 0x20, from 0x80, the
// quote or the backslash).
bool anySpecial(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const auto has = [](std::uint64_t x) { return ((x - kOnes) & ~x & kHigh) != 0; };
    const bool below = ((word - kOnes * 0x20) & ~word & kHigh) != 0;
    return below || (word & kHigh) != 0 || has(word ^ (kOnes * '"')) || has(word ^ (kOnes * '\\'));
}

// Whether every byte of the text stands for itself: whole words, the last of them overlapping
// the one before when the length is not a multiple of eight; a text shorter than a word byte by
// byte.
bool allPlain(std::string_view text) {
    const std::size_t size = text.size();
    if (size < 8) {
        for (const char c : text) {
            if (!isPlain(static_cast<unsigned char>(c))) {
                return false;
            }
        }
        return true;
    }
    std::uint64_t word = 0;
    for (std::size_t pos = 0; pos + 8 <= size; pos += 8) {
        std::memcpy(&word, text.data() + pos, 8);
        if (anySpecial(word)) {
            return false;
        }
    }
    std::memcpy(&word, text.data() + size - 8, 8);
    return !anySpecial(word);
}

// The length of the run of bytes from `pos` that stand for themselves.
std::size_t plainRun(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    for (; end + 8 <= text.size(); end += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + end, 8);
        if (anySpecial(word)) {
            break;
        }
    }
    while (end < text.size() && isPlain(static_cast<unsigned char>(text[end]))) {
        ++end;
    }
    return end - pos;
}

// The dump's bytes on their way out, written through a cursor into a buffer that is handed on
// (drained) in pieces. Each writer first asks for room for everything it may write.
class JsonBuffer {
public:
    explicit JsonBuffer(std::size_t capacity) : bytes_(std::max(capacity, kChunk)) {}

    // Makes room for n more bytes: drains what is there when the buffer is full enough to need
    // it, and grows it for a piece larger than the buffer.
    template <typename Drain> char* room(std::size_t n, Drain& drain) {
        if (used_ + n > bytes_.size()) {
            drain(std::string_view(bytes_.data(), used_));
            used_ = 0;
            if (n > bytes_.size()) {
                bytes_.resize(n);
            }
        }
        return bytes_.data() + used_;
    }
    void advance(const char* end) { used_ = static_cast<std::size_t>(end - bytes_.data()); }
    std::string_view pending() const { return {bytes_.data(), used_}; }

private:
    std::vector<char> bytes_;
    std::size_t used_ = 0;
};

char* put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* putPair(char* out, unsigned pair) {
    out[0] = rtl::kDigitPairs[pair * 2];
    out[1] = rtl::kDigitPairs[pair * 2 + 1];
    return out + 2;
}

// Lines, columns and attribute sets are below 1000: those are written from the pair table.
char* putNumber(char* out, long long value) {
    if (value < 0 || value >= 1000) {
        return std::to_chars(out, out + 24, value).ptr;
    }
    const auto v = static_cast<unsigned>(value);
    if (v < 10) {
        *out = static_cast<char>('0' + v);
        return out + 1;
    }
    if (v < 100) {
        return putPair(out, v);
    }
    *out = static_cast<char>('0' + v / 100);
    return putPair(out + 1, v % 100);
}

char* putControl(char* out, unsigned char c) {
    switch (c) {
    case '\n':
        return put(out, "\\n");
    case '\r':
        return put(out, "\\r");
    case '\t':
        return put(out, "\\t");
    default: {
        static constexpr char kHex[] = "0123456789abcdef";
        const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        return put(out, std::string_view(escape, sizeof escape));
    }
    }
}

// A text as a JSON string (room: kWorstEscape bytes per byte and the quotes). A well-formed UTF-8
// sequence is its own encoding and is copied as it stands; each byte of a malformed one becomes
// U+FFFD.
char* putString(char* out, std::string_view text) {
    *out++ = '"';
    if (allPlain(text)) {
        out = put(out, text);
        *out++ = '"';
        return out;
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t run = plainRun(text, pos);
        out = put(out, text.substr(pos, run));
        pos += run;
        if (pos == text.size()) {
            break;
        }
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            if (c < 0x20) {
                out = putControl(out, c);
            } else {
                *out++ = '\\';
                *out++ = static_cast<char>(c);
            }
            ++pos;
            continue;
        }
        std::size_t len = 0;
        DecodeUtf8At(text, pos, len);
        out = put(out, len == 1 ? std::string_view("\xEF\xBF\xBD") : text.substr(pos, len));
        pos += len;
    }
    *out++ = '"';
    return out;
}

template <typename Drain> void writeEntry(JsonBuffer& buffer, Drain& drain, const Entry& e) {
    char* out = buffer.room(e.text.size() * kWorstEscape + 96, drain);
    out = putNumber(put(out, "{\"line\":"), e.line);
    out = putNumber(put(out, ",\"col\":"), e.col);
    out = putString(put(out, ",\"text\":"), e.text);
    out = putNumber(put(out, ",\"attrs\":"), e.attrs);
    *out++ = '}';
    buffer.advance(out);
}

template <typename Drain> void writePage(JsonBuffer& buffer, Drain& drain, const Page& p) {
    char* out = buffer.room(160, drain);
    out = putNumber(put(out, "{\"lines\":"), p.lines);
    out = putNumber(put(out, ",\"columns\":"), p.columns);
    out = putNumber(put(out, ",\"lpi\":"), p.lpi);
    out = putNumber(put(out, ",\"cpi\":"), p.cpi);
    buffer.advance(put(out, ",\"entries\":["));
    for (std::size_t i = 0; i < p.entries.size(); ++i) {
        if (i != 0) {
            buffer.advance(put(buffer.room(1, drain), ","));
        }
        writeEntry(buffer, drain, p.entries[i]);
    }
    buffer.advance(put(buffer.room(2, drain), "]}"));
}

// The whole dump through the buffer; what is left in it at the end is the caller's.
template <typename Drain> void writeDump(JsonBuffer& buffer, Drain& drain, const Document& doc) {
    buffer.advance(put(buffer.room(16, drain), "{\"pages\":["));
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        if (i != 0) {
            buffer.advance(put(buffer.room(1, drain), ","));
        }
        writePage(buffer, drain, doc.pages[i]);
    }
    buffer.advance(put(buffer.room(4, drain), "]}\n"));
}

// The bytes of the dump, estimated from above: the texts and what each entry and page add
// around them (escapes aside).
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
    auto drain = [&out](std::string_view bytes) { out += bytes; };
    JsonBuffer buffer(kChunk);
    writeDump(buffer, drain, doc);
    out += buffer.pending();
    return out;
}

void WriteJsonDump(const Document& doc, const std::string& path) {
    AtomicFileWriter file(path);
    auto drain = [&file](std::string_view bytes) { file.Write(bytes); };
    JsonBuffer buffer(kChunk);
    writeDump(buffer, drain, doc);
    file.Write(buffer.pending());
    file.Commit();
}

} // namespace textprint
