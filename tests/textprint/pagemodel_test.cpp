// A page's entries: their texts live in the page (through copies and moves of it, and past the
// first storage block), and sorting puts them by line, then column, keeping the call order at one
// place, for any line numbers.

#include "textprint/pagemodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace textprint {
namespace {

using Placed = std::tuple<int, int, std::string, unsigned>;

std::vector<Placed> Contents(const Page& page) {
    std::vector<Placed> placed;
    for (const Entry& e : page.entries) {
        placed.emplace_back(e.line, e.col, std::string(e.text), e.attrs);
    }
    return placed;
}

// Texts of every size up to past a storage block, each made from a buffer that is overwritten
// right after: the page must hold its own bytes.
TEST(PageModel, KeepsItsOwnCopyOfEveryText) {
    Page page;
    std::vector<Placed> expected;
    std::string buffer;
    for (int i = 0; i < 400; ++i) {
        buffer.assign(static_cast<std::size_t>(i * 53 % 9000), static_cast<char>('A' + i % 26));
        page.Add(i + 1, 1, buffer, 0);
        expected.emplace_back(i + 1, 1, buffer, 0);
        buffer.assign(buffer.size(), '#');
    }
    EXPECT_EQ(Contents(page), expected);
}

TEST(PageModel, CopiesHoldTheirOwnTextsAndMovesKeepThem) {
    std::vector<Placed> expected;
    Page copied;
    {
        Page original;
        original.lines = 33;
        for (int i = 1; i <= 50; ++i) {
            const std::string text = "ITEM " + std::to_string(i);
            original.Add(i, i, text, static_cast<unsigned>(i % 3));
            expected.emplace_back(i, i, text, i % 3);
        }
        copied = original;
        Page moved = std::move(original);
        EXPECT_EQ(Contents(moved), expected);
    }
    EXPECT_EQ(copied.lines, 33);
    EXPECT_EQ(Contents(copied), expected); // the original and its storage are gone
    Page second(copied);
    copied.Add(99, 1, "LATER", 0);
    EXPECT_EQ(Contents(second), expected);
}

std::string Named(char prefix, int n) {
    std::string name(1, prefix);
    name += std::to_string(n);
    return name;
}

// Runs as a form's page brings them: a header block, the item lines, a footer reaching back into
// the items, each overlapping the next in a few lines, with places shared across runs.
std::vector<Placed> FormRuns() {
    std::vector<Placed> order;
    const int runs[][3] = {{6, 26, 5}, {24, 47, 9}, {37, 59, 3}, {2, 8, 2}, {59, 59, 4}};
    int n = 0;
    for (const auto& [first, last, perLine] : runs) {
        for (int line = first; line <= last; ++line) {
            for (int k = 0; k < perLine; ++k) {
                order.emplace_back(line, 5 + 20 * k, Named('r', n++), 0u);
            }
        }
    }
    return order;
}

// Many short runs and many entries at one place, in a fixed pseudo-random order.
std::vector<Placed> Scattered() {
    std::vector<Placed> order;
    unsigned seed = 12345;
    for (int n = 0; n < 400; ++n) {
        seed = seed * 1103515245u + 12345u;
        const int line = static_cast<int>((seed >> 16) % 12);
        const int col = static_cast<int>((seed >> 8) % 4);
        order.emplace_back(line, col, Named('s', n), 0u);
    }
    return order;
}

// One line holding many entries from right to left, two at each column.
std::vector<Placed> LongLineBackwards() {
    std::vector<Placed> order{{9, 1, "next", 0u}};
    for (int n = 0; n < 80; ++n) {
        order.emplace_back(8, 100 - n / 2, Named('b', n), 0u);
    }
    return order;
}

TEST(PageModel, SortsByLineThenColumnKeepingTheCallOrderAtOnePlace) {
    const std::vector<std::vector<Placed>> orders = {
        FormRuns(),
        Scattered(),
        LongLineBackwards(),
        // form-sized lines and columns
        {{30, 5, "c", 0}, {7, 148, "n", 8}, {7, 5, "a", 0}, {30, 5, "d", 1}, {2, 90, "z", 0}},
        // lines and columns no form reaches, negative ones included
        {{70000, 2, "far", 0},
         {-3, 1, "neg", 0},
         {70000, 1, "far1", 0},
         {-3, 1, "neg2", 0},
         {5, 100000, "wide", 0}},
    };
    for (const auto& order : orders) {
        Page page;
        for (const auto& [line, col, text, attrs] : order) {
            page.Add(line, col, text, attrs);
        }
        std::vector<Placed> expected = order;
        std::stable_sort(expected.begin(), expected.end(), [](const Placed& a, const Placed& b) {
            return std::tie(std::get<0>(a), std::get<1>(a)) <
                   std::tie(std::get<0>(b), std::get<1>(b));
        });
        SortEntries(page);
        EXPECT_EQ(Contents(page), expected) << "entries: " << order.size();
    }
}

} // namespace
} // namespace textprint
