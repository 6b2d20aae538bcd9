#include "report/band.h"

#include "report/group.h"
#include "report/report.h"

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
    return "detail";
}

Band::Band(Report& owner, BandKind kind, std::string name)
    : owner_(owner), kind_(kind), name_(std::move(name)) {}

double Band::Height() const {
    return FromMm(heightMm_, owner_.UnitsOfMeasure());
}

void Band::SetHeight(double value) {
    heightMm_ = ToMm(value, owner_.UnitsOfMeasure());
}

Element* Band::FindElement(std::string_view name) const {
    for (const auto& element : elements_) {
        if (element->Name() == name) {
            return element.get();
        }
    }
    return nullptr;
}

Group::Group(Report& owner, std::string name, std::string breakField)
    : name_(std::move(name)), breakField_(std::move(breakField)),
      header_(owner, BandKind::GroupHeader, name_ + "Header"),
      footer_(owner, BandKind::GroupFooter, name_ + "Footer") {}

} // namespace report
