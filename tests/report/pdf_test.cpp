// The kit's own PDF files: read back by poppler (pages, paper, texts with accents), texts placed
// like the painter places them (right-aligned ends at the box's edge, too-wide texts cut at the
// box), a failed write leaves the old file alone, and a picture repeated on many pages is stored
// once.

#include "report/devices.h"
#include "report/fonts.h"
#include "report/pdffonts.h"
#include "report/pdfpage.h"
#include "rtl/exceptions.h"
#include "support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace reporttest;

namespace {

// 254 dots per inch: ten pixels to the millimetre.
constexpr double kDpi = 254.0;
constexpr double kPxPerMm = 10.0;
constexpr double kPointsPerMm = 72.0 / 25.4;

report::PlacedElement Text(const QString& text, const QRectF& boxMm,
                           report::TextAlignment alignment = report::TextAlignment::Left,
                           double size = 8) {
    report::PlacedElement e;
    e.Kind = report::ElementKind::DBText;
    e.Name = QStringLiteral("text");
    e.Rect = boxMm;
    e.Text = text;
    e.Font = report::MakeQFont({.Name = "Arial", .Size = size});
    e.Color = Qt::black;
    e.Alignment = alignment;
    return e;
}

report::PlacedElement Rule(const QRectF& boxMm, bool vertical, double weight) {
    report::PlacedElement e;
    e.Kind = report::ElementKind::Line;
    e.Rect = boxMm;
    e.Vertical = vertical;
    e.Weight = weight;
    e.Color = Qt::black;
    return e;
}

report::PlacedElement Picture(const QImage& image, const QRectF& boxMm) {
    report::PlacedElement e;
    e.Kind = report::ElementKind::Image;
    e.Rect = boxMm;
    e.Picture = image;
    return e;
}

report::Document Pages(double width, double height,
                       std::vector<std::vector<report::PlacedElement>> pages) {
    report::Document document;
    document.Paper = {width, height};
    for (auto& elements : pages) {
        document.Pages.push_back({std::move(elements)});
    }
    return document;
}

QByteArray ReadAll(const QString& file) {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
}

// The page rendered by poppler at kDpi, grey.
QImage RenderPdf(const QString& pdf, int page) {
    const QString prefix = pdf + QStringLiteral("-page");
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
             QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".pgm"));
}

// The box of the ink (pixels darker than mid grey) in a millimetre area, in pixels.
std::optional<QRect> InkBox(const QImage& image, const QRectF& areaMm) {
    QRect ink;
    const QRect area(
        static_cast<int>(areaMm.left() * kPxPerMm), static_cast<int>(areaMm.top() * kPxPerMm),
        static_cast<int>(areaMm.width() * kPxPerMm), static_cast<int>(areaMm.height() * kPxPerMm));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ink = ink.united(QRect(x, y, 1, 1));
            }
        }
    }
    return ink.isNull() ? std::nullopt : std::optional<QRect>(ink);
}

// Words of a PDF page with their boxes in points, as pdftotext -bbox reads them.
struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
};

std::vector<Word> PdfWords(const QString& pdf) {
    const QString html =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

class PdfFile : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

TEST_F(PdfFile, PopplerReadsPagesPaperAndAccentedTexts) {
    const report::Document document =
        Pages(297.0, 210.0,
              {{Text(QStringLiteral("Relatório de Preço"), {10, 10, 80, 5}),
                Text(QStringLiteral("Código"), {10, 20, 30, 5}),
                Text(QStringLiteral("Açougue – 10 € • “ok” — fim…"), {10, 30, 120, 5})},
               {Text(QStringLiteral("Segunda página (com \\ e parênteses)"), {10, 10, 120, 5}),
                Text(QStringLiteral("日本"), {10, 20, 30, 5})}});
    const QString pdf = path("texts.pdf");
    report::WritePdf(document, pdf);

    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_EQ(PdfPageCount(pdf), 2);
    EXPECT_TRUE(info.contains(QStringLiteral("841.89 x 595.28 pts"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Producer:"))) << info.toStdString();

    const QStringList pages = PdfText(pdf).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    for (const char* expected : {"Relatório de Preço", "Código", "Açougue – 10 € • “ok” — fim…"}) {
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(expected))) << expected;
    }
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Segunda página (com \\ e parênteses)")));
    // Characters outside the encoding print as '?', one per character.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("??")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Código")));
}

TEST_F(PdfFile, ReportTitleGoesToTheDocumentInformation) {
    report::MemoryDataSource data{{"DESC"}};
    data.AddRow({"PICANHA"});
    report::Report rpt("Tabela de Preços");
    rpt.PrinterSetup().SetA4(report::Orientation::Portrait);
    rpt.Detail().SetHeight(5);
    AddField(rpt.Detail(), "desc", "DESC", 10, 0, 50, 4);
    rpt.SetDataPipeline(&data);
    report::WritePdf(rpt, path("titled.pdf"));
    const QString info = RunTool(QStringLiteral("pdfinfo"), {path("titled.pdf")});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Tabela de Preços\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("595.276 x 841.89 pts")) ||
                info.contains(QStringLiteral("595.28 x 841.89 pts")))
        << info.toStdString();
    EXPECT_TRUE(PdfText(path("titled.pdf")).contains(QStringLiteral("PICANHA")));
}

