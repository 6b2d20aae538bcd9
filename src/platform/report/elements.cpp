/*
 * Keeps element geometry in millimetres and turns field values, page numbers and dates into
 * printable text. Positions and sizes pass through the report's units on each read and write, so a
 * change of units alters the numbers reported, not the stored bounds. Data elements work in two
 * steps: Bind looks the field name up once and keeps its index, then Text reads that index from
 * the row in the PrintContext. Without a successful Bind they print an empty text.
 */
#include "report/elements.h"

#include "report/datasource.h"
#include "report/fonts.h"
#include "rtl/format.h"

namespace report {

// qname_ is built from the member name_, since the parameter has been moved from by then; this
// relies on name_ being declared before qname_. units_ is a reference, so the Units object must
// outlive the element.
Element::Element(ElementKind kind, std::string name, const Units& units)
    : kind_(kind), name_(std::move(name)), qname_(QString::fromStdString(name_)), units_(units) {}

double Element::toMm(double value) const {
    return ToMm(value, units_);
}

double Element::fromMm(double mm) const {
    return FromMm(mm, units_);
}

double Element::Left() const {
    return fromMm(boundsMm_.left());
}
double Element::Top() const {
    return fromMm(boundsMm_.top());
}
double Element::Width() const {
    return fromMm(boundsMm_.width());
}
double Element::Height() const {
    return fromMm(boundsMm_.height());
}

// Moving an edge keeps the size, while SetWidth and SetHeight keep the top-left corner, so the
// four setters can be called in any order.
void Element::SetLeft(double value) {
    boundsMm_.moveLeft(toMm(value));
}
void Element::SetTop(double value) {
    boundsMm_.moveTop(toMm(value));
}
void Element::SetWidth(double value) {
    boundsMm_.setWidth(toMm(value));
}
void Element::SetHeight(double value) {
    boundsMm_.setHeight(toMm(value));
}

void Element::SetBounds(double left, double top, double width, double height) {
    boundsMm_ = QRectF(toMm(left), toMm(top), toMm(width), toMm(height));
}

void TextElement::SetFont(const report::Font& font) {
    font_ = font;
    // Drops the cached QFont so that the next QtFont call builds it from the new font; references
    // QtFont returned earlier end here.
    qfont_.reset();
}

const QFont& TextElement::QtFont() const {
    if (!qfont_) {
        qfont_ = MakeQFont(font_);
    }
    return *qfont_;
}

namespace {

// Index -1 (unbound) and an index past the row both give null: in a row of 3 values, index 3 is
// refused. The pointer refers into the context's row and lasts no longer than it.
const rtl::Variant* FieldOf(const PrintContext& context, int index) {
    if (context.Row == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= context.Row->size()) {
        return nullptr;
    }
    return &(*context.Row)[static_cast<std::size_t>(index)];
}

int IndexOf(const DataSource* source, const std::string& field) {
    return source == nullptr || field.empty() ? -1 : source->FieldIndex(field);
}

} // namespace

std::string FormatValue(const rtl::Variant& value, const std::string& displayFormat) {
    switch (value.Type()) {
    case rtl::VarType::Null:
        return {};
    case rtl::VarType::Integer:
    case rtl::VarType::Float:
        // Integers are formatted through AsFloat too, so one display format serves both number
        // types.
        return displayFormat.empty() ? value.AsString()
                                     : rtl::FormatFloat(displayFormat, value.AsFloat());
    case rtl::VarType::DateTime:
        return displayFormat.empty() ? value.AsString()
                                     : rtl::FormatDateTime(displayFormat, value.AsDateTime());
    case rtl::VarType::Text:
    case rtl::VarType::Boolean:
        break;
    }
    return value.AsString();
}

std::string DBText::Text(const PrintContext& context) const {
    const rtl::Variant* value = FieldOf(context, fieldIndex_);
    return value == nullptr ? std::string() : FormatValue(*value, displayFormat_);
}

// The index is not refreshed by SetDataField, so a new field name takes effect only at the next
// Bind.
void DBText::Bind(const DataSource* source) {
    fieldIndex_ = IndexOf(source, dataField_);
}

std::string DBMemo::Text(const PrintContext& context) const {
    const rtl::Variant* value = FieldOf(context, fieldIndex_);
    return value == nullptr ? std::string() : value->AsString();
}

void DBMemo::Bind(const DataSource* source) {
    fieldIndex_ = IndexOf(source, dataField_);
}

std::string SystemVariable::Text(const PrintContext& context) const {
    const rtl::TDateTime when = context.PrintDateTime;
    switch (varType_) {
    case SystemVarType::PageNumber:
        return displayFormat_.empty() ? std::to_string(context.PageNo)
                                      : rtl::FormatFloat(displayFormat_, context.PageNo);
    case SystemVarType::PrintDate:
        return displayFormat_.empty() ? rtl::DateToStr(when)
                                      : rtl::FormatDateTime(displayFormat_, when);
    case SystemVarType::PrintTime:
        return displayFormat_.empty() ? rtl::TimeToStr(when)
                                      : rtl::FormatDateTime(displayFormat_, when);
    case SystemVarType::PrintDateTime:
        // Leaves the switch for the shared return below, which prints date and time together.
        break;
    }
    return displayFormat_.empty() ? rtl::DateTimeToStr(when)
                                  : rtl::FormatDateTime(displayFormat_, when);
}

} // namespace report
