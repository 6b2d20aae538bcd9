// The layout run, Report::Generate: reads the pipeline, breaks groups, places bands on pages.
// Pages always hold the page header and footer; the body gets the space between them; a band
// that does not fit moves to the next page; stretching memos continue on the next page.

#include "report/datasource.h"
#include "report/groupbreaks.h"
#include "report/report.h"
#include "report/textmeasure.h"
#include "rtl/datetime.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

using Row = std::vector<rtl::Variant>;

// The kind test must come before the cast, which is unchecked: it holds only because these two
// kinds are MemoBase classes. A kind added here must derive from MemoBase too.
bool IsStretchMemo(const Element& element) {
    const auto kind = element.Kind();
    return (kind == ElementKind::Memo || kind == ElementKind::DBMemo) &&
           static_cast<const MemoBase&>(element).Stretch();
}

// A stretching memo of the band being printed: its lines and how many are already placed.
struct MemoRun {
    // Borrowed from the band; printStretching compares this address to find the run of an element.
    const MemoBase* memo = nullptr;
    QStringList lines;
    double lineHeight = 0.0;
    // Index of the first line not yet placed. next + take stays within lines.size().
    qsizetype next = 0;
    qsizetype take = 0; // lines placed in the fragment being built
};

// Holds the state of a single run. Run calls prepare once, then feeds bands to printBand, which
// moves cursor_ down the page and calls newPage when a band does not fit. groupFields_ and pageNo_
// are added to and never reset, so another run needs a new object.
class Engine {
public:
    Engine(Report& report, PageSink& sink) : report_(report), sink_(sink) {}

    void Run();

private:
    void prepare();
    void readRow(Row& row) const;
    std::vector<rtl::Variant> breakValues(const Row& row) const;

    void openPage(const Row* row);
    void closePage();
    void newPage(const Row* row);

    void printHeaders(std::size_t fromLevel, const Row* row);
    void printFooters(std::size_t toLevel, const Row* row);
    void printBand(Band& band, const Row* row);
    void printStretching(Band& band, std::vector<MemoRun>& memos, const Row* row);
    void placeAt(Band& band, double top, double height, const Row* row);

    void placeElement(const Element& element, BandKind band, const QRectF& rect, const Row* row);
    void placeMemoLines(const MemoRun& run, BandKind band, const QRectF& rect);
    PrintContext context(const Row* row) const { return {row, pageNo_, printed_}; }
    double available() const { return bodyBottom_ - cursor_; }

    Report& report_;
    PageSink& sink_;
    DataSource* source_ = nullptr;
    // Sorted and free of duplicates: the columns that readRow fetches.
    std::vector<int> usedFields_;
    // In group order, outermost first, with repeats kept, so that a position here is a level of
    // GroupTracker.
    std::vector<int> groupFields_;
    // Both rows have a slot for each source field, indexed by field number. Two are needed because
    // the footers of a group that ends print its last row when the source already stands on the
    // next one.
    Row current_;
    Row previous_;
    rtl::TDateTime printed_;

    Page page_;
    std::size_t lastPageSize_ = 0;
    int pageNo_ = 0;
    // Points to current_ or previous_, or is null when there is no row. The page footer and the
    // summary band print with it.
    const Row* pageRow_ = nullptr;
    double left_ = 0.0;
    double areaTop_ = 0.0;
    double areaBottom_ = 0.0;
    double bodyBottom_ = 0.0;
    double cursor_ = 0.0;
    // True until a band is placed in the body; the page header does not count. While it is true no
    // band asks for a new page, so a band taller than the body overflows instead of opening pages
    // without end.
    bool bodyEmpty_ = true;
};

