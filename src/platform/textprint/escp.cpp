#include "textprint/escp.h"

#include "textprint/codepage.h"
#include "textprint/wordcopy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace textprint {

namespace {

using namespace std::string_view_literals;

constexpr char ESC = '\x1B';
constexpr char SI = '\x0F';
constexpr char DC2 = '\x12';
constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char FF = '\x0C';

// What the printer is set to. Head positions are counted in 1/120 inch (see CharWidth120).
struct Mode {
    int base = 10; // 10, 12 or 15 cpi
    bool condensed = false;
    bool wide = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const Mode&) const = default;
};

Mode modeFor(unsigned attrs, int defaultCpi) {
    Mode m;
    switch (PitchOf(attrs, defaultCpi)) {
    case 5:
        m.wide = true;
        break;
    case 12:
        m.base = 12;
        break;
    case 15:
        m.base = 15;
        break;
    case 17:
        m.condensed = true;
        break;
    case 20:
        m.base = 12;
        m.condensed = true;
        break;
    default:
        break;
    }
    m.wide = m.wide || (attrs & Atributo::Expandido) != 0;
    m.bold = (attrs & Atributo::Negrito) != 0;
    m.italic = (attrs & Atributo::Italico) != 0;
    m.underline = (attrs & Atributo::Sublinhado) != 0;
    return m;
}

// The stream under construction, written through a cursor: each step asks for room for what it
// may write, then says where it ended. The string is cut to the bytes written at the end.
class Bytes {
public:
    Bytes(std::string& out, std::size_t expected) : out_(out), used_(out.size()) {
        out_.resize(used_ + expected);
    }
    ~Bytes() { out_.resize(used_); }
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;

    char* room(std::size_t n) {
        if (used_ + n > out_.size()) [[unlikely]] {
            grow(n);
        }
        return out_.data() + used_;
    }
    void done(const char* end) { used_ = static_cast<std::size_t>(end - out_.data()); }
    // The end of the room: a writer keeping its cursor in a local checks against it, and asks
    // for more (done, then room) only when an entry does not fit.
    char* limit() { return out_.data() + out_.size(); }

    void put(char c) { done(put(room(1), c)); }
    void put(std::string_view codes) { done(put(room(codes.size()), codes)); }

    static char* put(char* at, char c) {
        *at = c;
        return at + 1;
    }
    static char* put(char* at, std::string_view codes) {
        std::memcpy(at, codes.data(), codes.size());
        return at + codes.size();
    }

private:
    // Kept out of line: the estimate makes growing rare, and room() stays small enough to inline.
    [[gnu::noinline]] void grow(std::size_t n) {
        out_.resize(std::max(2 * out_.size(), used_ + n));
    }

    std::string& out_;
    std::size_t used_;
};

// Eight bytes at a time: the high bit of each byte that is not printable ASCII (0x20 to 0x7E,
// which code page 850 prints as it is). A byte is flagged when its high bit is set already (0x80
// and up), is set by adding 1 (0x7F), or is cleared by taking 0x20 from the byte with its high
// bit forced on (below 0x20). With the high bits forced on no byte borrows from its neighbour; a
// carry out of a byte only comes from 0xFF, flagged anyway.
std::uint64_t flagged(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const std::uint64_t belowBlank = ~((word | kHigh) - kOnes * 0x20);
    return (word | (word + kOnes) | belowBlank) & kHigh;
}

bool allPrintable(std::uint64_t word) {
    return flagged(word) == 0;
}

// Sixteen bytes at once, as two words: signed, a printable byte is above 0x1F and below 0x7F.
bool allPrintable(std::uint64_t first, std::uint64_t last) {
#ifdef __SSE2__
    const __m128i bytes =
        _mm_set_epi64x(static_cast<long long>(last), static_cast<long long>(first));
    const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x1F)),
                                            _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x7F)));
    return _mm_movemask_epi8(printable) == 0xFFFF;
#else
    return (flagged(first) | flagged(last)) == 0;
#endif
}

// The bytes code page 850 prints as they are: printable ASCII.
struct Printable {
    static bool Word(std::uint64_t word) { return allPrintable(word); }
    static bool Words(std::uint64_t first, std::uint64_t last) { return allPrintable(first, last); }
};

