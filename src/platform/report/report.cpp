// The report's design: its bands, groups and settings. Generate, which lays it out, lives with
// the layout run in engine.cpp, and Print, which picks the device, with the Screen device in
// output.cpp: the report includes neither its engine nor its devices.

#include "report/report.h"

namespace report {

namespace {

// The match is exact, including case: "screen" is not a device.
bool IsDevice(std::string_view device) {
    return device == dtScreen || device == dtPrinter || device == dtPDFFile;
}

} // namespace

// Sets the paper size only; the margins keep their values in either orientation.
void PageSetup::SetA4(report::Orientation orientation) {
    PaperWidth = orientation == Orientation::Portrait ? 210.0 : 297.0;
    PaperHeight = orientation == Orientation::Portrait ? 297.0 : 210.0;
}

Report::Report(std::string name)
    : name_(std::move(name)), pageHeader_(units_, BandKind::PageHeader, "ppHeaderBand1"),
      detail_(units_, BandKind::Detail, "ppDetailBand1"),
      pageFooter_(units_, BandKind::PageFooter, "ppFooterBand1"),
      summary_(units_, BandKind::Summary, "ppSummaryBand1") {}

Report::~Report() = default;

Group& Report::AddGroup(std::string name, std::string breakField) {
    // Groups are held by pointer, so the returned reference stays valid when the vector grows.
    // Names are not checked for duplicates.
    groups_.push_back(std::make_unique<Group>(units_, std::move(name), std::move(breakField)));
    return *groups_.back();
}

// Returns the outermost group of that name, or null when there is none.
Group* Report::FindGroup(std::string_view name) const {
    for (const auto& group : groups_) {
        if (group->Name() == name) {
            return group.get();
        }
    }
    return nullptr;
}

// With an outer group A and an inner group B the order is page header, A header, B header, detail,
// B footer, A footer, page footer, summary. The pointers refer to bands the report owns.
std::vector<Band*> Report::AllBands() {
    std::vector<Band*> bands{&pageHeader_};
    for (auto& group : groups_) {
        bands.push_back(&group->Header());
    }
    bands.push_back(&detail_);
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) {
        bands.push_back(&(*it)->Footer());
    }
    bands.push_back(&pageFooter_);
    bands.push_back(&summary_);
    return bands;
}

Band* Report::FindBand(std::string_view name) {
    // If two bands share a name, the earlier one in AllBands order is found; FindElement searches
    // the bands in the same order.
    for (Band* band : AllBands()) {
        if (band->Name() == name) {
            return band;
        }
    }
    return nullptr;
}

Element* Report::FindElement(std::string_view name) {
    for (Band* band : AllBands()) {
        if (Element* element = band->FindElement(name)) {
            return element;
        }
    }
    return nullptr;
}

void Report::SetDeviceType(std::string_view device) {
    // Checked before the assignment, so an unknown name leaves the previous device in place.
    if (!IsDevice(device)) {
        throw rtl::Exception("Unknown report device '" + std::string(device) + "'");
    }
    deviceType_ = std::string(device);
}

void Report::SetDefaultFileDeviceType(std::string_view device) {
    if (!IsDevice(device)) {
        throw rtl::Exception("Unknown report device '" + std::string(device) + "'");
    }
    defaultFileDevice_ = std::string(device);
}

} // namespace report
