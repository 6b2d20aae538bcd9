#include "textprint/escp.h"

#include "textprint/codepage.h"

#include <algorithm>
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

class Encoder {
public:
    explicit Encoder(std::string& out) : out_(out) {
        esc("@");
        esc("t\x01");
    }

    void page(const Page& p) {
        setGeometry(p);
        const Mode plain = modeFor(0, p.cpi);
        const int column = CharWidth120(0, p.cpi);
        int line = 1;
        for (const Entry& e : p.entries) {
            for (; line < e.line; ++line) {
                endLine();
            }
            const Mode wanted = modeFor(e.attrs, p.cpi);
            switchTo(wanted);
            moveTo((e.col - 1) * column, column, wanted == plain);
            const std::string bytes = EncodeCp850(e.text);
            out_ += bytes;
            head_ += static_cast<int>(bytes.size()) * CharWidth120(e.attrs, p.cpi);
        }
        if (!p.entries.empty()) {
            endLine();
        }
        out_ += FF;
    }

private:
    void esc(std::string_view codes) {
        out_ += ESC;
        out_ += codes;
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
                out_ += static_cast<char>(std::max(p.lines, 1));
            } else {
                const int inches = std::clamp((p.lines + p.lpi - 1) / p.lpi, 1, 22);
                out_ += '\0';
                out_ += static_cast<char>(inches);
            }
            lines_ = p.lines;
        }
    }

    void switchTo(const Mode& m) {
        if (m.base != mode_.base) {
            esc(m.base == 10 ? "P" : m.base == 12 ? "M" : "g");
        }
        if (m.condensed != mode_.condensed) {
            out_ += m.condensed ? SI : DC2;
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
            out_.append(static_cast<std::size_t>((target - head_) / column), ' ');
            head_ = target;
            return;
        }
        const int sixtieths = (target + 1) / 2;
        esc("$");
        out_ += static_cast<char>(sixtieths & 0xFF);
        out_ += static_cast<char>(sixtieths >> 8);
        head_ = 2 * sixtieths;
    }

    void endLine() {
        out_ += CR;
        out_ += LF;
        head_ = 0;
    }

    std::string& out_;
    Mode mode_;     // as ESC @ leaves the printer
    int lpi_ = 0;   // line spacing not set yet
    int lines_ = 0; // page length not set yet
    int head_ = 0;
};

} // namespace

std::string EncodeEscP(const Document& doc) {
    std::string out;
    Encoder encoder(out);
    for (const Page& p : doc.pages) {
        encoder.page(p);
    }
    return out;
}

} // namespace textprint
