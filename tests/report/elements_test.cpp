// Element texts (display formats, Null, system variables), run-time visibility and size changes,
// report units, and the model's lookups and checks.

#include "rtl/datetime.h"
#include "support.h"

#include <gtest/gtest.h>

using namespace reporttest;
using rtl::Variant;

namespace {

// The report is given the address of the data source, so the source is declared first: members are
// destroyed in reverse order, and the report goes before the rows it points to.
class Elements : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        rpt.SetDataPipeline(&data);
        rpt.Detail().SetHeight(5);
    }
    // The clock is shared by the whole process, so the fixed time set by one test is cleared
    // before the next one runs.
    void TearDown() override { rtl::SetClock({}); }

    report::MemoryDataSource data{{"CODE", "PRICE", "WHEN", "NAME"}};
    report::Report rpt;
};

struct FormatCase {
    Variant value;
    const char* format;
    const char* expected;
};

TEST_F(Elements, DataTextFormatsNumbersDatesAndNull) {
    // Formats are written with a comma for thousands and a point for decimals, but the output
    // swaps them: 1234.5 under "#,0.0000" prints as "1.234,5000". The part after the semicolon
    // serves negative values. Null prints as empty text even with a format, and an empty format
    // prints the plain value.
    const std::vector<FormatCase> cases{
        {1234.5, "#,0.0000;-#,0.0000", "1.234,5000"},
        {-1234.5, "#,0.0000;-#,0.0000", "-1.234,5000"},
        {12, "#,0;-#,0", "12"},
        {std::int64_t{1234567}, "#,0", "1.234.567"},
        {rtl::EncodeDate(2024, 3, 9), "dd/mm/yyyy", "09/03/2024"},
        {Variant(), "#,0.00", ""},
        {"PICANHA", "", "PICANHA"},
        {7, "", "7"},
    };
    auto& field = AddField(rpt.Detail(), "value", "PRICE");
    for (const auto& c : cases) {
        data.AddRow({1, c.value, Variant(), "x"});
    }
    // The format changes per row from the band's event, as a report may do at run time.
    std::size_t row = 0;
    // Relies on the event firing exactly once per row, in row order. A second call for the same
    // row would shift every later format and read past the end of the cases.
    rpt.Detail().BeforePrint = [&] { field.SetDisplayFormat(cases[row++].format); };
    const auto texts = Named(rpt.Generate(), "value");
    // Stops the test on a wrong count, because the loop below uses one index for both lists.
    ASSERT_EQ(texts.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(texts[i].text, cases[i].expected) << "case " << i;
    }
}

TEST_F(Elements, SystemVariablesPrintTheRunStartAndThePageNumber) {
    // The hour is below ten on purpose: "h" prints 8 without a leading zero, while "nn" prints the
    // minutes as 05.
    rtl::SetClock([] { return rtl::EncodeDateTime(2024, 5, 17, 8, 5, 0); });
    auto& when = rpt.PageFooter().Add<report::SystemVariable>("when");
    when.SetDisplayFormat("dd/mm/yyyy h:nn");
    auto& date = rpt.PageFooter().Add<report::SystemVariable>("date");
    date.SetVarType(report::SystemVarType::PrintDate);
    auto& page = rpt.PageFooter().Add<report::SystemVariable>("page");
    page.SetVarType(report::SystemVarType::PageNumber);
    rpt.PageFooter().SetHeight(5);
    // Rows this tall make three of them need two pages: two on the first and one on the second,
    // which gives the page number something to count.
    rpt.Detail().SetHeight(100);
    data.AddRow({1, 1.0, Variant(), "a"});
    data.AddRow({2, 1.0, Variant(), "b"});
    data.AddRow({3, 1.0, Variant(), "c"});
    const auto document = rpt.Generate();
    ASSERT_EQ(document.Pages.size(), 2u);
    // Taken from the second page, whose footer repeats the start of the run.
    EXPECT_EQ(Named(document, "when")[1].text, "17/05/2024 8:05");
    EXPECT_EQ(Named(document, "date")[0].text, "17/05/2024");
    EXPECT_EQ(Named(document, "page")[0].text, "1");
    EXPECT_EQ(Named(document, "page")[1].text, "2");
}

