#pragma once
// The pages a text-page document is made of: a character grid per page (lines by columns at a
// default pitch and line spacing) and the texts placed on it, each with its font attributes.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace textprint {

// Font-attribute bits accepted by TRDprint::ImpF. A set without a pitch bit prints at the page's
// default pitch; with several pitch bits the lowest bit wins.
namespace Atributo {
inline constexpr unsigned Negrito = 1;    // bold
inline constexpr unsigned Italico = 2;    // italic
inline constexpr unsigned Sublinhado = 4; // underline
inline constexpr unsigned Expandido = 8;  // expanded (double width)
inline constexpr unsigned Cpp10 = 16;     // 10 characters per inch
inline constexpr unsigned Cpp12 = 32;     // 12 characters per inch
inline constexpr unsigned Cpp17 = 64;     // 17 characters per inch
inline constexpr unsigned Cpp20 = 128;    // 20 characters per inch
inline constexpr unsigned Cpp15 = 256;    // 15 characters per inch
inline constexpr unsigned Pitches = Cpp10 | Cpp12 | Cpp17 | Cpp20 | Cpp15;
inline constexpr unsigned Todos = 511;
} // namespace Atributo

// Default pitch of a page, in the order the component has always listed them.
enum class TFonteTamanhoPadrao { S05cpp, S10cpp, S12cpp, S17cpp, S20cpp, S15cpp };

// Line spacing: six or eight lines per inch.
enum class TTamanhoQteLPP { Seis, Oito };

int CppDe(TFonteTamanhoPadrao fonte); // 5, 10, 12, 17, 20 or 15
int LppDe(TTamanhoQteLPP lpp);        // 6 or 8

// The pitch (characters per inch) a text prints at: the pitch bit of attrs, else defaultCpi.
int PitchOf(unsigned attrs, int defaultCpi);

// Width of one character in 1/120 inch, the unit in which every pitch of a dot-matrix printer is
// whole: 5 cpi 24, 10 cpi 12, 12 cpi 10, 15 cpi 8, 17 cpi 7 (17.14 cpi), 20 cpi 6. Expanded
// doubles it, except at 5 cpi, which already is expanded 10 cpi.
int CharWidth120(unsigned attrs, int defaultCpi);

// One text placed on a page. Lines and columns count from 1; text is UTF-8, held by the page the
// entry belongs to (see Page::Add).
struct Entry {
    int line = 1;
    int col = 1;
    std::string_view text;
    unsigned attrs = 0;
};

// Where a page keeps the bytes of its texts: blocks that never move once taken, so a text kept
// here stays where it is while the page grows, and when the page itself is moved.
class TextStore {
public:
    TextStore() = default;
    TextStore(TextStore&& other) noexcept;
    TextStore& operator=(TextStore&& other) noexcept;
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;
    ~TextStore() = default;

    // A copy of the text, held until the store is dropped.
    std::string_view Keep(std::string_view text) {
        if (text.empty()) {
            return {};
        }
        if (text.size() > left_) {
            startBlock(text.size());
        }
        char* const kept = next_;
        std::memcpy(kept, text.data(), text.size());
        next_ += text.size();
        left_ -= text.size();
        return {kept, text.size()};
    }

private:
    // Takes a new block with room for at least `size` bytes.
    void startBlock(std::size_t size);

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
};

// One page: its grid geometry and its entries (sorted by line, then column, once finished).
// Entries come in through Add, which keeps their texts in the page; a copy of a page holds
// copies of the texts.
struct Page {
    int lines = 72;
    int columns = 170;
    int lpi = 6;
    int cpi = 20;
    std::vector<Entry> entries;

    Page() = default;
    Page(const Page& other);
    Page& operator=(const Page& other);
    Page(Page&&) noexcept = default;
    Page& operator=(Page&&) noexcept = default;
    ~Page() = default;

    // Places a text on the page as it stands (no checks: the print component checks positions).
    void Add(int line, int col, std::string_view text, unsigned attrs = 0) {
        entries.push_back(Entry{line, col, texts_.Keep(text), attrs});
    }

    // Highest line the page reaches: its length, or a later line holding an entry.
    int lastLine() const;

private:
    TextStore texts_;
};

struct Document {
    std::vector<Page> pages;
};

// Sorts the entries by line, then column; entries at one position keep the order they came in.
void SortEntries(Page& page);

} // namespace textprint
