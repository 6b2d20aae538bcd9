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
    return kDefaultPitches.at(static_cast<std::size_t>(fonte));
}

int LppDe(TTamanhoQteLPP lpp) {
    return lpp == TTamanhoQteLPP::Seis ? 6 : 8;
}

int PitchOf(unsigned attrs, int defaultCpi) {
    for (const auto& [bit, cpi] : kPitchBits) {
        if ((attrs & bit) != 0) {
            return cpi;
        }
    }
    return defaultCpi;
}

int CharWidth120(unsigned attrs, int defaultCpi) {
    const int cpi = PitchOf(attrs, defaultCpi);
    const int width = cpi == 5 ? 24 : cpi == 17 ? 7 : 120 / cpi;
    const bool doubled = cpi != 5 && (attrs & Atributo::Expandido) != 0;
    return doubled ? 2 * width : width;
}

namespace {

// Texts go into blocks of this size; a longer text gets a block of its own size.
constexpr std::size_t kTextBlock = 8 * 1024;

} // namespace

TextStore::TextStore(TextStore&& other) noexcept
    : blocks_(std::move(other.blocks_)), next_(std::exchange(other.next_, nullptr)),
      left_(std::exchange(other.left_, 0)) {}

TextStore& TextStore::operator=(TextStore&& other) noexcept {
    blocks_ = std::move(other.blocks_);
    next_ = std::exchange(other.next_, nullptr);
    left_ = std::exchange(other.left_, 0);
    return *this;
}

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
        Add(e.line, e.col, e.text, e.attrs);
    }
}

Page& Page::operator=(const Page& other) {
    if (this != &other) {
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

namespace {

bool before(const Entry& a, const Entry& b) {
    return a.line != b.line ? a.line < b.line : a.col < b.col;
}

// Where each run of entries already in order begins, and the end: a form's page comes as a few
// such runs (the header, the item lines, the footer, blocks placed between them).
std::vector<std::size_t> runBounds(const std::vector<Entry>& entries) {
    std::vector<std::size_t> bounds{0};
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (before(entries[i], entries[i - 1])) {
            bounds.push_back(i);
        }
    }
    bounds.push_back(entries.size());
    return bounds;
}

} // namespace

// Merges neighbouring runs, two by two, until one is left. A merge takes from the earlier run
// first at equal places, so entries at one place keep the order they came in.
void SortEntries(Page& page) {
    std::vector<Entry>& entries = page.entries;
    if (std::is_sorted(entries.begin(), entries.end(), before)) {
        return;
    }
    std::vector<std::size_t> bounds = runBounds(entries);
    if (bounds.size() <= 2) {
        return;
    }
    std::vector<Entry> merged(entries.size());
    while (bounds.size() > 2) {
        std::vector<std::size_t> next{0};
        std::size_t k = 0;
        for (; k + 2 < bounds.size(); k += 2) {
            std::merge(entries.begin() + static_cast<std::ptrdiff_t>(bounds[k]),
                       entries.begin() + static_cast<std::ptrdiff_t>(bounds[k + 1]),
                       entries.begin() + static_cast<std::ptrdiff_t>(bounds[k + 1]),
                       entries.begin() + static_cast<std::ptrdiff_t>(bounds[k + 2]),
                       merged.begin() + static_cast<std::ptrdiff_t>(bounds[k]), before);
            next.push_back(bounds[k + 2]);
        }
        if (k + 1 < bounds.size()) { // a last run without a partner moves as it is
            std::copy(entries.begin() + static_cast<std::ptrdiff_t>(bounds[k]), entries.end(),
                      merged.begin() + static_cast<std::ptrdiff_t>(bounds[k]));
            next.push_back(entries.size());
        }
        entries.swap(merged);
        bounds = std::move(next);
    }
}

} // namespace textprint
