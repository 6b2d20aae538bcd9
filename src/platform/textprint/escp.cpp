#include "textprint/escp.h"

#include "textprint/codepage.h"
#include "textprint/piecebuffer.h"

#include <algorithm>
#include <string_view>

namespace textprint {

namespace {

using namespace std::string_view_literals;

constexpr char ESC = '\x1B';
constexpr char SI = '\x0F';
constexpr char DC2 = '\x12';
constexpr char FF = '\x0C';
constexpr std::string_view kLineEnd = "\r\n";

// Reset, then code page 850 assigned to character table 1 (ESC ( t: table 1, PC850) and that
// table selected. A printer keeps its own table assignments between jobs, and one left at its
// factory setting (PC437) would print the accented capitals as box and Greek characters.
constexpr std::string_view kPrologue = "\x1B@"
                                       "\x1B(t\x03\x00\x01\x03\x00"
                                       "\x1Bt\x01"sv;

// What the printer is set to.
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

// Room the codes before a text need at most: a mode switch and a head move.
constexpr std::size_t kCodesRoom = 32;

class Encoder {
public:
    explicit Encoder(PieceBuffer& out) : out_(out) {
        out_.Room(kPrologue.size());
        out_.Put(kPrologue);
    }

    void page(const Page& p) {
        setGeometry(p);
        const Mode plain = modeFor(0, p.cpi);
        // Head positions are counted in 1/120 inch, the unit every pitch is whole in; the
        // page's grid column is one default-pitch character wide.
        const int grid = std::max(CharWidth120(0, p.cpi), 1);
        int head = 0; // every page starts at the margin: the page before ended its last line
        int line = 1;
        // Most entries share their attributes with the entry before: their mode is kept.
        unsigned attrs = 0;
        Mode mode = plain;
        int width = CharWidth120(0, p.cpi);
        for (const Entry& e : p.entries) {
            if (line < e.line) {
                lineEnds(e.line - line);
                line = e.line;
                head = 0;
            }
            if (e.attrs != attrs) {
                attrs = e.attrs;
                mode = modeFor(attrs, p.cpi);
                width = CharWidth120(attrs, p.cpi);
            }
            out_.Room(kCodesRoom);
            switchTo(mode);
            head = moveTo(head, (e.col - 1) * grid, grid, mode == plain);
            head += static_cast<int>(text(e.text)) * width;
        }
        out_.Room(kLineEnd.size() + 1);
        if (!p.entries.empty()) {
            out_.Put(kLineEnd);
        }
        out_.Put(FF);
    }

private:
    // The text in code page 850; the characters it has.
    std::size_t text(std::string_view utf8) {
        if (utf8.size() > PieceBuffer::kSize) {
            const std::string bytes = EncodeCp850(utf8);
            out_.Bytes(bytes);
            return bytes.size();
        }
        out_.Room(utf8.size());
        char* const start = out_.Next();
        char* const end = WriteCp850(start, utf8);
        out_.Advance(end);
        return static_cast<std::size_t>(end - start);
    }

    void esc(std::string_view codes) {
        out_.Put(ESC);
        out_.Put(codes);
    }

    void lineEnds(int count) {
        for (int i = 0; i < count; ++i) {
            out_.Room(kLineEnd.size());
            out_.Put(kLineEnd);
        }
    }

    void setGeometry(const Page& p) {
        out_.Room(kCodesRoom);
        if (p.lpi != lpi_) {
            esc(p.lpi == 8 ? "0" : "2");
            lpi_ = p.lpi;
            lines_ = 0;
        }
        if (p.lines != lines_) {
            esc("C");
            if (p.lines <= 127) {
                out_.Put(static_cast<char>(std::max(p.lines, 1)));
            } else { // ESC C 0 n: the length in inches
                const int inches = std::clamp((p.lines + p.lpi - 1) / p.lpi, 1, 22);
                out_.Put('\0');
                out_.Put(static_cast<char>(inches));
            }
            lines_ = p.lines;
        }
    }

    // Within the room of kCodesRoom.
    void switchTo(const Mode& m) {
        if (m == mode_) {
            return;
        }
        if (m.base != mode_.base) {
            esc(m.base == 10 ? "P" : m.base == 12 ? "M" : "g");
        }
        if (m.condensed != mode_.condensed) {
            out_.Put(m.condensed ? SI : DC2);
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

    // Takes the head from `head` to `target` (1/120 inch) and returns where it is. Blanks get
    // there when the text prints in the page's default style and the head is on the grid to the
    // left of it; otherwise an absolute move (ESC $ nL nH) to the nearest 1/60 inch.
    int moveTo(int head, int target, int grid, bool plain) {
        if (head == target) {
            return head;
        }
        if (plain && head % grid == 0 && target > head) {
            out_.Repeat(static_cast<std::size_t>((target - head) / grid), ' ');
            return target;
        }
        const int sixtieths = (target + 1) / 2;
        out_.Put(ESC);
        out_.Put('$');
        out_.Put(static_cast<char>(sixtieths & 0xFF));
        out_.Put(static_cast<char>(sixtieths >> 8));
        return 2 * sixtieths;
    }

    PieceBuffer& out_;
    Mode mode_;     // as ESC @ leaves the printer
    int lpi_ = 0;   // line spacing not set yet
    int lines_ = 0; // page length not set yet
};

} // namespace

void WriteEscP(const Document& doc, const PieceBuffer::HandOn& out) {
    if (doc.pages.empty()) { // nothing to print: not even the printer is reset
        return;
    }
    PieceBuffer buffer(out);
    Encoder encoder(buffer);
    for (const Page& p : doc.pages) {
        encoder.page(p);
    }
    buffer.Flush();
}

std::string EncodeEscP(const Document& doc) {
    std::string out;
    WriteEscP(doc, [&out](std::string_view bytes) { out += bytes; });
    return out;
}

} // namespace textprint
