/*
 * Writes a PDF document as a series of numbered objects while the pages arrive. The constructor
 * reserves numbers for the page tree and the font dictionary, so each page can refer to them long
 * before they are written. AddPage turns a page into content, and PageResources notes on the way
 * which faces, characters and pictures it uses. Finish then writes what depends on the whole
 * document, so it has to come after the last AddPage.
 */
#include "report/pdffile.h"

#include "report/pdfimage.h"
#include "report/pdfpage.h"
#include "report/units.h"

#include <QDateTime>

namespace report {

namespace {

std::string Reference(int object) {
    return std::to_string(object) + " 0 R";
}

} // namespace

// The fonts and pictures one page names; the pictures go into the page's own resources.
class PdfFile::PageResources : public PdfPageResources {
public:
    explicit PageResources(PdfFile& file) : file_(file) {}

    // Reserving the number is what marks the face as used; Finish skips faces whose number is
    // still 0.
    void UseFont(int index) override { file_.fontObject(index); }

    void UseText(int index, std::string_view encoded) override {
        UsedBytes& used = file_.usedBytes_.at(static_cast<std::size_t>(index));
        for (const char c : encoded) {
            // Without the cast a byte from 0x80 up could be negative where char is signed, and
            // would index outside the set.
            used.set(static_cast<unsigned char>(c));
        }
    }

    std::string UseImage(const QImage& picture) override {
        const int object = file_.imageObject(picture);
        std::string name = "Im" + std::to_string(object);
        const std::string entry = '/' + name + ' ' + Reference(object) + ' ';
        // A picture shown twice on a page is listed once. The leading slash and the blanks keep
        // "/Im1 1 0 R " from being found inside "/Im11 11 0 R ".
        if (xObjects_.find(entry) == std::string::npos) {
            xObjects_ += entry;
        }
        return name;
    }

    const std::string& XObjects() const { return xObjects_; }

private:
    PdfFile& file_;
    std::string xObjects_;
};

PdfFile::PdfFile(const QString& fileName, const PaperSize& paper, const QString& title)
    : writer_(fileName), paper_(paper), title_(title), pagesObject_(writer_.ReserveObject()),
      fontsObject_(writer_.ReserveObject()) {}

int PdfFile::fontObject(int index) {
    int& object = fonts_.at(static_cast<std::size_t>(index));
    if (object == 0) {
        object = writer_.ReserveObject(); // written by Finish, once the glyphs are known
    }
    return object;
}

int PdfFile::imageObject(const QImage& picture) {
    // Copies of a QImage that share their data have the same key, so a logo repeated on many pages
    // is written once.
    const auto found = images_.constFind(picture.cacheKey());
    if (found != images_.cend()) {
        return *found;
    }
    const int object = writer_.ReserveObject();
    WritePdfImage(writer_, object, picture);
    images_.insert(picture.cacheKey(), object);
    return object;
}

void PdfFile::AddPage(Page page) {
    PageResources resources(*this);
    content_.clear();
    // The content is built in memory first, because a new picture writes its own object to the
    // file during this call.
    AppendPageContent(content_, page, paper_, measures_, resources);
    const int contents = writer_.ReserveObject();
    writer_.WriteStream(contents, {}, content_);

    std::string object = "<< /Type /Page /Parent " + Reference(pagesObject_) + " /MediaBox [0 0 ";
    // PDF measures in points: a width of 210 mm becomes about 595.28.
    AppendNumber(object, paper_.Width / kMmPerPoint);
    object += ' ';
    AppendNumber(object, paper_.Height / kMmPerPoint);
    object += "] /Resources << /ProcSet [/PDF /Text /ImageC] /Font " + Reference(fontsObject_);
    if (!resources.XObjects().empty()) {
        object += " /XObject << " + resources.XObjects() + ">>";
    }
    object += " >> /Contents " + Reference(contents) + " >>";
    const int number = writer_.ReserveObject();
    writer_.WriteObject(number, object);
    pages_.push_back(number);
}

void PdfFile::Finish() {
    std::string fonts = "<< ";
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i] != 0) {
            // Only now are the characters of every page known, so the subset can be cut. The
            // resource name carries the face index, as in /F3 for face 3.
            WriteEmbeddedFont(writer_, fonts_[i], static_cast<int>(i), usedBytes_[i]);
            fonts += "/F" + std::to_string(i) + ' ' + Reference(fonts_[i]) + ' ';
        }
    }
    writer_.WriteObject(fontsObject_, fonts + ">>");

    std::string kids;
    for (const int page : pages_) {
        kids += Reference(page) + ' ';
    }
    writer_.WriteObject(pagesObject_, "<< /Type /Pages /Kids [ " + kids + "] /Count " +
                                          std::to_string(pages_.size()) + " >>");

    const int catalog = writer_.ReserveObject();
    writer_.WriteObject(catalog, "<< /Type /Catalog /Pages " + Reference(pagesObject_) + " >>");

    std::string info =
        "<< /Producer (Qorda report kit) /CreationDate (D:" +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() +
        "Z)";
    if (!title_.isEmpty()) {
        info += " /Title " + PdfTextString(title_);
    }
    const int infoObject = writer_.ReserveObject();
    writer_.WriteObject(infoObject, info + " >>");
    writer_.Finish(catalog, infoObject);
}

} // namespace report
