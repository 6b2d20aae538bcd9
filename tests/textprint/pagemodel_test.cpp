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

TEST(PageModel, SortsByLineThenColumnKeepingTheCallOrderAtOnePlace) {
    const std::vector<std::vector<Placed>> orders = {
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
        EXPECT_EQ(Contents(page), expected);
    }
}

} // namespace
} // namespace textprint