// Runs before any page is opened, so a group whose field cannot be found stops the run with
// nothing handed to the sink. That includes any group of a report without a data source.
void Engine::prepare() {
    source_ = report_.DataPipeline();
    // Taken once, so that all pages of the run carry the same print time.
    printed_ = rtl::Now();
    const PageSetup& setup = report_.PrinterSetup();
    left_ = setup.MarginLeft;
    areaTop_ = setup.MarginTop;
    areaBottom_ = setup.PaperHeight - setup.MarginBottom;

    std::vector<int> used;
    for (Band* band : report_.AllBands()) {
        for (const auto& element : band->Elements()) {
            auto* text = dynamic_cast<TextElement*>(element.get());
            if (text == nullptr) {
                continue;
            }
            text->Bind(source_);
            std::string field;
            if (const auto* db = dynamic_cast<const DBText*>(text)) {
                field = db->DataField();
            } else if (const auto* memo = dynamic_cast<const DBMemo*>(text)) {
                field = memo->DataField();
            }
            // No source, no field name and an unknown field all give -1. The element then adds no
            // column and the run goes on, unlike a group with the same problem below.
            const int index = source_ == nullptr || field.empty() ? -1 : source_->FieldIndex(field);
            if (index >= 0) {
                used.push_back(index);
            }
        }
    }
    for (const auto& group : report_.Groups()) {
        const int index = source_ == nullptr ? -1 : source_->FieldIndex(group->BreakField());
        if (index < 0) {
            throw rtl::Exception("Group '" + group->Name() + "': field '" + group->BreakField() +
                                 "' not found in the data pipeline");
        }
        groupFields_.push_back(index);
        used.push_back(index);
    }
    // A field shown by several elements, or shown and also grouped on, is read once per row: 4, 2,
    // 4 becomes 2, 4.
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    usedFields_ = std::move(used);
    const std::size_t width =
        source_ == nullptr ? 0 : static_cast<std::size_t>(source_->FieldCount());
    current_.assign(width, rtl::Variant());
    previous_.assign(width, rtl::Variant());
}

// Overwrites only the used columns; the other slots keep the default Variant from prepare. Code
// that needs another column of the row must get its index into usedFields_ first.
void Engine::readRow(Row& row) const {
    for (const int index : usedFields_) {
        row[static_cast<std::size_t>(index)] = source_->Value(index);
    }
}

std::vector<rtl::Variant> Engine::breakValues(const Row& row) const {
    std::vector<rtl::Variant> values;
    values.reserve(groupFields_.size());
    for (const int index : groupFields_) {
        values.push_back(row[static_cast<std::size_t>(index)]);
    }
    return values;
}

void Engine::Run() {
    // The handler runs ahead of prepare, so what it changes in the pipeline, the printer setup or
    // the groups still counts for this run.
    if (report_.BeforePrint) {
        report_.BeforePrint();
    }
    prepare();
    if (source_ == nullptr) {
        // A report without data prints its detail band once.
        openPage(nullptr);
        printBand(report_.Detail(), nullptr);
    } else {
        source_->First();
        if (!source_->Eof()) {
            readRow(current_);
            GroupTracker tracker(groupFields_.size());
            // The first row breaks at level 0, so the result is not needed, but the call is: it
            // stores the values that the second row is compared with.
            tracker.Advance(breakValues(current_));
            openPage(&current_);
            printHeaders(0, &current_);
            printBand(report_.Detail(), &current_);
            for (source_->Next(); !source_->Eof(); source_->Next()) {
                // Sets the finished row aside without copying it; readRow then refills the older
                // buffer. With three groups and a break at level 1, footers 2 and 1 print from
                // previous_, then headers 1 and 2 from current_. Without a break the level equals
                // the number of groups and both loops do nothing.
                std::swap(previous_, current_);
                readRow(current_);
                const std::size_t level = tracker.Advance(breakValues(current_));
                printFooters(level, &previous_);
                printHeaders(level, &current_);
                printBand(report_.Detail(), &current_);
            }
            printFooters(0, &current_);
        } else {
            // A source without rows still gives a page: no detail or group bands, but the page
            // header, summary and page footer are printed with a null row.
            openPage(nullptr);
        }
    }
    printBand(report_.Summary(), pageRow_);
    closePage();
}

