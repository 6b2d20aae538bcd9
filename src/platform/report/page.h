#pragma once
// Generated pages: each page is a list of placed elements (light records with their final
// position in millimetres from the paper's top-left corner and their final text). Pages are
// painted from these records on demand, never kept as pictures.

#include "report/band.h"
#include "report/elements.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

namespace report {

struct PlacedElement {
    ElementKind Kind = ElementKind::Label;
    BandKind Band = BandKind::Detail;
    QString Name;
    QRectF Rect;  // millimetres from the paper's top-left corner
    QString Text; // memos: the lines on this page joined by "\n"
    QFont Font;   // text elements, at the element's point size
    QColor Color; // text or pen colour
    QColor Fill;  // shapes
    TextAlignment Alignment = TextAlignment::Left;
    double LineHeight = 0.0; // memos, millimetres
    double Weight = 0.0;     // lines and shape borders, points
    bool Border = true;
    bool Vertical = false;
    bool Stretch = true;
    bool KeepAspect = true;
    QImage Picture;
};

struct Page {
    std::vector<PlacedElement> Elements;
};

struct PaperSize {
    double Width = 210.0; // millimetres
    double Height = 297.0;
};

struct Document {
    PaperSize Paper;
    std::vector<Page> Pages;
};

// Receives the pages of a run one at a time, in order.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void AddPage(Page page) = 0;
};

} // namespace report
