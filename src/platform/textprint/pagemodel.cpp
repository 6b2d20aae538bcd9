/*
 * Works out pitches and character widths, and manages the memory behind a page's texts. Entries
 * hold views into their page's store, so moving a page hands over the blocks while copying one
 * must store every text again. Sorting reorders only the entries; the stored bytes stay where they
 * are.
 */
#include "textprint/pagemodel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace textprint {

namespace {

// Pitch of each default-pitch value, in the order of TFonteTamanhoPadrao.
constexpr std::array<int, 6> kDefaultPitches = {5, 10, 12, 17, 20, 15};

// The pitch bits, lowest first, with the pitch each selects.
constexpr std::array<std::pair<unsigned, int>, 5> kPitchBits = {{
    {Atributo::Cpp10, 10},
    {Atributo::Cpp12, 12},
    {Atributo::Cpp17, 17},
    {Atributo::Cpp20, 20},
    {Atributo::Cpp15, 15},
}};

} // namespace

int CppDe(TFonteTamanhoPadrao fonte) {
    // Indexed by enum position, so both orders must match; at() throws on a value outside the
    // table.
    return kDefaultPitches.at(static_cast<std::size_t>(fonte));
}

int LppDe(TTamanhoQteLPP lpp) {
    return lpp == TTamanhoQteLPP::Seis ? 6 : 8;
}

int PitchOf(unsigned attrs, int defaultCpi) {
    // The table runs from the lowest bit up, so the first hit wins: attrs 48 (Cpp10 and Cpp12)
    // gives 10.
    for (const auto& [bit, cpi] : kPitchBits) {
        if ((attrs & bit) != 0) {
            return cpi;
        }
    }
    return defaultCpi;
}

int CharWidth120(unsigned attrs, int defaultCpi) {
    const int cpi = PitchOf(attrs, defaultCpi);
    // Without a pitch bit defaultCpi is the divisor and must not be 0. Attrs 24 (Cpp10 and
    // Expandido) gives 120 / 10 = 12, doubled to 24.
    const int width = cpi == 5 ? 24 : cpi == 17 ? 7 : 120 / cpi;
    const bool doubled = cpi != 5 && (attrs & Atributo::Expandido) != 0;
    return doubled ? 2 * width : width;
}

namespace {

// Texts go into blocks of this size; a longer text gets a block of its own size.
constexpr std::size_t kTextBlock = 8 * 1024;

} // namespace

// The source's cursor is cleared with its blocks, so a later Keep there opens a new block instead
// of writing into one it gave away.
TextStore::TextStore(TextStore&& other) noexcept
    : blocks_(std::move(other.blocks_)), next_(std::exchange(other.next_, nullptr)),
      left_(std::exchange(other.left_, 0)) {}

TextStore& TextStore::operator=(TextStore&& other) noexcept {
    blocks_ = std::move(other.blocks_);
    next_ = std::exchange(other.next_, nullptr);
    left_ = std::exchange(other.left_, 0);
    return *this;
}

// What was left of the previous block stays unused. When the vector grows only the pointers move,
// so earlier views remain valid.
void TextStore::startBlock(std::size_t size) {
    const std::size_t blockSize = std::max(kTextBlock, size);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
    next_ = blocks_.back().get();
    left_ = blockSize;
}

Page::Page(const Page& other)
    : lines(other.lines), columns(other.columns), lpi(other.lpi), cpi(other.cpi) {
    entries.reserve(other.entries.size());
    for (const Entry& e : other.entries) {
        // Copying the entries directly would leave their views pointing into the other page's
        // store.
        Add(e.line, e.col, e.text, e.attrs);
    }
}

Page& Page::operator=(const Page& other) {
    if (this != &other) {
        // The copy is finished before this page changes, so a failed allocation leaves it as it
        // was.
        Page copy(other);
        *this = std::move(copy);
    }
    return *this;
}

int Page::lastLine() const {
    int last = lines;
    for (const Entry& e : entries) {
        last = std::max(last, e.line);
    }
    return last;
}

void SortEntries(Page& page) {
    const auto before = [](const Entry& a, const Entry& b) {
        return a.line != b.line ? a.line < b.line : a.col < b.col;
    };
    // Entries added in reading order pass this linear check and skip the sort.
    if (std::is_sorted(page.entries.begin(), page.entries.end(), before)) {
        return;
    }
    std::stable_sort(page.entries.begin(), page.entries.end(), before);
}

} // namespace textprint
