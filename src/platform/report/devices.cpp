#include "report/devices.h"

#include "print/errors.h"
#include "print/hooks.h"
#include "print/readiness.h"
#include "report/paint.h"
#include "report/pdffile.h"
#include "report/report.h"
#include "report/textshapes.h"
#include "report/units.h"
#include "rtl/exceptions.h"
#include "rtl/outputfile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>

#include <functional>
#include <optional>

namespace report {

namespace {

QPageLayout FullPageLayout(const PaperSize& paper) {
    const bool landscape = paper.Width > paper.Height;
    const QSizeF portrait =
        landscape ? QSizeF(paper.Height, paper.Width) : QSizeF(paper.Width, paper.Height);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// A printer that prints into a file is no queue. Any other gets no job unless its queue would
// print it now: Qt hands the finished job to the spooler without reading its answer, so a queue
// that rejects jobs would lose the report in silence, and a disabled one would print it whenever
// someone enables it, after the user was told it failed.
void CheckQueue(const QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty()) {
        return;
    }
    std::string name = printer.printerName().toStdString();
    if (name.empty()) {
        name = print::Spooler().DefaultPrinter();
        if (name.empty()) {
            throw print::EPrintError("Nenhuma impressora padrão está configurada.");
        }
    }
    print::CheckPrinterReady(name);
}

// A port chosen in the print dialog is a file, which gets the pages as PDF; a queue may make
// copies. The report's paper goes last, over whatever the chosen printer or format brought.
void UsePrintTarget(QPrinter& printer, const print::PrintTarget& target, const PaperSize& paper) {
    if (!target.port.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(target.port));
    } else {
        if (!target.printer.empty()) {
            // Asked before Qt sees the name, which it would replace by another if it did not
            // know it.
            print::CheckPrinterReady(target.printer);
            printer.setPrinterName(QString::fromStdString(target.printer));
        }
        if (target.copies > 1) {
            printer.setCopyCount(target.copies);
        }
    }
    if (target.fromPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(target.fromPage, target.toPage);
    }
    SetUpPrinter(printer, paper);
}

PaperSize PaperOf(const Report& report) {
    return {report.PrinterSetup().PaperWidth, report.PrinterSetup().PaperHeight};
}

// Paints each page as it arrives on a paged device; pages outside [from, to] (1-based, 0 = no
// limit) are skipped.
class PaintingSink : public PageSink {
public:
    PaintingSink(QPagedPaintDevice& device, int from = 0, int to = 0)
        : device_(device), from_(from), to_(to) {}

    void AddPage(Page page) override {
        ++pageNo_;
        if ((from_ > 0 && pageNo_ < from_) || (to_ > 0 && pageNo_ > to_)) {
            return;
        }
        if (!painter_.isActive()) {
            if (!painter_.begin(&device_)) {
                throw rtl::Exception("The output device could not be opened");
            }
        } else if (!device_.newPage()) {
            throw rtl::Exception("The output device refused a new page");
        }
        PaintPage(painter_, page, device_.logicalDpiX() / kMmPerInch, {}, shapes_);
    }

    void Finish() {
        if (painter_.isActive()) {
            painter_.end();
        } else if (pageNo_ > 0) {
            throw rtl::Exception("No page of the report lies in the chosen page range");
        }
    }

private:
    QPagedPaintDevice& device_;
    QPainter painter_;
    TextShapeCache shapes_;
    int from_;
    int to_;
    int pageNo_ = 0;
};

// Paints the pages `fill` gives on the printer. A printer that prints into a file writes beside
// it and puts the file in place only once every page is painted: a report that fails half-way
// leaves the old file, never the first half of a new one.
void PaintOnPrinter(QPrinter& printer, const std::function<void(PaintingSink&)>& fill) {
    CheckQueue(printer);
    const QString target = printer.outputFileName();
    std::optional<rtl::OutputFile> file;
    if (!target.isEmpty()) {
        file.emplace(target.toStdString());
        printer.setOutputFileName(QString::fromStdString(file->WritingPath()));
    }
    const auto restore = qScopeGuard([&] {
        if (file) {
            printer.setOutputFileName(target);
        }
    });
    const bool range = printer.printRange() == QPrinter::PageRange;
    {
        // The painter closes the file before it is put in place, or dropped on a failure.
        PaintingSink sink(printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
        fill(sink);
        sink.Finish();
    }
    if (file) {
        file->Commit();
    }
}

} // namespace

void SetUpPrinter(QPrinter& printer, const PaperSize& paper) {
    printer.setFullPage(true);
    printer.setPageLayout(FullPageLayout(paper));
}

void WritePdf(Report& report, const QString& fileName) {
    PdfFile file(fileName, PaperOf(report), QString::fromStdString(report.Name()));
    report.Generate(file);
    file.Finish();
}

void WritePdf(const Document& document, const QString& fileName) {
    PdfFile file(fileName, document.Paper);
    for (const Page& page : document.Pages) {
        file.AddPage(page);
    }
    file.Finish();
}

bool PreparePrinter(QPrinter& printer, const Report& report, const PaperSize& paper, int pageCount,
                    QWidget* parent) {
    if (!report.ShowPrintDialog()) {
        if (!report.PrinterName().empty()) {
            // No dialog follows to choose another: a queue that would not print is refused
            // before anything is laid out, and before Qt replaces a name it does not know.
            print::CheckPrinterReady(report.PrinterName());
            printer.setPrinterName(QString::fromStdString(report.PrinterName()));
        }
        SetUpPrinter(printer, paper);
        return true;
    }
    const print::PrintRequest request{.parent = parent,
                                      .pageCount = pageCount,
                                      .pageRange = true,
                                      .file = report.AllowPrintToFile(),
                                      .copies = true,
                                      .printer = report.PrinterName()};
    const std::optional<print::PrintTarget> target = print::ChoosePrinter(request);
    if (!target) {
        return false;
    }
    UsePrintTarget(printer, *target, paper);
    return true;
}

bool PrintToPrinter(Report& report) {
    QPrinter printer(QPrinter::HighResolution);
    if (!PreparePrinter(printer, report, PaperOf(report), 0)) {
        return false;
    }
    PrintReport(report, printer);
    return true;
}

void PrintReport(Report& report, QPrinter& printer) {
    PaintOnPrinter(printer, [&report](PaintingSink& sink) { report.Generate(sink); });
}

void PrintDocument(const Document& document, QPrinter& printer) {
    PaintOnPrinter(printer, [&document](PaintingSink& sink) {
        for (const Page& page : document.Pages) {
            sink.AddPage(page);
        }
    });
}

QImage RenderPage(const Document& document, int pageIndex, double dpi) {
    if (pageIndex < 0 || pageIndex >= static_cast<int>(document.Pages.size())) {
        throw rtl::Exception("Page " + std::to_string(pageIndex + 1) + " does not exist");
    }
    const double pxPerMm = dpi / kMmPerInch;
    QImage image(static_cast<int>(document.Paper.Width * pxPerMm + 0.5),
                 static_cast<int>(document.Paper.Height * pxPerMm + 0.5), QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, document.Pages[static_cast<std::size_t>(pageIndex)], pxPerMm);
    return image;
}

} // namespace report