void Engine::printHeaders(std::size_t fromLevel, const Row* row) {
    const auto& groups = report_.Groups();
    for (std::size_t i = fromLevel; i < groups.size(); ++i) {
        if (groups[i]->NewPage() && !bodyEmpty_) {
            newPage(row);
        }
        printBand(groups[i]->Header(), row);
    }
}

void Engine::printFooters(std::size_t toLevel, const Row* row) {
    const auto& groups = report_.Groups();
    // Innermost group first, the reverse of the headers. The counter stays one above the index
    // because an unsigned value cannot drop below 0 to end the loop.
    for (std::size_t i = groups.size(); i > toLevel; --i) {
        printBand(groups[i - 1]->Footer(), row);
    }
}

void Engine::openPage(const Row* row) {
    ++pageNo_;
    page_ = Page();
    page_.Elements.reserve(lastPageSize_);
    pageRow_ = row;
    cursor_ = areaTop_;
    Band& header = report_.PageHeader();
    // The handler comes before Visible() and HeightMm() are read, so it can hide or resize the
    // header for this page.
    if (header.BeforePrint) {
        header.BeforePrint();
    }
    if (header.Visible()) {
        placeAt(header, cursor_, header.HeightMm(), row);
        cursor_ += header.HeightMm();
    }
    Band& footer = report_.PageFooter();
    // The footer's space is set aside before any band is placed. On 297 mm paper with 10 mm
    // margins, a 20 mm header and a 15 mm footer, the body runs from 30 to 272 mm.
    bodyBottom_ = areaBottom_ - (footer.Visible() ? footer.HeightMm() : 0.0);
    bodyEmpty_ = true;
}

void Engine::closePage() {
    Band& footer = report_.PageFooter();
    if (footer.BeforePrint) {
        footer.BeforePrint();
    }
    if (footer.Visible()) {
        placeAt(footer, areaBottom_ - footer.HeightMm(), footer.HeightMm(), pageRow_);
    }
    // Must be read before the move below empties the page. openPage reserves this many elements,
    // which spares regrowing the vector when pages are alike.
    lastPageSize_ = page_.Elements.size();
    sink_.AddPage(std::move(page_));
    page_ = Page();
}

void Engine::newPage(const Row* row) {
    closePage();
    openPage(row);
}

void Engine::printBand(Band& band, const Row* row) {
    if (band.BeforePrint) {
        band.BeforePrint();
    }
    // A hidden band takes no space and leaves pageRow_ and bodyEmpty_ as they were. Its handler
    // has already run and may be what hid it.
    if (!band.Visible()) {
        return;
    }
    pageRow_ = row;
    std::vector<MemoRun> memos;
    for (const auto& element : band.Elements()) {
        if (!element->Visible() || !IsStretchMemo(*element)) {
            continue;
        }
        MemoRun run;
        run.memo = static_cast<const MemoBase*>(element.get());
        const QFont& font = run.memo->QtFont();
        // Wrapped in full before anything is placed, because the number of lines decides the
        // height of the band and where it splits.
        run.lines = WrapText(font, QString::fromStdString(run.memo->Text(context(row))),
                             run.memo->BoundsMm().width());
        run.lineHeight = LineHeightMm(font);
        memos.push_back(std::move(run));
    }
    if (memos.empty()) {
        const double height = band.HeightMm();
        // An exact fit stays on the page. With 242 mm of body and 5 mm bands, 48 fit and the 49th
        // finds 2 mm left and moves. A band of no height never starts a page, even when an
        // oversized band has pushed cursor_ past the bottom.
        if (height > 0.0 && height > available() && !bodyEmpty_) {
            newPage(row);
        }
        placeAt(band, cursor_, height, row);
        cursor_ += height;
        bodyEmpty_ = false;
        return;
    }
    printStretching(band, memos, row);
}

