/*
 * Keeps a band's height in millimetres and converts on each read and write through the report's
 * shared units, so changing the units leaves the stored size alone.
 */
#include "report/band.h"

namespace report {

const char* BandKindName(BandKind kind) {
    switch (kind) {
    case BandKind::PageHeader:
        return "pageHeader";
    case BandKind::Detail:
        return "detail";
    case BandKind::GroupHeader:
        return "groupHeader";
    case BandKind::GroupFooter:
        return "groupFooter";
    case BandKind::PageFooter:
        return "pageFooter";
    case BandKind::Summary:
        return "summary";
    }
    // Reached only by a value outside the enumeration.
    return "detail";
}

Band::Band(const Units& units, BandKind kind, std::string name)
    : units_(units), kind_(kind), name_(std::move(name)) {}

double Band::Height() const {
    return FromMm(heightMm_, units_);
}

void Band::SetHeight(double value) {
    heightMm_ = ToMm(value, units_);
}

// The first element added wins when names repeat. The band keeps ownership of the result, which is
// null when nothing matches.
Element* Band::FindElement(std::string_view name) const {
    for (const auto& element : elements_) {
        if (element->Name() == name) {
            return element.get();
        }
    }
    return nullptr;
}

} // namespace report
