#include "textprint/escp.h"

#include "textprint/codepage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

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
        if (used_ + n > out_.size()) {
            out_.resize(std::max(2 * out_.size(), used_ + n));
        }
        return out_.data() + used_;
    }
    void done(const char* end) { used_ = static_cast<std::size_t>(end - out_.data()); }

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
    std::string& out_;
    std::size_t used_;
};

// Eight bytes at a time: whether all of them are printable ASCII (0x20 to 0x7E), which code
// page 850 prints as they are.
bool allPrintable(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const std::uint64_t del = word ^ (kOnes * 0x7F);
    const bool below = ((word - kOnes * 0x20) & ~word & kHigh) != 0;
    const bool hasDel = ((del - kOnes) & ~del & kHigh) != 0;
    return !below && !hasDel && (word & kHigh) == 0;
}

// Whether a text of at least eight bytes is all printable ASCII: whole words, the last of them
// overlapping the one before when the length is not a multiple of eight.
bool allPrintable(std::string_view text) {
    std::uint64_t word = 0;
    for (std::size_t pos = 0; pos + 8 <= text.size(); pos += 8) {
        std::memcpy(&word, text.data() + pos, 8);
        if (!allPrintable(word)) {
            return false;
        }
    }
    std::memcpy(&word, text.data() + text.size() - 8, 8);
    return allPrintable(word);
}

// The code page 850 bytes of a UTF-8 text at `at` (room: one byte per byte of the text).
char* putCp850(char* at, std::string_view utf8) {
    if (utf8.size() >= 8 && allPrintable(utf8)) {
        std::memcpy(at, utf8.data(), utf8.size());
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

class Encoder {
public:
    explicit Encoder(Bytes& out) : out_(out) {
        esc("@");
        esc("t\x01");
    }

    void page(const Page& p) {
        setGeometry(p);
        const Mode plain = modeFor(0, p.cpi);
        const int column = CharWidth120(0, p.cpi);
        // Texts mostly keep the attributes of the one before: the mode is worked out and switched
        // to when they change (and for the page's first text, the printer keeping the mode the
        // page before left).
        bool switched = false;
        unsigned attrs = 0;
        bool wantedPlain = true;
        int width = column;
        int line = 1;
        for (const Entry& e : p.entries) {
            if (line < e.line) {
                endLines(e.line - line);
                line = e.line;
            }
            if (!switched || e.attrs != attrs) {
                attrs = e.attrs;
                const Mode wanted = modeFor(attrs, p.cpi);
                wantedPlain = wanted == plain;
                width = CharWidth120(attrs, p.cpi);
                switchTo(wanted);
                switched = true;
            }
            moveTo((e.col - 1) * column, column, wantedPlain);
            char* const start = out_.room(e.text.size());
            const char* end = putCp850(start, e.text);
            out_.done(end);
            head_ += static_cast<int>(end - start) * width;
        }
        if (!p.entries.empty()) {
            endLines(1);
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

    void switchTo(const Mode& m) {
        if (m == mode_) {
            return;
        }
        if (m.base != mode_.base) {
            esc(m.base == 10 ? "P" : m.base == 12 ? "M" : "g");
        }
        if (m.condensed != mode_.condensed) {
            out_.put(m.condensed ? SI : DC2);
        }
        if (m.wide != mode_.wide) {
            esc(m.wide ? "W\x01"sv : "W\x00"sv);
        }
        if (m.bold != mode_.bold) {
            esc(m.bold ? "E" : "F");
        }
        if (m.italic != mode_.italic) {
            esc(m.italic ? "4" : "5");
        }
        if (m.underline != mode_.underline) {
            esc(m.underline ? "-\x01"sv : "-\x00"sv);
        }
        mode_ = m;
    }

    // Puts the head at target (1/120 inch from the left margin).
    void moveTo(int target, int column, bool plain) {
        if (target == head_) {
            return;
        }
        if (plain && target > head_ && (target - head_) % column == 0) {
            const auto blanks = static_cast<std::size_t>((target - head_) / column);
            char* at = out_.room(blanks);
            std::memset(at, ' ', blanks);
            out_.done(at + blanks);
            head_ = target;
            return;
        }
        const int sixtieths = (target + 1) / 2;
        char* at = out_.room(4);
        at = Bytes::put(Bytes::put(at, ESC), '$');
        at = Bytes::put(at, static_cast<char>(sixtieths & 0xFF));
        out_.done(Bytes::put(at, static_cast<char>(sixtieths >> 8)));
        head_ = 2 * sixtieths;
    }

    // Ends the current line and count - 1 empty ones after it.
    void endLines(int count) {
        const auto bytes = 2 * static_cast<std::size_t>(count);
        char* at = out_.room(bytes);
        for (std::size_t i = 0; i < bytes; i += 2) {
            at[i] = CR;
            at[i + 1] = LF;
        }
        out_.done(at + bytes);
        head_ = 0;
    }

    Bytes& out_;
    Mode mode_;     // as ESC @ leaves the printer
    int lpi_ = 0;   // line spacing not set yet
    int lines_ = 0; // page length not set yet
    int head_ = 0;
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