// Places the band in fragments, one per page. Take a 10 mm band whose memo starts at 2 mm and has
// ten lines of 4 mm, with 12 mm left: two lines fit, the fragment fills the 12 mm, and the other
// eight lines take 32 mm at the top of the next page. Elements other than stretching memos print
// in the first fragment only.
void Engine::printStretching(Band& band, std::vector<MemoRun>& memos, const Row* row) {
    const double fixed = band.HeightMm();
    double content = fixed;
    double firstNeed = fixed;
    for (const MemoRun& run : memos) {
        const double top = run.memo->BoundsMm().top();
        content = std::max(content, top + static_cast<double>(run.lines.size()) * run.lineHeight);
        firstNeed = std::max(firstNeed, top + run.lineHeight);
    }
    // To start here, the band needs its designed height and one line of each memo. The smaller
    // value is used so that a memo without lines does not ask for room for one.
    if (std::min(firstNeed, content) > available() && !bodyEmpty_) {
        newPage(row);
    }
    for (bool first = true;; first = false) {
        const double avail = available();
        const bool fresh = bodyEmpty_;
        double height = first ? fixed : 0.0;
        bool done = true;
        for (MemoRun& run : memos) {
            const double offset = first ? run.memo->BoundsMm().top() : 0.0;
            const qsizetype remaining = run.lines.size() - run.next;
            // The small addition keeps a quotient such as 2.9999999, which is 3 but for rounding,
            // from losing a line. The result is negative when the memo starts below the space
            // left; the clamp turns that into 0 lines.
            auto fit = static_cast<qsizetype>(std::floor((avail - offset) / run.lineHeight + 1e-6));
            if (fit < 1 && fresh) {
                fit = 1; // a page always takes at least one line, so a run always ends
            }
            run.take = std::clamp<qsizetype>(fit, 0, remaining);
            if (run.next + run.take < run.lines.size()) {
                done = false;
            }
            height = std::max(height, offset + static_cast<double>(run.take) * run.lineHeight);
        }
        // A fragment with lines still to come takes the rest of the body, so elements that stretch
        // with the band reach down to the page footer's space.
        if (!done) {
            height = std::max(height, avail);
        }
        const BandKind kind = band.Kind();
        for (const auto& element : band.Elements()) {
            if (!element->Visible()) {
                continue;
            }
            const QRectF bounds = element->BoundsMm().translated(left_, cursor_);
            if (IsStretchMemo(*element)) {
                // The search relies on printBand having collected the runs with the same two
                // tests, visible and stretching; a change to one place must be made in the other.
                auto run = std::find_if(memos.begin(), memos.end(),
                                        [&](const MemoRun& r) { return r.memo == element.get(); });
                if (run->take > 0) {
                    const double top = first ? bounds.top() : cursor_;
                    placeMemoLines(*run, kind,
                                   QRectF(bounds.left(), top, bounds.width(),
                                          static_cast<double>(run->take) * run->lineHeight));
                }
            } else if (first) {
                QRectF rect = bounds;
                if (element->StretchWithParent()) {
                    // Grows by as much as the band grew, which keeps the gap below it: in a band
                    // stretched from 10 to 42 mm, an 8 mm element becomes 40 mm.
                    rect.setHeight(rect.height() + std::max(0.0, height - fixed));
                }
                placeElement(*element, kind, rect, row);
            }
        }
        // Only after placing, since placeMemoLines cuts its lines from next and take.
        for (MemoRun& run : memos) {
            run.next += run.take;
        }
        cursor_ += height;
        bodyEmpty_ = false;
        if (done) {
            return;
        }
        newPage(row);
    }
}

// Places a band at a fixed height. Page headers and footers come straight here, so a stretching
// memo in them keeps its designed size and prints only the lines that fit.
void Engine::placeAt(Band& band, double top, double height, const Row* row) {
    for (const auto& element : band.Elements()) {
        if (!element->Visible()) {
            continue;
        }
        QRectF rect = element->BoundsMm().translated(left_, top);
        // Reaches the bottom of the band but never shrinks: at 2 mm in a 10 mm band, a 6 mm
        // element becomes 8 mm.
        if (element->StretchWithParent()) {
            rect.setHeight(std::max(rect.height(), height - element->BoundsMm().top()));
        }
        placeElement(*element, band.Kind(), rect, row);
    }
}