// The code page 850 bytes of a UTF-8 text at `at` (room: one byte per byte of the text).
char* putCp850(char* at, std::string_view utf8) {
    if (detail::CopyChecked<Printable>(at, utf8)) {
        return at + utf8.size();
    }
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[pos]);
        if (c >= 0x20 && c < 0x7F) {
            *at++ = static_cast<char>(c);
            ++pos;
            continue;
        }
        std::size_t len = 0;
        *at++ = static_cast<char>(ToCp850(DecodeUtf8At(utf8, pos, len)));
        pos += len;
    }
    return at;
}

// Where the print head is: on the page's grid, at a column, or off it, at a position in 1/120
// inch from the left margin. The blanks to a text's column are then a subtraction; the division
// is left to the rare moves off the grid (absolute moves, texts in other pitches).
struct Head {
    explicit Head(int gridColumn) : grid(gridColumn) {}

    int position() const { return onGrid ? column * grid : pos; }
    void toMargin() { toColumn(0); }
    void toColumn(int gridColumn) {
        column = gridColumn;
        onGrid = true;
    }
    void to(int position) {
        pos = position;
        onGrid = position % grid == 0;
        column = position / grid;
    }
    // After count characters of the given width.
    void advance(int count, int width) {
        if (onGrid && width == grid) {
            column += count;
        } else {
            to(position() + count * width);
        }
    }

    int grid;
    int column = 0; // when onGrid
    int pos = 0;    // when not
    bool onGrid = true;
};

// How texts of one attribute set print: the printer mode, the width of a character in 1/120
// inch, and whether that is the page's default style (the only one whose gaps are blanks).
struct Style {
    Style(unsigned attrs, int defaultCpi, const Mode& plain)
        : mode(modeFor(attrs, defaultCpi)), width(CharWidth120(attrs, defaultCpi)),
          plain(mode == plain) {}

    Mode mode;
    int width;
    bool plain;
};

// The longest mode switch: ESC P, SI, ESC W n, ESC E, ESC 4, ESC - n.
constexpr std::size_t kMostModeCodes = 13;
// Room an entry asks for besides its line ends, blanks and text: an absolute move (ESC $ nL nH)
// and the overrun of the sixteen-byte stores that write blanks.
constexpr std::size_t kBlankStore = 16;
constexpr std::size_t kEntryOverhead = 4 + kBlankStore;

class Encoder {
public:
    explicit Encoder(Bytes& out) : out_(out) {
        esc("@");
        esc("t\x01");
    }

    // Each entry asks for room once, for the worst case of its line ends, move and text, and is
    // written through a cursor kept in a local together with the head position (stores through a
    // char pointer could otherwise touch any member, forcing reloads).
    void page(const Page& p) {
        setGeometry(p);
        const Mode plain = modeFor(0, p.cpi);
        // Every page starts with the head at the margin: the page before ended its last line.
        Head head(std::max(CharWidth120(0, p.cpi), 1));
        // Texts mostly keep the attributes of the one before: the style is worked out and the
        // mode switched to when they change. The page's first text always counts as a change
        // (the printer keeps the mode the page before left).
        unsigned attrs = p.entries.empty() ? 0 : ~p.entries.front().attrs;
        Style style(0, p.cpi, plain);
        int line = 1;
        char* at = out_.room(0);
        char* limit = out_.limit();
        for (const Entry& e : p.entries) {
            const std::string_view text = e.text;
            int lineEnds = 0;
            if (line < e.line) {
                lineEnds = e.line - line;
                line = e.line;
                head.toMargin();
            }
            if (e.attrs != attrs) [[unlikely]] {
                attrs = e.attrs;
                style = Style(attrs, p.cpi, plain);
                at = ensure(at, limit, 2 * static_cast<std::size_t>(lineEnds) + kMostModeCodes);
                at = switchTo(putLineEnds(at, lineEnds), style.mode);
                lineEnds = 0;
            }
            // The head goes to the text's column by blanks when the text prints in the page's
            // default style and the head is on the grid to the left of it, else by an absolute
            // move to the nearest 1/60 inch.
            const int column = e.col - 1;
            std::size_t blanks = 0;
            bool absolute = false;
            if (!head.onGrid || column != head.column) {
                if (head.onGrid && style.plain && column > head.column) {
                    blanks = static_cast<std::size_t>(column - head.column);
                } else {
                    absolute = true;
                }
            }
            at = ensure(at, limit,
                        2 * static_cast<std::size_t>(lineEnds) + blanks + text.size() +
                            kEntryOverhead);
            at = putLineEnds(at, lineEnds);
            if (absolute) {
                const int sixtieths = (column * head.grid + 1) / 2;
                at = putAbsoluteMove(at, sixtieths);
                head.to(2 * sixtieths);
            } else {
                at = putBlanks(at, blanks);
                head.toColumn(column);
            }
            char* const end = putCp850(at, text);
            head.advance(static_cast<int>(end - at), style.width);
            at = end;
        }
        out_.done(at);
        if (!p.entries.empty()) {
            out_.done(putLineEnds(out_.room(2), 1));
        }
        out_.put(FF);
    }

private:
    void esc(std::string_view codes) {
        char* at = out_.room(1 + codes.size());
        out_.done(Bytes::put(Bytes::put(at, ESC), codes));
    }