TEST_F(Elements, HiddenElementsAndBandsAreNotPlaced) {
    AddField(rpt.Detail(), "code", "CODE");
    auto& name = AddField(rpt.Detail(), "name", "NAME", 40);
    AddLabel(rpt.PageHeader(), "caption", "Estoque");
    rpt.PageHeader().SetHeight(5);
    data.AddRow({1, 1.0, Variant(), "a"});
    data.AddRow({2, 1.0, Variant(), "b"});
    data.AddRow({3, 1.0, Variant(), "c"});
    // Hide the name on even codes only, from the band's event.
    rpt.Detail().BeforePrint = [&] {
        // Sets the flag both ways on each row. Only hiding on even codes would leave the name
        // hidden on row 3, after row 2 switched it off.
        name.SetVisible(data.FieldValue("CODE").AsInteger() % 2 != 0);
    };
    // Runs before the first page is laid out, so the header's height of 5 is never taken from the
    // body; with it, the first row would start at 11.35 instead of 6.35.
    rpt.BeforePrint = [&] { rpt.PageHeader().SetVisible(false); };
    const auto document = rpt.Generate();
    std::vector<std::string> names;
    for (const auto& p : Named(document, "name")) {
        names.push_back(p.text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(Named(document, "caption").empty());
    // The hidden page header gives its height to the body: the first row starts at the margin.
    EXPECT_DOUBLE_EQ(Named(document, "code")[0].top, 6.35);
}

TEST_F(Elements, PositionsInInchesReachTheOutputInMillimetres) {
    // Comes before any size is set, so that the numbers below are read as inches.
    rpt.SetUnitsOfMeasure(report::Units::Inches);
    rpt.Detail().SetHeight(0.1575);
    auto& text = AddField(rpt.Detail(), "desc", "NAME");
    text.SetBounds(0.6979, 0.0118, 2.5729, 0.1575);
    rpt.BeforePrint = [&] {
        // Replaces the width given by SetBounds, and the output must follow the later value: 3.418
        // in x 25.4 = 86.82 mm. The left edge is 0.6979 x 25.4 = 17.73 mm, to which the page
        // margin of 6.35 mm is added.
        text.SetWidth(3.418);
        text.SetLeft(0.6979);
    };
    data.AddRow({1, 1.0, Variant(), "a"});
    const auto placed = Named(rpt.Generate(), "desc");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0].width, 86.82, 0.005);
    EXPECT_NEAR(placed[0].left, 6.35 + 17.73, 0.005);
    EXPECT_NEAR(placed[0].top, 6.35 + 0.3, 0.005);
    // The getters still answer in inches, and the tight tolerance shows that passing through
    // millimetres does not round the stored value.
    EXPECT_NEAR(text.Width(), 3.418, 1e-12);
    EXPECT_NEAR(rpt.Detail().Height(), 0.1575, 1e-12);
}

TEST_F(Elements, ReportLooksUpElementsBandsAndChecksDevices) {
    auto& group = rpt.AddGroup("ppGroup1", "CODE");
    group.Header().SetName("ppGroupHeaderBand1");
    AddLabel(group.Header(), "ppLabel1", "x");
    // Compares addresses: the typed and the untyped lookup must return the same object, not a
    // copy.
    EXPECT_EQ(&rpt.Get<report::Label>("ppLabel1"), rpt.FindElement("ppLabel1"));
    // A name that exists with another type is an error just like an unknown name, so Get never
    // hands back a null to check.
    EXPECT_THROW(rpt.Get<report::DBText>("ppLabel1"), rtl::Exception);
    EXPECT_THROW(rpt.Get<report::Label>("nothing"), rtl::Exception);
    EXPECT_EQ(rpt.FindBand("ppGroupHeaderBand1"), &group.Header());
    EXPECT_EQ(rpt.FindGroup("ppGroup1"), &group);

    EXPECT_EQ(rpt.DeviceType(), "Screen");
    rpt.SetDeviceType(report::dtPDFFile);
    EXPECT_EQ(rpt.DeviceType(), "PDFFile");
    // The refused name must leave the earlier device in place, as the next line checks.
    EXPECT_THROW(rpt.SetDeviceType("Fax"), rtl::Exception);
    EXPECT_EQ(rpt.DeviceType(), "PDFFile");
    EXPECT_EQ(rpt.DefaultFileDeviceType(), "PDFFile");
}

// Having no data source differs from having one without rows: here the detail prints once, while
// an empty source prints no detail.
TEST_F(Elements, ReportWithoutDataPrintsItsDetailOnce) {
    report::Report plain;
    AddLabel(plain.Detail(), "only", "Hello");
    plain.Detail().SetHeight(5);
    const auto document = plain.Generate();
    ASSERT_EQ(document.Pages.size(), 1u);
    EXPECT_EQ(Texts(document), std::vector<std::string>{"Hello"});
}

TEST(MemoryDataSource, FieldsByNameWithoutCaseAndRowChecks) {
    report::MemoryDataSource data({"Codigo", "Nome"}, {{1, "a"}, {2, "b"}});
    EXPECT_EQ(data.FieldIndex("NOME"), 1);
    // An unknown field gives -1 here but throws in FieldValue, so code that only wants to ask
    // whether a field exists should use the index.
    EXPECT_EQ(data.FieldIndex("other"), -1);
    data.First();
    data.Next();
    EXPECT_EQ(data.FieldValue("codigo").AsInteger(), 2);
    EXPECT_THROW(data.FieldValue("other"), rtl::Exception);
    // Steps past the second and last row, after which reading a value throws instead of repeating
    // that row.
    data.Next();
    EXPECT_TRUE(data.Eof());
    EXPECT_THROW(data.Value(0), rtl::Exception);
    // One value for two fields is refused, so each stored row has a value for every field.
    EXPECT_THROW(data.AddRow({1}), rtl::Exception);
}

} // namespace
