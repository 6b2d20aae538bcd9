// The report engine to PDF against a plain QPdfWriter loop that draws the same texts at the
// same places: 10,000 rows, two group levels, fifteen elements per detail band. Prints rows per
// second, the peak resident memory and the engine/loop time ratio (goal: at most 1.5).

#include "report/datasource.h"
#include "report/devices.h"
#include "report/fonts.h"
#include "report/report.h"
#include "rtl/format.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <sys/resource.h>

namespace {

// Fifteen columns of 18 mm take 270 mm, within the 284.3 mm that landscape A4 leaves between the
// margins. These measures, in millimetres, are what keeps the engine's report and the plain loop
// drawing at the same places.
constexpr int kColumns = 15;
// Read by the plain loop alone. BuildReport sets no margins, so this has to equal the report's own
// for both sides to break pages at the same rows.
constexpr double kMargin = 6.35;
constexpr double kPaperWidth = 297.0;
constexpr double kPaperHeight = 210.0;
constexpr double kHeaderHeight = 12.0;
constexpr double kFooterHeight = 5.0;
constexpr double kGroupHeight = 5.0;
constexpr double kDetailHeight = 4.0;
constexpr double kColumnWidth = 18.0;
const char* const kNumberFormat = "#,0.00;-#,0.00";

std::map<std::string, double> g_seconds; // best time per benchmark

// Linux gives ru_maxrss in kilobytes. It is the highest point the process has reached and does not
// fall when memory is freed, so a later benchmark starts from the peak of the earlier ones.
double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::string FieldName(int column) {
    // Built by appending: GCC 12 warns (-Wrestrict) wrongly on "C" + std::to_string(...).
    std::string name = "C";
    name += std::to_string(column);
    return name;
}

report::MemoryDataSource MakeData(int rows) {
    // The order counts: the plain loop reads values by position, with the two group fields at 0
    // and 1 and column c at c + 2.
    std::vector<std::string> fields{"FAMILIA", "GRUPO"};
    for (int c = 0; c < kColumns; ++c) {
        fields.push_back(FieldName(c));
    }
    report::MemoryDataSource data(fields);
    for (int r = 0; r < rows; ++r) {
        // A new family every 1,000 rows and a new group every 100: row 1234 is in FAMILIA 1 and
        // GRUPO 12. 10,000 rows make 10 families and 100 groups.
        report::MemoryDataSource::Row row{"FAMILIA " + std::to_string(r / 1000),
                                          "GRUPO " + std::to_string(r / 100)};
        for (int c = 0; c < kColumns; ++c) {
            // Columns 0, 3, 6, 9 and 12 hold text and the other ten numbers. BuildReport and
            // PlainLoop::Run repeat this test to choose format and alignment, so the three must
            // agree.
            if (c % 3 == 0) {
                row.emplace_back("ITEM " + std::to_string(r) + "/" + std::to_string(c));
            } else {
                row.emplace_back(r * 1.25 + c);
            }
        }
        data.AddRow(std::move(row));
    }
    return data;
}

void BuildReport(report::Report& rpt, report::DataSource& data) {
    rpt.PrinterSetup().SetA4(report::Orientation::Landscape);
    // The report is handed the address of the data, so the caller must keep the data alive as long
    // as the report; BM_EnginePdf declares it first.
    rpt.SetDataPipeline(&data);
    const report::Font font{.Name = "Arial", .Size = 8};
    // Returns the new element by reference so that the caller can go on to set its field and
    // format. The 0.3 mm top and 3.5 mm height are repeated in PlainLoop::draw.
    auto text = [&](report::Band & band, const char* name, double left, double width) -> auto& {
        auto& e = band.Add<report::DBText>(name);
        e.SetBounds(left, 0.3, width, 3.5);
        e.SetFont(font);
        return e;
    };
    rpt.PageHeader().SetHeight(kHeaderHeight);
    auto& title = rpt.PageHeader().Add<report::Label>("title");
    title.SetCaption("Relatório de teste");
    title.SetBounds(0, 2, 100, 6);
    title.SetFont({.Name = "Arial", .Size = 14, .Bold = true});
    // The outer group is added before the inner one, giving the nesting the plain loop writes by
    // hand.
    auto& g1 = rpt.AddGroup("g1", "FAMILIA");
    g1.Header().SetHeight(kGroupHeight);
    text(g1.Header(), "family", 0, 80).SetDataField("FAMILIA");
    auto& g2 = rpt.AddGroup("g2", "GRUPO");
    g2.Header().SetHeight(kGroupHeight);
    text(g2.Header(), "group", 10, 80).SetDataField("GRUPO");
    rpt.Detail().SetHeight(kDetailHeight);
    for (int c = 0; c < kColumns; ++c) {
        // One millimetre less than the column's pitch, so that a right-aligned number does not
        // touch the text of the next column.
        auto& e = text(rpt.Detail(), ("col" + std::to_string(c)).c_str(), c * kColumnWidth,
                       kColumnWidth - 1);
        e.SetDataField(FieldName(c));
        if (c % 3 != 0) {
            e.SetDisplayFormat(kNumberFormat);
            e.SetAlignment(report::TextAlignment::Right);
        }
    }
    rpt.PageFooter().SetHeight(kFooterHeight);
    auto& page = rpt.PageFooter().Add<report::SystemVariable>("page");
    page.SetVarType(report::SystemVarType::PageNumber);
    page.SetBounds(260, 0.5, 20, 4);
    page.SetFont(font);
}

QString OutputFile(const char* name) {
    return QDir::temp().filePath(QString::fromLatin1(name));
}

void Record(const std::string& key, double seconds) {
    auto& best = g_seconds[key];
    // A key seen for the first time starts at 0.0, which is taken as "no time yet". Times of 0.9,
    // 0.7 and 0.8 s leave 0.7.
    best = best == 0.0 ? seconds : std::min(best, seconds);
}

// Rows per second of the best run, the peak resident memory, and how much the peak grew past
// what the data set alone took (the output's own footprint).
void Report(benchmark::State& state, const std::string& key, int rows, double dataRssMb) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * rows);
    // Taken from the best time Record kept, unlike the library's items per second, which averages
    // over the iterations: 10,000 rows in a best time of 0.5 s give 20,000.
    state.counters["rows_per_s"] = benchmark::Counter(rows / g_seconds[key]);
    state.counters["peak_rss_MB"] = PeakRssMb();
    state.counters["growth_MB"] = PeakRssMb() - dataRssMb;
}

