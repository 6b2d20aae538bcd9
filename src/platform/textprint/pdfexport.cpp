/*
 * Builds the whole PDF in memory and passes it to the output file in one call once the painter has
 * finished. A document without pages, or a missing application object, raises before anything is
 * drawn. Each page sets its own paper and is painted in points, scaled up to the writer's
 * resolution.
 */
#include "textprint/pdfexport.h"

#include "textprint/errors.h"
#include "textprint/outputfile.h"
#include "textprint/pagepainter.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace textprint {

namespace {

constexpr int kResolution = 1200;

// ExactMatch keeps the computed size instead of snapping to a standard paper close to it.
QPageSize paperOf(const Page& page) {
    return QPageSize(PageSizePoints(page), QPageSize::Point, QString(), QPageSize::ExactMatch);
}

} // namespace

void WritePdf(const Document& doc, const std::string& path, const std::string& title) {
    if (doc.pages.empty()) {
        // PDF readers refuse a file without pages, and a blank page would not be what the
        // stream and the dump of the same run hold; no earlier PDF may pass for this one.
        RemoveOutput(path);
        throw EPrintError("O documento não tem páginas: o PDF \"" + path + "\" não foi gravado.");
    }
    if (QGuiApplication::instance() == nullptr) {
        throw EPrintError("O PDF \"" + path + "\" precisa da aplicação gráfica em execução.");
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setTitle(QString::fromStdString(title));
        writer.setCreator(QStringLiteral("Qorda"));
        const Page& first = doc.pages.front();
        // The first page takes its layout when the painter starts, so this comes before it.
        writer.setPageLayout(QPageLayout(paperOf(first), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        for (std::size_t i = 0; i < doc.pages.size(); ++i) {
            const Page& page = doc.pages[i];
            if (i != 0) {
                // A new layout applies from the next page on, so it is set before newPage.
                writer.setPageLayout(
                    QPageLayout(paperOf(page), QPageLayout::Portrait, QMarginsF()));
                writer.newPage();
            }
            // Without the save and restore, each page's factor of 16.67 would multiply the one
            // before.
            painter.save();
            painter.scale(kResolution / 72.0, kResolution / 72.0);
            PaintPage(painter, page);
            painter.restore();
        }
        // Ending the painter completes the PDF in the buffer, which is read only after that.
        painter.end();
    }
    WriteOutput(path, std::string_view(buffer.data().constData(),
                                       static_cast<std::size_t>(buffer.data().size())));
}

} // namespace textprint
