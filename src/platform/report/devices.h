#pragma once
// Output devices: PDF file (no dialog), printer (through the print dialog hook), image, and the
// preview hook used by the Screen device (output.cpp).
//
// The two hooks exist so that tests and the application can script what a user would do:
// SetPrintDialogHook replaces the Qt print dialog (return false to act as "Cancel"; the hook may
// also set up the printer, e.g. a PDF output file), SetPreviewHook replaces the modal preview
// shown for DeviceType "Screen". An empty function restores the default.

#include "report/page.h"

#include <QImage>
#include <QString>
#include <functional>

class QPrinter;

namespace report {

class Report;

// Resolution at which the painter draws on a PDF paint device (QPdfWriter, a printer printing to
// a file), device pixels per inch.
inline constexpr int kReferencePdfDpi = 1200;

struct PrintDialogOptions {
    bool AllowPrintToFile = false;
    int PageCount = 0; // 0 when not known before printing
};

using PrintDialogHook = std::function<bool(QPrinter& printer, const PrintDialogOptions& options)>;
using PreviewHook = std::function<void(Report& report)>;

void SetPrintDialogHook(PrintDialogHook hook);
void SetPreviewHook(PreviewHook hook);

// Shows the print dialog (or its hook); false when the user cancelled.
bool RunPrintDialog(QPrinter& printer, const PrintDialogOptions& options);
// Shows the report in a modal preview (or hands it to the hook).
void RunPreview(Report& report);

// Sets the printer's paper to the document's paper, full page, no margins.
void SetUpPrinter(QPrinter& printer, const PaperSize& paper);

// Generates the report straight into a PDF file, one page at a time, written from the placed
// elements with the faces the layout measured with, embedded (subset) in the file. The file appears
// only once it is complete; a failure leaves the file that was there before. Raises rtl::Exception
// when it cannot be written.
void WritePdf(Report& report, const QString& fileName);
void WritePdf(const Document& document, const QString& fileName);

// Sets `printer` up for the report: the report's printer, its paper, and the print dialog unless
// ShowPrintDialog is off (pageCount 0 when the pages are not known yet). False when the dialog
// was cancelled. A named printer that no dialog will let the user change must take jobs now.
bool PreparePrinter(QPrinter& printer, const Report& report, const PaperSize& paper, int pageCount);
// Generates the report and prints it: printer name from the report, the print dialog unless
// ShowPrintDialog is off. False when the dialog was cancelled.
bool PrintToPrinter(Report& report);
// Paints already generated pages on a printer that is set up, honouring its page range.
void PrintDocument(const Document& document, QPrinter& printer);
// Generates the report onto a printer that is set up (no dialog).
void PrintReport(Report& report, QPrinter& printer);
// Both print only to a queue that takes jobs now (see print/readiness.h), naming the queue in the
// EPrintError they raise otherwise; a printer that prints into a file is not asked about.

// Paints one page (0-based) into an image at `dpi`, white background.
QImage RenderPage(const Document& document, int pageIndex, double dpi);

} // namespace report
