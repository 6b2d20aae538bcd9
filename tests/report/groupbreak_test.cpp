// Group breaks: which headers and footers print around which rows, through the whole engine.

#include "report/groupbreaks.h"
#include "support.h"

#include <gtest/gtest.h>

using namespace reporttest;
using rtl::Variant;

namespace {

// Row i is made of outer[i] and inner[i], so inner must be empty or at least as long as outer.
struct BreakCase {
    const char* title;
    std::vector<Variant> outer;
    std::vector<Variant> inner; // empty: one group only
    std::vector<std::string> expected;
};

// A report whose group bands each print one label ("H1", "F2", ...) and whose detail prints
// "D" and the row's values; the footers also print the break value they close.
std::vector<std::string> RunGroups(const BreakCase& c) {
    EnsureApp();
    const bool nested = !c.inner.empty();
    std::vector<std::string> fields{"A", "B"};
    report::MemoryDataSource data(fields);
    for (std::size_t i = 0; i < c.outer.size(); ++i) {
        // With a single group, field B still needs a value, because AddRow refuses a row shorter
        // than the field list.
        data.AddRow({c.outer[i], nested ? c.inner[i] : Variant("-")});
    }
    report::Report rpt;
    rpt.PrinterSetup().PaperHeight = 2000; // one page: only the order matters here
    rpt.SetDataPipeline(&data);
    // Groups nest in the order they are added, outermost first, so G1 has to come before G2.
    auto& g1 = rpt.AddGroup("G1", "A");
    AddLabel(g1.Header(), "h1", "H1");
    AddLabel(g1.Footer(), "f1", "F1");
    // The footer must show the value of the group it closes, not of the row that caused the break:
    // for 1, 1, 2 the first footer reads "F11", and "F12" comes only at the end.
    AddField(g1.Footer(), "f1value", "A");
    g1.Header().SetHeight(4);
    g1.Footer().SetHeight(4);
    if (nested) {
        auto& g2 = rpt.AddGroup("G2", "B");
        AddLabel(g2.Header(), "h2", "H2");
        AddLabel(g2.Footer(), "f2", "F2");
        g2.Header().SetHeight(4);
        g2.Footer().SetHeight(4);
    }
    AddLabel(rpt.Detail(), "d", "D");
    AddField(rpt.Detail(), "da", "A");
    if (nested) {
        AddField(rpt.Detail(), "db", "B");
    }
    rpt.Detail().SetHeight(4);
    AddLabel(rpt.Summary(), "s", "S");
    rpt.Summary().SetHeight(4);

    const auto document = rpt.Generate();
    std::vector<std::string> events;
    for (const auto& p : Flatten(document)) {
        // Values are glued to the label before them, so "D", "1" and "x" become the single event
        // "D1x". This needs each band's label to come out ahead of its fields; a value at the very
        // start would call back() on an empty vector.
        if (p.name == "da" || p.name == "db" || p.name == "f1value") {
            events.back() += p.text;
        } else {
            events.push_back(p.text);
        }
    }
    return events;
}

void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.title;
}

class GroupBreakTable : public ::testing::TestWithParam<BreakCase> {};

TEST_P(GroupBreakTable, HeadersAndFootersFollowTheValues) {
    const BreakCase& c = GetParam();
    EXPECT_EQ(RunGroups(c), c.expected) << c.title;
}

// Footers close from the inside out and headers open from the outside in. For rows (1, x) and (2,
// x), the change from 1 to 2 prints F2, F11, H1, H2, although the inner value stayed x. Null
// prints as nothing, so a Null group closes with a bare "F1". Tests are named by index because the
// titles hold spaces and punctuation, which test names can't.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupBreakTable,
    ::testing::Values(BreakCase{"one group, break on the last row",
                                {1, 1, 2},
                                {},
                                {"H1", "D1", "D1", "F11", "H1", "D2", "F12", "S"}},
                      BreakCase{"Null is a value of its own",
                                {Variant(), Variant(), 1, Variant()},
                                {},
                                {"H1", "D", "D", "F1", "H1", "D1", "F11", "H1", "D", "F1", "S"}},
                      BreakCase{"a value equal as a number does not break",
                                {1, 1.0, 2.5},
                                {},
                                {"H1", "D1", "D1", "F11", "H1", "D2,5", "F12,5", "S"}},
                      BreakCase{"nested: inner break closes only the inner group",
                                {1, 1, 1, 2},
                                {"x", "y", "y", "y"},
                                {"H1", "H2", "D1x", "F2", "H2", "D1y", "D1y", "F2", "F11", "H1",
                                 "H2", "D2y", "F2", "F12", "S"}},
                      BreakCase{
                          "nested: an outer break reopens the inner group on the same inner value",
                          {1, 2},
                          {"x", "x"},
                          {"H1", "H2", "D1x", "F2", "F11", "H1", "H2", "D2x", "F2", "F12", "S"}},
                      BreakCase{"nested with Null in the inner field",
                                {1, 1, 1},
                                {Variant(), Variant(), "z"},
                                {"H1", "H2", "D1", "D1", "F2", "H2", "D1z", "F2", "F11", "S"}},
                      BreakCase{"no rows: no group band, the summary still prints", {}, {}, {"S"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(GroupTracker, ReturnsTheOutermostChangedLevel) {
    // Three levels, numbered from 0 for the outermost. Advance compares a row with the one before
    // it and returns the first level that differs; a result of 3, the number of levels, means that
    // no group breaks.
    report::GroupTracker tracker(3);
    // The first row has nothing to be compared with, so it counts as a change at level 0 and opens
    // every group.
    EXPECT_EQ(tracker.Advance({1, "a", Variant()}), 0u);
    EXPECT_EQ(tracker.Advance({1, "a", Variant()}), 3u);
    // Only the innermost value moved, from Null to 5, so level 2 breaks and the two outer groups
    // stay open.
    EXPECT_EQ(tracker.Advance({1, "a", 5}), 2u);
    EXPECT_EQ(tracker.Advance({1, "b", 5}), 1u);
    EXPECT_EQ(tracker.Advance({2, "b", 5}), 0u);
    // A row must bring one value per level; two values for three levels throw.
    EXPECT_THROW(tracker.Advance({2, "b"}), rtl::Exception);
}

TEST(GroupBreaks, UnknownBreakFieldIsAnError) {
    EnsureApp();
    report::MemoryDataSource data({"A"}, {{1}});
    report::Report rpt;
    rpt.SetDataPipeline(&data);
    // Adding the group with an unknown field is accepted here; the name is checked against the
    // data only when the report is generated.
    rpt.AddGroup("G1", "MISSING");
    EXPECT_THROW(rpt.Generate(), rtl::Exception);
}

} // namespace