void BM_EnginePdf(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    auto data = MakeData(rows);
    report::Report rpt("bench");
    BuildReport(rpt, data);
    // Read once the data and the report are built and before anything is written, so the growth
    // reported later leaves out the data set.
    const double dataRss = PeakRssMb();
    for (auto _ : state) {
        // Timed by hand as well as by the library, because the best single iteration is wanted and
        // not the mean.
        const auto start = std::chrono::steady_clock::now();
        report::WritePdf(rpt, OutputFile("bench_engine.pdf"));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        Record("engine" + std::to_string(rows), took.count());
    }
    Report(state, "engine" + std::to_string(rows), rows, dataRss);
}

// The hand-written equivalent: the same pages, texts, fonts and places, straight to QPainter.
class PlainLoop {
public:
    // The scale is read from the writer here, so its resolution must be set beforehand. The
    // painter must already be active on that writer, since Run draws at once.
    PlainLoop(QPdfWriter& writer, QPainter& painter)
        : writer_(writer), painter_(painter), pxPerMm_(writer.resolution() / 25.4),
          small_(report::MakeQFont({.Name = "Arial", .Size = 8})),
          large_(report::MakeQFont({.Name = "Arial", .Size = 14, .Bold = true})) {}

    void Run(report::DataSource& data) {
        startPage();
        std::string family, group;
        // Makes the first row print both headers whatever its values are, even if they equal the
        // empty starting strings.
        bool first = true;
        for (data.First(); !data.Eof(); data.Next()) {
            const std::string f = data.Value(0).AsString();
            const std::string g = data.Value(1).AsString();
            if (first || f != family) {
                band(kGroupHeight);
                draw(small_, 0, 80, f, Qt::AlignLeft);
                y_ += kGroupHeight;
            }
            // A new family prints the group header again even when the group's own value has not
            // changed, as nested groups do.
            if (first || f != family || g != group) {
                band(kGroupHeight);
                draw(small_, 10, 80, g, Qt::AlignLeft);
                y_ += kGroupHeight;
            }
            // Updated after both tests: the second one still compares with the previous family.
            family = f;
            group = g;
            first = false;
            band(kDetailHeight);
            for (int c = 0; c < kColumns; ++c) {
                const rtl::Variant value = data.Value(c + 2);
                if (c % 3 == 0) {
                    draw(small_, c * kColumnWidth, kColumnWidth - 1, value.AsString(),
                         Qt::AlignLeft);
                } else {
                    draw(small_, c * kColumnWidth, kColumnWidth - 1,
                         rtl::FormatFloat(kNumberFormat, value.AsFloat()), Qt::AlignRight);
                }
            }
            y_ += kDetailHeight;
        }
        // band closes a page only when another follows, so the last page gets its footer here.
        endPage();
    }

private:
    void band(double height) {
        // The body ends at 210 - 6.35 - 5 = 198.65 mm. It starts at 18.35 mm, below the header, so
        // a page without group headers holds 45 rows, ending at 198.35. The check runs before the
        // band is drawn, so a band is not split between pages.
        if (y_ + height > kPaperHeight - kMargin - kFooterHeight) {
            endPage();
            writer_.newPage();
            startPage();
        }
    }
    void startPage() {
        ++page_;
        y_ = kMargin;
        // The title's top is 2 mm in the report; draw adds 0.3 to every text, so it is taken off
        // here, and in the footer likewise.
        draw(large_, 0, 100, "Relatório de teste", Qt::AlignLeft, 2.0 - 0.3);
        y_ += kHeaderHeight;
    }
    void endPage() {
        const double saved = y_;
        // draw places text relative to y_, so it is moved to the footer's top for the page number
        // and then put back.
        y_ = kPaperHeight - kMargin - kFooterHeight;
        draw(small_, 260, 20, std::to_string(page_), Qt::AlignLeft, 0.5 - 0.3);
        y_ = saved;
    }
    void draw(const QFont& font, double left, double width, const std::string& text,
              Qt::Alignment align, double top = 0.0) {
        painter_.setFont(font);
        // Turns millimetres into the writer's dots. `left` counts from the margin, while y_ counts
        // from the paper's edge and already includes it.
        const QRectF rect((kMargin + left) * pxPerMm_, (y_ + 0.3 + top) * pxPerMm_,
                          width * pxPerMm_, 3.5 * pxPerMm_);
        painter_.drawText(rect, align | Qt::AlignTop | Qt::TextSingleLine,
                          QString::fromStdString(text));
    }

