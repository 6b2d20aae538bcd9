#include "textprint/jsondump.h"

#include "textprint/codepage.h"
#include "textprint/outputfile.h"
#include "textprint/wordcopy.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace textprint {

namespace {

// The dump goes out in pieces of this size when it is written to a file.
constexpr std::size_t kChunk = 1024 * 1024;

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

// Eight bytes at a time: the high bit of each byte that needs more than a copy (below 0x20, from
// 0x80, the quote or the backslash). A byte is flagged when its high bit is set already (0x80 and
// up), is cleared by taking 0x20 from the byte with its high bit forced on (below 0x20), or is
// cleared by taking 1 from the byte's difference to the quote or the backslash with its high bit
// forced on (equal). With the high bits forced on no byte borrows from its neighbour.
std::uint64_t flagged(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const auto zero = [](std::uint64_t x) { return ~((x | kHigh) - kOnes); };
    const std::uint64_t below = ~((word | kHigh) - kOnes * 0x20);
    return (word | below | zero(word ^ (kOnes * '"')) | zero(word ^ (kOnes * '\\'))) & kHigh;
}

bool anySpecial(std::uint64_t word) {
    return flagged(word) != 0;
}

// Sixteen bytes at once, as two words: signed, a plain byte is above 0x1F (which leaves out
// 0x80 and up) and neither the quote nor the backslash.
bool allPlain(std::uint64_t first, std::uint64_t last) {
#ifdef __SSE2__
    const __m128i bytes =
        _mm_set_epi64x(static_cast<long long>(last), static_cast<long long>(first));
    const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                         _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
    const __m128i plain = _mm_andnot_si128(special, _mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x1F)));
    return _mm_movemask_epi8(plain) == 0xFFFF;
#else
    return (flagged(first) | flagged(last)) == 0;
#endif
}

// The bytes that stand for themselves inside a JSON string.
struct Plain {
    static bool Word(std::uint64_t word) { return !anySpecial(word); }
    static bool Words(std::uint64_t first, std::uint64_t last) { return allPlain(first, last); }
};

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
// (drained) in whole pieces of kChunk bytes from a file buffer: a file takes them as they are, in
// large aligned writes. Each writer first asks for room for everything it may write; the bytes
// past the last whole piece stay for the next drain.
class JsonBuffer {
public:
    JsonBuffer() : bytes_(AllocateFileBuffer(kChunk + kSlack)) {}

    // Makes room for n more bytes: drains the whole pieces there are when the buffer is full
    // enough to need it, and grows it for an entry larger than the slack.
    template <typename Drain> char* room(std::size_t n, Drain& drain) {
        if (used_ + n > size_) {
            const std::size_t whole = used_ / kChunk * kChunk;
            if (whole != 0) {
                drain(std::string_view(bytes_.get(), whole));
                std::memmove(bytes_.get(), bytes_.get() + whole, used_ - whole);
                used_ -= whole;
            }
            if (used_ + n > size_) {
                grow(used_ + n);
            }
        }
        return bytes_.get() + used_;
    }
    void advance(const char* end) { used_ = static_cast<std::size_t>(end - bytes_.get()); }
    // The end of the buffer: a writer keeping its cursor in a local checks against it, and asks
    // for room (advance, then room) only when an entry does not fit.
    char* limit() { return bytes_.get() + size_; }
    std::string_view pending() const { return {bytes_.get(), used_}; }

private:
    // Room past a whole piece for the entry that crosses its end.
    static constexpr std::size_t kSlack = 64 * 1024;

    void grow(std::size_t size) {
        FileBuffer bigger = AllocateFileBuffer(size);
        std::memcpy(bigger.get(), bytes_.get(), used_);
        bytes_ = std::move(bigger);
        size_ = size;
    }

    FileBuffer bytes_;
    std::size_t size_ = kChunk + kSlack;
    std::size_t used_ = 0;
};

char* put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// The numbers 0 to 999, four bytes each: up to three digits, then how many there are.
constexpr auto kSmallNumbers = [] {
    std::array<std::array<char, 4>, 1000> numbers{};
    for (int v = 0; v < 1000; ++v) {
        auto& n = numbers[static_cast<std::size_t>(v)];
        const int length = v < 10 ? 1 : v < 100 ? 2 : 3;
        for (int i = length - 1, rest = v; i >= 0; --i, rest /= 10) {
            n[static_cast<std::size_t>(i)] = static_cast<char>('0' + rest % 10);
        }
        n[3] = static_cast<char>(length);
    }
    return numbers;
}();

