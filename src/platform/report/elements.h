#pragma once
// The elements a band holds: label, data text, memo and data memo, line, shape, image and system
// variable. Each has a name, a position and size (in the report's units, settable at run time)
// and Visible; text elements also carry a font and an alignment.

#include "report/style.h"
#include "report/units.h"
#include "rtl/datetime.h"
#include "rtl/variant.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace report {

class DataSource;

enum class ElementKind { Label, DBText, Memo, DBMemo, Line, Shape, Image, SystemVariable };

// What text elements read while a band is printed: the current row (values by field index),
// the page number and the moment the run started.
struct PrintContext {
    const std::vector<rtl::Variant>* Row = nullptr;
    int PageNo = 1;
    rtl::TDateTime PrintDateTime;
};

class Element {
public:
    // `units` is the report's own setting, which it may change at any time: sizes are converted
    // with it whenever they are read or set.
    Element(ElementKind kind, std::string name, const Units& units);
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    ElementKind Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    const QString& QName() const { return qname_; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

    // Position and size relative to the band's top-left corner, in the report's units.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void SetLeft(double value);
    void SetTop(double value);
    void SetWidth(double value);
    void SetHeight(double value);
    void SetBounds(double left, double top, double width, double height);

    const QRectF& BoundsMm() const { return boundsMm_; }
    void SetBoundsMm(const QRectF& bounds) { boundsMm_ = bounds; }

    // Grows with the band when a memo stretches it (vertical rules, frames).
    bool StretchWithParent() const { return stretchWithParent_; }
    void SetStretchWithParent(bool on) { stretchWithParent_ = on; }

private:
    double toMm(double value) const;
    double fromMm(double mm) const;

    ElementKind kind_;
    std::string name_;
    QString qname_;
    const Units& units_;
    bool visible_ = true;
    bool stretchWithParent_ = false;
    QRectF boundsMm_{0.0, 0.0, 20.0, 4.0};
};

// Base of the elements that print a text.
class TextElement : public Element {
public:
    using Element::Element;

    const report::Font& Font() const { return font_; }
    void SetFont(const report::Font& font);
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

    // The Qt font for this element's font (family substitutions applied), kept until SetFont.
    const QFont& QtFont() const;

    virtual std::string Text(const PrintContext& context) const = 0;
    // Resolves the element's data field against the pipeline before a run; no-op by default.
    virtual void Bind(const DataSource* source) { (void)source; }

private:
    report::Font font_;
    TextAlignment alignment_ = TextAlignment::Left;
    mutable std::optional<QFont> qfont_;
};

class Label : public TextElement {
public:
    Label(std::string name, const Units& units)
        : TextElement(ElementKind::Label, std::move(name), units) {}
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    std::string Text(const PrintContext&) const override { return caption_; }

private:
    std::string caption_;
};

// A field of the data pipeline. Numbers print through FormatFloat(DisplayFormat) and dates
// through FormatDateTime(DisplayFormat) when a format is set; Null prints as an empty text.
class DBText : public TextElement {
public:
    DBText(std::string name, const Units& units)
        : TextElement(ElementKind::DBText, std::move(name), units) {}
    const std::string& DataField() const { return dataField_; }
    void SetDataField(std::string field) { dataField_ = std::move(field); }
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(std::string format) { displayFormat_ = std::move(format); }

    std::string Text(const PrintContext& context) const override;
    void Bind(const DataSource* source) override;

private:
    std::string dataField_;
    std::string displayFormat_;
    int fieldIndex_ = -1;
};

// Multi-line text that wraps at its width and keeps empty lines. With Stretch on the band grows
// to hold it and what does not fit on a page continues on the next.
class MemoBase : public TextElement {
public:
    using TextElement::TextElement;
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on) { stretch_ = on; }

private:
    bool stretch_ = true;
};

