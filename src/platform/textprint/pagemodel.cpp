#include "textprint/pagemodel.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

int Page::lastLine() const {
    int last = lines;
    for (const Entry& e : entries) {
        last = std::max(last, e.line);
    }
    return last;
}

namespace {

// The widest span of lines sorted by counting; the kit's pages stay well within it.
constexpr long long kCountedLines = 4096;

// The order of the entries by line, then column, then arrival: a counting pass by line (stable),
// then each line's few entries put in column order by insertion (stable as well).
std::vector<std::uint32_t> countedOrder(const std::vector<Entry>& entries, int firstLine,
                                        int lastLine) {
    const auto slot = [firstLine](const Entry& e) {
        return static_cast<std::size_t>(e.line - firstLine);
    };
    std::vector<std::uint32_t> next(static_cast<std::size_t>(lastLine - firstLine) + 2, 0);
    for (const Entry& e : entries) {
        ++next[slot(e) + 1];
    }
    for (std::size_t i = 1; i < next.size(); ++i) {
        next[i] += next[i - 1];
    }
    std::vector<std::uint32_t> order(entries.size());
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        order[next[slot(entries[i])]++] = i;
    }
    for (std::size_t begin = 0; begin < order.size();) {
        const int line = entries[order[begin]].line;
        std::size_t end = begin + 1;
        while (end < order.size() && entries[order[end]].line == line) {
            ++end;
        }
        for (std::size_t i = begin + 1; i < end; ++i) {
            const std::uint32_t moving = order[i];
            std::size_t j = i;
            for (; j > begin && entries[order[j - 1]].col > entries[moving].col; --j) {
                order[j] = order[j - 1];
            }
            order[j] = moving;
        }
        begin = end;
    }
    return order;
}

// The same order for any lines, by sorting small keys (place, then arrival).
std::vector<std::uint32_t> keyedOrder(const std::vector<Entry>& entries) {
    struct Key {
        std::uint64_t place; // line, then column, both kept in order as unsigned numbers
        std::uint32_t arrival;
        bool operator<(const Key& other) const {
            return place != other.place ? place < other.place : arrival < other.arrival;
        }
    };
    const auto ordered = [](int n) { return static_cast<std::uint32_t>(n) ^ 0x80000000U; };
    std::vector<Key> keys;
    keys.reserve(entries.size());
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        keys.push_back(
            {(std::uint64_t{ordered(entries[i].line)} << 32) | ordered(entries[i].col), i});
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::uint32_t> order;
    order.reserve(keys.size());
    for (const Key& key : keys) {
        order.push_back(key.arrival);
    }
    return order;
}

} // namespace

void SortEntries(Page& page) {
    auto& entries = page.entries;
    const auto before = [](const Entry& a, const Entry& b) {
        return a.line != b.line ? a.line < b.line : a.col < b.col;
    };
    if (std::is_sorted(entries.begin(), entries.end(), before)) {
        return;
    }
    // The order is worked out on indexes; then each entry, which holds its text, moves once.
    const auto [lowest, highest] =
        std::minmax_element(entries.begin(), entries.end(),
                            [](const Entry& a, const Entry& b) { return a.line < b.line; });
    std::vector<std::uint32_t> from =
        static_cast<long long>(highest->line) - lowest->line < kCountedLines
            ? countedOrder(entries, lowest->line, highest->line)
            : keyedOrder(entries);
    // The entries take their places in the vector itself, one cycle of the permutation at a time:
    // place i receives entry from[i]; a place done is marked by from[i] == i.
    for (std::uint32_t start = 0; start < from.size(); ++start) {
        if (from[start] == start) {
            continue;
        }
        Entry held = std::move(entries[start]);
        std::uint32_t place = start;
        while (from[place] != start) {
            const std::uint32_t next = from[place];
            entries[place] = std::move(entries[next]);
            from[place] = place;
            place = next;
        }
        entries[place] = std::move(held);
        from[place] = place;
    }
}

} // namespace textprint