    void setGeometry(const Page& p) {
        if (p.lpi != lpi_) {
            esc(p.lpi == 8 ? "0" : "2");
            lpi_ = p.lpi;
            lines_ = 0;
        }
        if (p.lines != lines_) {
            esc("C");
            if (p.lines <= 127) {
                out_.put(static_cast<char>(std::max(p.lines, 1)));
            } else {
                const int inches = std::clamp((p.lines + p.lpi - 1) / p.lpi, 1, 22);
                out_.put('\0');
                out_.put(static_cast<char>(inches));
            }
            lines_ = p.lines;
        }
    }

    static char* esc(char* at, std::string_view codes) {
        return Bytes::put(Bytes::put(at, ESC), codes);
    }

    // The codes that take the printer from its mode to m (room: kMostModeCodes).
    char* switchTo(char* at, const Mode& m) {
        if (m == mode_) {
            return at;
        }
        if (m.base != mode_.base) {
            at = esc(at, m.base == 10 ? "P" : m.base == 12 ? "M" : "g");
        }
        if (m.condensed != mode_.condensed) {
            at = Bytes::put(at, m.condensed ? SI : DC2);
        }
        if (m.wide != mode_.wide) {
            at = esc(at, m.wide ? "W\x01"sv : "W\x00"sv);
        }
        if (m.bold != mode_.bold) {
            at = esc(at, m.bold ? "E" : "F");
        }
        if (m.italic != mode_.italic) {
            at = esc(at, m.italic ? "4" : "5");
        }
        if (m.underline != mode_.underline) {
            at = esc(at, m.underline ? "-\x01"sv : "-\x00"sv);
        }
        mode_ = m;
        return at;
    }

    // Room for n bytes at the cursor: the cursor itself, or where it is after the stream grew.
    char* ensure(char* at, char*& limit, std::size_t n) {
        if (n > static_cast<std::size_t>(limit - at)) [[unlikely]] {
            out_.done(at);
            at = out_.room(n);
            limit = out_.limit();
        }
        return at;
    }

    // ESC $ nL nH: the head to an absolute position, in 1/60 inch.
    static char* putAbsoluteMove(char* at, int sixtieths) {
        at = Bytes::put(Bytes::put(at, ESC), '$');
        at = Bytes::put(at, static_cast<char>(sixtieths & 0xFF));
        return Bytes::put(at, static_cast<char>(sixtieths >> 8));
    }

    // Sixteen blanks at a time, the first sixteen even for none: the stores may run past the
    // blanks (room: count + kBlankStore).
    static char* putBlanks(char* at, std::size_t count) {
        static constexpr char kBlanks[kBlankStore + 1] = "                ";
        std::size_t i = 0;
        do {
            std::memcpy(at + i, kBlanks, kBlankStore);
            i += kBlankStore;
        } while (i < count);
        return at + count;
    }

    // Ends the current line and count - 1 empty ones after it (room: 2 * count).
    static char* putLineEnds(char* at, int count) {
        for (int i = 0; i < count; ++i) {
            at[0] = CR;
            at[1] = LF;
            at += 2;
        }
        return at;
    }

    Bytes& out_;
    Mode mode_;     // as ESC @ leaves the printer
    int lpi_ = 0;   // line spacing not set yet
    int lines_ = 0; // page length not set yet
};

// The stream's size, estimated without reading the entries (a close guess for forms; the stream
// grows when a page needs more): a line end per line, a text with its blanks and control bytes.
std::size_t estimatedSize(const Document& doc) {
    std::size_t size = 16;
    for (const Page& p : doc.pages) {
        size += 16 + 2 * static_cast<std::size_t>(std::max(p.lines, 0)) + 24 * p.entries.size();
    }
    return size;
}

} // namespace

std::string EncodeEscP(const Document& doc) {
    std::string out;
    {
        Bytes bytes(out, estimatedSize(doc));
        Encoder encoder(bytes);
        for (const Page& p : doc.pages) {
            encoder.page(p);
        }
    }
    return out;
}

} // namespace textprint