// Lines, columns and attribute sets are mostly below 1000: those are one four-byte copy from the
// table (room: 24 bytes; the byte past the digits is overwritten by what follows).
char* putNumber(char* out, long long value) {
    if (static_cast<unsigned long long>(value) < 1000) {
        const auto& number = kSmallNumbers[static_cast<std::size_t>(value)];
        std::memcpy(out, number.data(), 4);
        return out + number[3];
    }
    return std::to_chars(out, out + 24, value).ptr;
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

// A text with escapes inside a JSON string, quotes aside (room: kWorstEscape bytes per byte). A
// well-formed UTF-8 sequence is its own encoding and is copied as it stands; each byte of a
// malformed one becomes U+FFFD. Kept out of the entry loop: few texts need it.
[[gnu::noinline]] char* putEscaped(char* out, std::string_view text) {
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
    return out;
}

// A text inside a JSON string, quotes aside (room: kWorstEscape bytes per byte). Most texts need
// no escapes and are copied in the pass that checks them.
[[gnu::always_inline]] inline char* putText(char* out, std::string_view text) {
    if (detail::CopyChecked<Plain>(out, text)) [[likely]] {
        return out + text.size();
    }
    return putEscaped(out, text);
}

// Room an entry asks for besides kWorstEscape bytes per byte of its text: the comma before it,
// its keys, quotes and braces, three numbers of up to 24 bytes.
constexpr std::size_t kEntryRoom = 112;

// One entry, the comma before it included (room: kEntryRoom and its text's). Inlined into the
// loop over the entries so that the loop's registers are not saved and restored per entry.
[[gnu::always_inline]] inline char* putEntry(char* out, const Entry& e, bool comma) {
    *out = ',';
    out += comma ? 1 : 0;
    out = putNumber(put(out, "{\"line\":"), e.line);
    out = putNumber(put(out, ",\"col\":"), e.col);
    out = putText(put(out, ",\"text\":\""), e.text);
    out = putNumber(put(out, "\",\"attrs\":"), e.attrs);
    *out++ = '}';
    return out;
}

// A page's entries, each asking for room once, written through a cursor kept in a local (stores
// through a char pointer could otherwise touch the buffer's own fields, forcing reloads).
template <typename Drain>
void writeEntries(JsonBuffer& buffer, Drain& drain, const std::vector<Entry>& entries) {
    char* out = buffer.room(0, drain);
    char* limit = buffer.limit();
    bool comma = false;
    for (const Entry& e : entries) {
        const std::size_t need = e.text.size() * kWorstEscape + kEntryRoom;
        if (need > static_cast<std::size_t>(limit - out)) [[unlikely]] {
            buffer.advance(out);
            out = buffer.room(need, drain);
            limit = buffer.limit();
        }
        out = putEntry(out, e, comma);
        comma = true;
    }
    buffer.advance(out);
}

template <typename Drain> void writePage(JsonBuffer& buffer, Drain& drain, const Page& p) {
    char* out = buffer.room(160, drain);
    out = putNumber(put(out, "{\"lines\":"), p.lines);
    out = putNumber(put(out, ",\"columns\":"), p.columns);
    out = putNumber(put(out, ",\"lpi\":"), p.lpi);
    out = putNumber(put(out, ",\"cpi\":"), p.cpi);
    buffer.advance(put(out, ",\"entries\":["));
    writeEntries(buffer, drain, p.entries);
    buffer.advance(put(buffer.room(2, drain), "]}"));
}

// The dump's opening, its pages one after the other, and its end, through the buffer; what is
// left in it at the end is the caller's.
template <typename Drain> void writeStart(JsonBuffer& buffer, Drain& drain) {
    buffer.advance(put(buffer.room(16, drain), "{\"pages\":["));
}

template <typename Drain>
void writeNextPage(JsonBuffer& buffer, Drain& drain, const Page& page, bool first) {
    if (!first) {
        buffer.advance(put(buffer.room(1, drain), ","));
    }
    writePage(buffer, drain, page);
}

template <typename Drain> void writeEnd(JsonBuffer& buffer, Drain& drain) {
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
    JsonBuffer buffer;
    writeStart(buffer, drain);
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        writeNextPage(buffer, drain, doc.pages[i], i == 0);
    }
    writeEnd(buffer, drain);
    out += buffer.pending();
    return out;
}

// The dump being written and its file; it drains the buffer into the file.
struct JsonDumpWriter::State {
    explicit State(const std::string& path) : file(path) {}

    void operator()(std::string_view bytes) { file.Write(bytes); }

    AtomicFileWriter file;
    JsonBuffer buffer;
    bool first = true;
};

JsonDumpWriter::JsonDumpWriter(const std::string& path) : state_(std::make_unique<State>(path)) {
    writeStart(state_->buffer, *state_);
}

JsonDumpWriter::~JsonDumpWriter() = default;

void JsonDumpWriter::AddPage(const Page& page) {
    writeNextPage(state_->buffer, *state_, page, state_->first);
    state_->first = false;
}

void JsonDumpWriter::Finish() {
    writeEnd(state_->buffer, *state_);
    state_->file.Write(state_->buffer.pending());
    state_->file.Commit();
}

void WriteJsonDump(const Document& doc, const std::string& path) {
    JsonDumpWriter dump(path);
    for (const Page& page : doc.pages) {
        dump.AddPage(page);
    }
    dump.Finish();
}

} // namespace textprint