// Makes one record of the lines next to next + take. The line height goes with the text because
// WalkPage steps down by it when it splits the lines again.
void Engine::placeMemoLines(const MemoRun& run, BandKind band, const QRectF& rect) {
    PlacedElement placed;
    placed.Kind = run.memo->Kind();
    placed.Band = band;
    placed.Name = run.memo->QName();
    placed.Rect = rect;
    placed.Text = run.lines.mid(run.next, run.take).join(QLatin1Char('\n'));
    placed.Font = run.memo->QtFont();
    placed.Color = run.memo->Font().Color;
    placed.Alignment = run.memo->Alignment();
    placed.LineHeight = run.lineHeight;
    page_.Elements.push_back(std::move(placed));
}

void Engine::placeElement(const Element& element, BandKind band, const QRectF& rect,
                          const Row* row) {
    PlacedElement placed;
    placed.Kind = element.Kind();
    placed.Band = band;
    placed.Name = element.QName();
    placed.Rect = rect;
    switch (element.Kind()) {
    case ElementKind::Memo:
    case ElementKind::DBMemo: {
        // A memo that does not stretch keeps its size: the lines that fit, no more.
        const auto& memo = static_cast<const MemoBase&>(element);
        MemoRun run;
        run.memo = &memo;
        run.lines =
            WrapText(memo.QtFont(), QString::fromStdString(memo.Text(context(row))), rect.width());
        run.lineHeight = LineHeightMm(memo.QtFont());
        // Rounds down to whole lines: a 10 mm box with 4 mm lines takes two, and the rest of the
        // text is not printed.
        run.take = std::min<qsizetype>(
            run.lines.size(),
            static_cast<qsizetype>(std::floor(rect.height() / run.lineHeight + 1e-6)));
        placeMemoLines(run, band, rect);
        // Leaves here because placeMemoLines has added its record; going on to the end would add a
        // second one.
        return;
    }
    case ElementKind::Label:
    case ElementKind::DBText:
    case ElementKind::SystemVariable: {
        const auto& text = static_cast<const TextElement&>(element);
        placed.Text = QString::fromStdString(text.Text(context(row)));
        placed.Font = text.QtFont();
        placed.Color = text.Font().Color;
        placed.Alignment = text.Alignment();
        break;
    }
    case ElementKind::Line: {
        const auto& line = static_cast<const Line&>(element);
        placed.Weight = line.Weight();
        placed.Color = line.Color();
        placed.Vertical = line.Orientation() == LineOrientation::Vertical;
        break;
    }
    case ElementKind::Shape: {
        const auto& shape = static_cast<const Shape&>(element);
        placed.Fill = shape.BrushColor();
        placed.Color = shape.PenColor();
        placed.Weight = shape.PenWeight();
        placed.Border = shape.Border();
        break;
    }
    case ElementKind::Image: {
        const auto& image = static_cast<const Image&>(element);
        placed.Picture = image.Picture();
        placed.Stretch = image.Stretch();
        placed.KeepAspect = image.MaintainAspectRatio();
        break;
    }
    }
    page_.Elements.push_back(std::move(placed));
}

// Collects every page of a run.
class DocumentSink : public PageSink {
public:
    // Keeps a reference, so the document must outlive the sink.
    explicit DocumentSink(Document& document) : document_(document) {}
    void AddPage(Page page) override { document_.Pages.push_back(std::move(page)); }

private:
    Document& document_;
};

} // namespace

// A new Engine for each call makes page numbers, group breaks and rows start afresh.
void Report::Generate(PageSink& sink) {
    Engine engine(*this, sink);
    engine.Run();
}

Document Report::Generate() {
    Document document;
    document.Paper = {setup_.PaperWidth, setup_.PaperHeight};
    DocumentSink sink(document);
    Generate(sink);
    return document;
}

} // namespace report
