#include "textprint/jsondump.h"

#include "textprint/codepage.h"
#include "textprint/outputfile.h"
#include "textprint/piecebuffer.h"

#include <string_view>
#include <vector>

namespace textprint {

namespace {

using namespace std::string_view_literals;

// Room every token but a text needs at most: a key and a number.
constexpr std::size_t kTokenRoom = 64;

bool plain(unsigned char c) {
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

// The byte at pos that is not plain, or the UTF-8 sequence it starts; the bytes it took.
std::size_t writeSpecial(PieceBuffer& w, std::string_view text, std::size_t pos) {
    w.Room(8);
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c >= 0x80) {
        std::size_t len = 0;
        DecodeUtf8At(text, pos, len);
        w.Put(len == 1 ? "\xEF\xBF\xBD"sv : text.substr(pos, len));
        return len;
    }
    switch (c) {
    case '"':
    case '\\':
        w.Put('\\');
        w.Put(static_cast<char>(c));
        break;
    case '\n':
        w.Put("\\n"sv);
        break;
    case '\r':
        w.Put("\\r"sv);
        break;
    case '\t':
        w.Put("\\t"sv);
        break;
    default: {
        static constexpr char kHex[] = "0123456789abcdef";
        w.Put("\\u00"sv);
        w.Put(kHex[c >> 4]);
        w.Put(kHex[c & 0xF]);
    }
    }
    return 1;
}

// A text inside a JSON string, quotes aside. A well-formed UTF-8 sequence is its own encoding
// and is copied as it stands; each byte of a malformed one becomes U+FFFD.
void writeText(PieceBuffer& w, std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Most texts need no escapes: the run up to the first byte that does goes in one piece.
        std::size_t end = pos;
        while (end < text.size() && plain(static_cast<unsigned char>(text[end]))) {
            ++end;
        }
        w.Bytes(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size()) {
            pos += writeSpecial(w, text, pos);
        }
    }
}

void writeEntry(PieceBuffer& w, const Entry& e) {
    w.Room(kTokenRoom);
    w.Put(R"({"line":)"sv);
    w.Number(e.line);
    w.Put(R"(,"col":)"sv);
    w.Number(e.col);
    w.Put(R"(,"text":")"sv);
    writeText(w, e.text);
    w.Room(kTokenRoom);
    w.Put(R"(","attrs":)"sv);
    w.Number(e.attrs);
    w.Put('}');
}

// The items of an array, brackets aside, a comma between two.
template <typename Item>
void writeArray(PieceBuffer& w, const std::vector<Item>& items,
                void (*writeItem)(PieceBuffer&, const Item&)) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != 0) {
            w.Room(1);
            w.Put(',');
        }
        writeItem(w, items[i]);
    }
}

void writePage(PieceBuffer& w, const Page& p) {
    w.Room(2 * kTokenRoom);
    w.Put(R"({"lines":)"sv);
    w.Number(p.lines);
    w.Put(R"(,"columns":)"sv);
    w.Number(p.columns);
    w.Put(R"(,"lpi":)"sv);
    w.Number(p.lpi);
    w.Put(R"(,"cpi":)"sv);
    w.Number(p.cpi);
    w.Put(R"(,"entries":[)"sv);
    writeArray(w, p.entries, writeEntry);
    w.Room(2);
    w.Put("]}"sv);
}

void writeDump(const Document& doc, PieceBuffer::HandOn handOn) {
    PieceBuffer w(std::move(handOn));
    w.Room(kTokenRoom);
    w.Put(R"({"pages":[)"sv);
    writeArray(w, doc.pages, writePage);
    w.Room(4);
    w.Put("]}\n"sv);
    w.Flush();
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
    writeDump(doc, [&out](std::string_view bytes) { out += bytes; });
    return out;
}

void WriteJsonDump(const Document& doc, const std::string& path) {
    WriteOutputWith(path, [&doc](rtl::OutputFile& file) {
        writeDump(doc, [&file](std::string_view bytes) { file.Write(bytes); });
    });
}

} // namespace textprint
