#pragma once
// One generated page as the content stream of a PDF page: the same elements, in the same order
// and at the same places as the painter draws them (both walk the page with WalkPage, see
// pagewalk.h), written as PDF operators in points from the paper's bottom-left corner.

#include "report/page.h"

#include <QImage>

#include <string>
#include <string_view>

namespace report {

class PdfFontMeasuresCache;

// The resources a page's content names; the file they belong to writes them.
class PdfPageResources {
public:
    virtual ~PdfPageResources() = default;
    // Face `index` is used; the content names it /F<index>.
    virtual void UseFont(int index) = 0;
    // The WinAnsi bytes of `encoded` print in face `index`.
    virtual void UseText(int index, std::string_view encoded) = 0;
    // The resource name of `picture` on this page (without the slash).
    virtual std::string UseImage(const QImage& picture) = 0;
};

// Appends the content stream of `page` on `paper` to `out`.
void AppendPageContent(std::string& out, const Page& page, const PaperSize& paper,
                       PdfFontMeasuresCache& fonts, PdfPageResources& resources);

} // namespace report