class Memo : public MemoBase {
public:
    Memo(std::string name, const Units& units)
        : MemoBase(ElementKind::Memo, std::move(name), units) {}
    const std::string& Lines() const { return lines_; }
    void SetLines(std::string lines) { lines_ = std::move(lines); }
    std::string Text(const PrintContext&) const override { return lines_; }

private:
    std::string lines_;
};

class DBMemo : public MemoBase {
public:
    DBMemo(std::string name, const Units& units)
        : MemoBase(ElementKind::DBMemo, std::move(name), units) {}
    const std::string& DataField() const { return dataField_; }
    void SetDataField(std::string field) { dataField_ = std::move(field); }

    std::string Text(const PrintContext& context) const override;
    void Bind(const DataSource* source) override;

private:
    std::string dataField_;
    int fieldIndex_ = -1;
};

enum class SystemVarType { PrintDateTime, PrintDate, PrintTime, PageNumber };

// The print date and time (taken once when the run starts) or the page number.
class SystemVariable : public TextElement {
public:
    SystemVariable(std::string name, const Units& units)
        : TextElement(ElementKind::SystemVariable, std::move(name), units) {}
    SystemVarType VarType() const { return varType_; }
    void SetVarType(SystemVarType type) { varType_ = type; }
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(std::string format) { displayFormat_ = std::move(format); }
    std::string Text(const PrintContext& context) const override;

private:
    SystemVarType varType_ = SystemVarType::PrintDateTime;
    std::string displayFormat_;
};

enum class LineOrientation { Horizontal, Vertical };

// A rule along the top edge (horizontal) or the left edge (vertical) of its bounds.
class Line : public Element {
public:
    Line(std::string name, const Units& units)
        : Element(ElementKind::Line, std::move(name), units) {}
    LineOrientation Orientation() const { return orientation_; }
    void SetOrientation(LineOrientation orientation) { orientation_ = orientation; }
    double Weight() const { return weight_; } // points
    void SetWeight(double points) { weight_ = points; }
    const QColor& Color() const { return color_; }
    void SetColor(const QColor& color) { color_ = color; }

private:
    LineOrientation orientation_ = LineOrientation::Horizontal;
    double weight_ = 0.75;
    QColor color_ = Qt::black;
};

// A filled rectangle with an optional border.
class Shape : public Element {
public:
    Shape(std::string name, const Units& units)
        : Element(ElementKind::Shape, std::move(name), units) {}
    const QColor& BrushColor() const { return brush_; }
    void SetBrushColor(const QColor& color) { brush_ = color; }
    const QColor& PenColor() const { return pen_; }
    void SetPenColor(const QColor& color) { pen_ = color; }
    double PenWeight() const { return penWeight_; } // points
    void SetPenWeight(double points) { penWeight_ = points; }
    bool Border() const { return border_; }
    void SetBorder(bool on) { border_ = on; }

private:
    QColor brush_ = Qt::white;
    QColor pen_ = Qt::black;
    double penWeight_ = 0.75;
    bool border_ = true;
};

// A picture set at run time. Stretch fills the bounds (keeping the aspect ratio when asked);
// otherwise the picture prints at its own size from the top-left corner, clipped to the bounds.
class Image : public Element {
public:
    Image(std::string name, const Units& units)
        : Element(ElementKind::Image, std::move(name), units) {}
    const QImage& Picture() const { return picture_; }
    void SetPicture(QImage picture) { picture_ = std::move(picture); }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on) { stretch_ = on; }
    bool MaintainAspectRatio() const { return keepAspect_; }
    void SetMaintainAspectRatio(bool on) { keepAspect_ = on; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

private:
    QImage picture_;
    bool stretch_ = true;
    bool keepAspect_ = true;
    int tag_ = 0;
};

// The text of a data value: Null is empty; numbers through FormatFloat and dates through
// FormatDateTime when a format is given, otherwise their plain text.
std::string FormatValue(const rtl::Variant& value, const std::string& displayFormat);

} // namespace report