TEST_F(PdfFile, TextsSitInTheirBoxesByAlignment) {
    // A 30 mm box from 40 to 70 mm; pdftotext measures the words with the PDF font's widths.
    const QRectF box(40.0, 10.0, 30.0, 3.5);
    const struct {
        report::TextAlignment alignment;
        double edge; // mm: where the left edge, the right edge or the middle of the text lies
    } cases[] = {
        {report::TextAlignment::Left, 40.0},
        {report::TextAlignment::Right, 70.0},
        {report::TextAlignment::Center, 55.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const QString pdf = path("aligned.pdf");
        report::WritePdf(Pages(100, 60, {{Text(QStringLiteral("1.045,90"), box, c.alignment)}}),
                         pdf);
        const std::vector<Word> words = PdfWords(pdf);
        ASSERT_EQ(words.size(), 1u);
        const double left = words[0].xMin / kPointsPerMm;
        const double right = words[0].xMax / kPointsPerMm;
        EXPECT_GT(right - left, 10.0); // the whole text, not a piece of it
        const double measured = c.alignment == report::TextAlignment::Left    ? left
                                : c.alignment == report::TextAlignment::Right ? right
                                                                              : (left + right) / 2;
        EXPECT_NEAR(measured, c.edge, 0.05);
    }
}

// The PDF looks like the painter's own rendering of the page: the same ink, to a pixel or two
// (the two rasterisers smooth edges differently), for texts, a clipped text, an underlined text,
// rules and a shape.
TEST_F(PdfFile, PagesLookLikeThePaintersRendering) {
    report::PlacedElement shape;
    shape.Kind = report::ElementKind::Shape;
    shape.Rect = QRectF(60, 40, 30, 12);
    shape.Fill = Qt::white;
    shape.Color = Qt::black;
    shape.Weight = 1.5;
    report::PlacedElement bold =
        Text(QStringLiteral("TABELA 1"), {10, 25, 40, 6}, report::TextAlignment::Center, 12);
    bold.Font.setBold(true);
    report::PlacedElement underlined = Text(QStringLiteral("Observações"), {10, 45, 30, 5});
    underlined.Font.setUnderline(true);
    const std::vector<report::PlacedElement> elements{
        Text(QStringLiteral("PICANHA BOVINA KG"), {10, 10, 40, 3.5}),
        Text(QStringLiteral("12.345,6789"), {55, 10, 10, 3.5}, report::TextAlignment::Right),
        Text(QStringLiteral("CONTRA FILE COM OSSO RESFRIADO"), {10, 16, 20, 3.5}),
        bold,
        underlined,
        Rule({10, 35, 80, 1}, false, 1.0),
        Rule({50, 40, 1, 15}, true, 2.0),
        shape,
    };
    const report::Document document = Pages(100, 60, {elements});
    const QString pdf = path("look.pdf");
    report::WritePdf(document, pdf);
    const QImage fromPdf = RenderPdf(pdf, 1);
    const QImage painted = report::RenderPage(document, 0, kDpi);
    // The rasterisers may round the paper's size to a different pixel.
    ASSERT_NEAR(fromPdf.width(), painted.width(), 1);
    ASSERT_NEAR(fromPdf.height(), painted.height(), 1);

    for (const auto& e : elements) {
        SCOPED_TRACE(e.Text.toStdString() + " at " + std::to_string(e.Rect.left()) + "," +
                     std::to_string(e.Rect.top()));
        const QRectF area = e.Rect.adjusted(-8, -1, 8, 1);
        const auto expected = InkBox(painted, area);
        const auto actual = InkBox(fromPdf, area);
        ASSERT_TRUE(expected.has_value());
        ASSERT_TRUE(actual.has_value());
        EXPECT_NEAR(actual->left(), expected->left(), 2);
        EXPECT_NEAR(actual->right(), expected->right(), 2);
        EXPECT_NEAR(actual->top(), expected->top(), 2);
        EXPECT_NEAR(actual->bottom(), expected->bottom(), 2);
    }
    // The too-wide left-aligned text is cut at its box's right edge (30 mm).
    EXPECT_FALSE(InkBox(fromPdf, QRectF(30.2, 16, 15, 3.5)).has_value());
    EXPECT_TRUE(InkBox(fromPdf, QRectF(27, 16, 3, 3.5)).has_value());
    // The too-wide number shrinks into its box (55 to 65 mm) instead of growing to the left.
    EXPECT_FALSE(InkBox(fromPdf, QRectF(50, 10, 4.8, 3.5)).has_value());
    EXPECT_TRUE(InkBox(fromPdf, QRectF(55, 10, 10, 3.5)).has_value());
}

// Every face a file prints goes into it, cut down to the characters printed, with a map back to
// the characters; the file does not name a font for the viewer to find.
TEST_F(PdfFile, EmbedsASubsetOfEachFaceItPrints) {
    report::PlacedElement bold = Text(QStringLiteral("TABELA 1"), {10, 25, 40, 6});
    bold.Font.setBold(true);
    report::PlacedElement serif = Text(QStringLiteral("Observações"), {10, 35, 40, 6});
    serif.Font = report::MakeQFont({.Name = "Times New Roman", .Size = 8, .Italic = true});
    const QString pdf = path("fonts.pdf");
    report::WritePdf(Pages(100, 60,
                           {{Text(QStringLiteral("Preço 1.234,56"), {10, 10, 40, 4}), bold},
                            {serif, Text(QStringLiteral("Código"), {10, 45, 40, 4})}}),
                     pdf);

    const QStringList lines =
        RunTool(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    static const QRegularExpression row(
        QStringLiteral(R"(^[A-Z]{6}\+(Liberation\S+)\s+TrueType\s+WinAnsi\s+yes\s+yes\s+yes\s)"));
    QStringList faces;
    for (const QString& line : lines.mid(2)) {
        const auto match = row.match(line);
        EXPECT_TRUE(match.hasMatch()) << line.toStdString();
        faces << match.captured(1);
    }
    faces.sort();
    EXPECT_EQ(faces,
              (QStringList{QStringLiteral("LiberationSans"), QStringLiteral("LiberationSans-Bold"),
                           QStringLiteral("LiberationSerif-Italic")}));
    // Three whole faces are over a megabyte; the few glyphs printed are a small part of that.
    EXPECT_LT(QFileInfo(pdf).size(), 60 * 1024);
    const QString text = PdfText(pdf);
    for (const char* expected : {"Preço 1.234,56", "TABELA 1", "Observações", "Código"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
}

// The prices that used to cross the column rule and run into the next column, in VEN119's
// columns (14.8 mm of Arial 8, 2.1 mm apart): each stays inside its own column, shrunk or, past
// the smallest size, as a row of '#', in the PDF file and in the painter's rendering alike.
TEST_F(PdfFile, NumbersStayInsideTheirColumns) {
    const QString cases[] = {
        QStringLiteral("-5,5000"),
        QStringLiteral("10.000,0000"),
        QStringLiteral("100.000,0000"),
        QStringLiteral("123.456.789,9877"),
        QStringLiteral("99.999.999.999.999,9999"),
    };
    const QRectF first(60.0, 10.0, 14.8, 3.4);
    const QRectF second(76.9, 10.0, 14.8, 3.4);
    for (const QString& price : cases) {
        SCOPED_TRACE(price.toStdString());
        const report::Document document =
            Pages(100, 30,
                  {{Text(price, first, report::TextAlignment::Right),
                    Text(QStringLiteral("-5,5000"), second, report::TextAlignment::Right)}});
        const QString pdf = path("columns.pdf");
        report::WritePdf(document, pdf);
        const QImage rendered[] = {RenderPdf(pdf, 1), report::RenderPage(document, 0, kDpi)};
        for (const QImage& image : rendered) {
            // Nothing left of the column or in the gap before the next one.
            EXPECT_FALSE(InkBox(image, QRectF(40.0, 9.0, first.left() - 40.3, 5.0)).has_value());
            EXPECT_FALSE(InkBox(image, QRectF(first.right() + 0.3, 9.0,
                                              second.left() - first.right() - 0.6, 5.0))
                             .has_value());
            const auto ink = InkBox(image, first.adjusted(0, -1, 0, 1));
            ASSERT_TRUE(ink.has_value());
            // Still right-aligned: it ends at the column's edge.
            EXPECT_NEAR(ink->right() / kPxPerMm, first.right(), 0.5);
        }
        const std::vector<Word> words = PdfWords(pdf);
        ASSERT_EQ(words.size(), 2u);
        if (price.size() < 20) {
            EXPECT_EQ(words[0].text, price);
        } else {
            EXPECT_TRUE(words[0].text.contains(QRegularExpression(QStringLiteral("^#+$"))))
                << words[0].text.toStdString();
        }
        EXPECT_EQ(words[1].text, QStringLiteral("-5,5000"));
    }
}

// Content of one page with its resources recorded.
class Resources : public report::PdfPageResources {
public:
    void UseFont(int index) override { fonts.push_back(index); }
    void UseText(int, std::string_view) override {}
    std::string UseImage(const QImage&) override { return "Im1"; }
    std::vector<int> fonts;
};

std::string Content(const std::vector<report::PlacedElement>& elements) {
    std::string out;
    report::PdfFontMeasuresCache fonts;
    Resources resources;
    report::AppendPageContent(out, {elements}, {100, 60}, fonts, resources);
    return out;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

TEST(PdfPageContent, CutsATextAtItsBoxOnlyWhenItDoesNotFitAndMayBeCut) {
    const QString longText = QStringLiteral("CONTRA FILE COM OSSO RESFRIADO");
    const struct {
        QString text;
        report::TextAlignment alignment;
        bool cut;
    } cases[] = {
        {QStringLiteral("PICANHA"), report::TextAlignment::Left, false},
        {longText, report::TextAlignment::Left, true},
        {longText, report::TextAlignment::Center, true},
        {longText, report::TextAlignment::Right, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(static_cast<int>(c.alignment)));
        const std::string content = Content({Text(c.text, {10, 10, 20, 3.5}, c.alignment)});
        EXPECT_EQ(Count(content, "W n"), c.cut ? 1 : 0) << content;
        EXPECT_EQ(Count(content, " Tj"), 1) << content;
    }
}

TEST(PdfPageContent, SetsFontAndColourOnlyWhenTheyChange) {
    report::PlacedElement red = Text(QStringLiteral("C"), {10, 20, 20, 4});
    red.Color = Qt::red;
    report::PlacedElement bold = Text(QStringLiteral("D"), {10, 30, 20, 4});
    bold.Font.setBold(true);
    bold.Color = Qt::red;
    const std::string content = Content({Text(QStringLiteral("A"), {10, 10, 20, 4}),
                                         Text(QStringLiteral("B"), {40, 10, 20, 4}), red, bold});
    EXPECT_EQ(Count(content, " Tf"), 2) << content;
    EXPECT_EQ(Count(content, "/F0 8 Tf"), 1) << content;
    EXPECT_EQ(Count(content, "/F1 8 Tf"), 1) << content;
    EXPECT_EQ(Count(content, " rg"), 2) << content;
    EXPECT_EQ(Count(content, "1 0 0 rg"), 1) << content;
}

TEST(PdfFonts, FamiliesMapToTheLiberationFaces) {
    const struct {
        const char* family;
        bool bold, italic;
        const char* expected;
    } cases[] = {
        {"Arial", false, false, "LiberationSans"},
        {"Liberation Sans", true, false, "LiberationSans-Bold"},
        {"Tahoma", false, true, "LiberationSans-Italic"},
        {"Some Unknown Sans", true, true, "LiberationSans-BoldItalic"},
        {"Times New Roman", false, false, "LiberationSerif"},
        {"Liberation Serif", true, true, "LiberationSerif-BoldItalic"},
        {"Courier New", true, false, "LiberationMono-Bold"},
        {"Liberation Mono", false, true, "LiberationMono-Italic"},
    };
    for (const auto& c : cases) {
        const QFont font =
            report::MakeQFont({.Name = c.family, .Size = 10, .Bold = c.bold, .Italic = c.italic});
        EXPECT_STREQ(report::FontFaceName(report::FontFaceIndex(font)), c.expected) << c.family;
    }
}

// Pages that fail half-way (the data source breaks) leave no file and keep the old one.
class BreakingData : public report::MemoryDataSource {
public:
    BreakingData() : MemoryDataSource({"DESC"}) {
        for (int i = 0; i < 200; ++i) {
            AddRow({"PRODUTO " + std::to_string(i)});
        }
    }
    void Next() override {
        if (++rows_ == 150) {
            throw rtl::Exception("connection lost");
        }
        MemoryDataSource::Next();
    }

private:
    int rows_ = 0;
};

TEST_F(PdfFile, AFailedWriteLeavesNoFileAndKeepsTheOldOne) {
    BreakingData data;
    report::Report rpt;
    rpt.PrinterSetup().SetA4(report::Orientation::Portrait);
    rpt.Detail().SetHeight(5);
    AddField(rpt.Detail(), "desc", "DESC", 10, 0, 50, 4);
    rpt.SetDataPipeline(&data);

    const QString fresh = path("fresh.pdf");
    EXPECT_THROW(report::WritePdf(rpt, fresh), rtl::Exception);
    EXPECT_FALSE(QFile::exists(fresh));

    const QString old = path("old.pdf");
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old contents");
    }
    BreakingData again;
    rpt.SetDataPipeline(&again);
    EXPECT_THROW(report::WritePdf(rpt, old), rtl::Exception);
    EXPECT_EQ(ReadAll(old), QByteArray("old contents"));
    // Nothing else is left behind in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.pdf")});

    EXPECT_THROW(report::WritePdf(Pages(100, 60, {{}}), path("no/such/folder/x.pdf")),
                 rtl::Exception);
}

TEST_F(PdfFile, APictureOnManyPagesIsStoredOnce) {
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QImage stamp(10, 10, QImage::Format_ARGB32);
    stamp.fill(Qt::transparent);
    stamp.setPixelColor(5, 5, Qt::blue);
    std::vector<std::vector<report::PlacedElement>> pages;
    for (int i = 0; i < 3; ++i) {
        pages.push_back({Picture(logo, {10, 10, 40, 20}), Picture(stamp, {60, 10, 10, 10}),
                         Text(QStringLiteral("Página %1").arg(i + 1), {10, 40, 40, 4})});
    }
    const QString pdf = path("logo.pdf");
    report::WritePdf(Pages(100, 60, pages), pdf);

    const QByteArray bytes = ReadAll(pdf);
    EXPECT_EQ(bytes.count("/Subtype /Image"), 3); // the logo, the stamp and the stamp's mask
    EXPECT_EQ(bytes.count("/SMask"), 1);
    EXPECT_EQ(PdfPageCount(pdf), 3);

    // The logo prints red on the last page too, filling its box (keeping its 2:1 aspect).
    const QString prefix = pdf + QStringLiteral("-colour");
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-f"), QStringLiteral("3"),
             QStringLiteral("-l"), QStringLiteral("3"), QStringLiteral("-singlefile"), pdf,
             prefix});
    const QImage colour(prefix + QStringLiteral(".ppm"));
    ASSERT_FALSE(colour.isNull());
    const QColor inside = colour.pixelColor(300, 200);
    EXPECT_GT(inside.red(), 200);
    EXPECT_LT(inside.green(), 60);
    const QColor outside = colour.pixelColor(300, 320);
    EXPECT_GT(outside.green(), 200);
    // The stamp's transparent pixels leave the paper white.
    EXPECT_GT(colour.pixelColor(610, 110).blue(), 200);
    EXPECT_GT(colour.pixelColor(610, 110).red(), 200);
}

} // namespace
