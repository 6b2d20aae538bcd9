#pragma once
// Output devices: PDF file (no dialog), printer (through the print module's dialog, print/hooks.h,
// which a scope replaces with print::ScopedPrintDialog), image, and the preview hook used by the
// Screen device (output.cpp).
//
// SetPreviewHook replaces the modal preview shown for DeviceType "Screen", so that tests and the
// application can script what a user would do. An empty function restores the default.

#include "report/page.h"

#include <QImage>
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace report {

class Report;

// Resolution at which the painter draws on a PDF paint device (QPdfWriter, a printer printing to
// a file), device pixels per inch.
inline constexpr int kReferencePdfDpi = 1200;

using PreviewHook = std::function<void(Report& report)>;

void SetPreviewHook(PreviewHook hook);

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

// Sets `printer` up for the report: the report's printer and its paper, or, unless
// ShowPrintDialog is off, where the print dialog says (pageCount 0 when the pages are not known
// yet; a file only when the report allows it; the report's printer chosen at first). False when
// the dialog was cancelled. A named printer that no dialog will let the user change must take
// jobs now.
bool PreparePrinter(QPrinter& printer, const Report& report, const PaperSize& paper, int pageCount,
                    QWidget* parent = nullptr);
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