    QPdfWriter& writer_;
    QPainter& painter_;
    double pxPerMm_;
    QFont small_;
    QFont large_;
    double y_ = 0.0;
    // Raised by startPage before the footer reads it, so the first page is 1. A new PlainLoop in
    // each iteration starts the count afresh.
    int page_ = 0;
};

void BM_PlainPdfLoop(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    auto data = MakeData(rows);
    const double dataRss = PeakRssMb();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Creating the writer and ending the painter both fall inside the timed span, so the loop
        // bears the cost of opening and completing its file.
        QPdfWriter writer(OutputFile("bench_plain.pdf"));
        writer.setResolution(report::kReferencePdfDpi);
        // No margins on the writer, because PlainLoop::draw adds kMargin itself.
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        PlainLoop loop(writer, painter);
        loop.Run(data);
        painter.end();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        Record("plain" + std::to_string(rows), took.count());
    }
    Report(state, "plain" + std::to_string(rows), rows, dataRss);
}

// The order of registration matters to the memory figures: as the peak does not fall, the run with
// the most rows comes last.
BENCHMARK(BM_PlainPdfLoop)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EnginePdf)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
// Four times the rows: the growth past the data set shows whether memory stays flat in pages.
BENCHMARK(BM_EnginePdf)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark left out by a filter has no entry, and operator[] then gives 0.0, so the ratio
    // is printed only when both sides ran. Best times of 1.2 and 1.0 s print 1.20.
    const double engine = g_seconds["engine10000"];
    const double plain = g_seconds["plain10000"];
    if (engine > 0.0 && plain > 0.0) {
        std::printf("engine/plain loop time ratio at 10000 rows: %.2f (goal <= 1.50)\n",
                    engine / plain);
    }
    std::printf("peak resident memory: %.1f MB\n", PeakRssMb());
    return 0;
}
