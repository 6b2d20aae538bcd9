#pragma once
// A report's PDF file, written page by page as the pages arrive: each page's content and page
// object go out at once, the fonts and pictures the pages share are written once, and the page
// tree, catalogue and document information close the file in Finish (the fonts last, subset to
// the characters every page printed). Nothing is kept of a page
// once it is written; a file not finished is never put in place.

#include "report/page.h"
#include "report/pdffontfile.h"
#include "report/pdffonts.h"
#include "report/pdfwriter.h"

#include <QHash>
#include <QString>

#include <array>
#include <string>
#include <vector>

namespace report {

class PdfFile : public PageSink {
public:
    // Opens `fileName` for writing; raises rtl::Exception when it cannot be written.
    PdfFile(const QString& fileName, const PaperSize& paper, const QString& title = {});

    void AddPage(Page page) override;
    // Closes the document and puts the file in place.
    void Finish();

private:
    class PageResources;

    int fontObject(int index);
    int imageObject(const QImage& picture);

    PdfWriter writer_;
    PaperSize paper_;
    QString title_;
    int pagesObject_;
    int fontsObject_;
    std::array<int, kFontFaceCount> fonts_{}; // object numbers, 0 while unused
    std::array<UsedBytes, kFontFaceCount> usedBytes_;
    QHash<qint64, int> images_; // by QImage::cacheKey
    std::vector<int> pages_;
    PdfFontMeasuresCache measures_;
    std::string content_;
};

} // namespace report
