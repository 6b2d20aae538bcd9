/*
 * Turns a generated document into compact JSON and can write it to a file. It reads the placed
 * records directly, without WalkPage, so numbers appear with their stored text and not as shrunk
 * to fit.
 */
#include "report/pagedump.h"

#include "rtl/exceptions.h"
#include "rtl/outputfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace report {

namespace {

// Rounds to the nearest hundredth, so 17.726 becomes 17.73 and tiny floating-point differences do
// not show up when dumps are compared.
double Round2(double mm) {
    return std::round(mm * 100.0) / 100.0;
}

// QJsonObject keeps its keys sorted, so the order of these inserts has no effect on the output.
QJsonObject ElementJson(const PlacedElement& element) {
    QJsonObject json;
    json.insert(QStringLiteral("band"), QLatin1String(BandKindName(element.Band)));
    json.insert(QStringLiteral("name"), element.Name);
    json.insert(QStringLiteral("left"), Round2(element.Rect.left()));
    json.insert(QStringLiteral("top"), Round2(element.Rect.top()));
    json.insert(QStringLiteral("width"), Round2(element.Rect.width()));
    json.insert(QStringLiteral("height"), Round2(element.Rect.height()));
    json.insert(QStringLiteral("text"), element.Text);
    return json;
}

} // namespace

QByteArray PageDumpJson(const Document& document) {
    QJsonArray pages;
    for (const Page& page : document.Pages) {
        QJsonArray elements;
        for (const PlacedElement& element : page.Elements) {
            elements.append(ElementJson(element));
        }
        QJsonObject json;
        json.insert(QStringLiteral("elements"), elements);
        pages.append(json);
    }
    QJsonObject root;
    root.insert(QStringLiteral("pages"), pages);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

void WritePageDump(const Document& document, const QString& fileName) {
    const QByteArray json = PageDumpJson(document);
    rtl::WriteOutputFile(fileName.toStdString(),
                         std::string_view(json.constData(), static_cast<std::size_t>(json.size())));
}

} // namespace report
