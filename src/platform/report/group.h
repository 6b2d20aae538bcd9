#pragma once
// A group: breaks when the value of its field changes (Null is a value of its own), printing its
// footer for the rows before the break and its header for the rows after.

#include "report/band.h"

#include <string>

namespace report {

class Group {
public:
    // `units`: see Band.
    Group(const Units& units, std::string name, std::string breakField)
        : name_(std::move(name)), breakField_(std::move(breakField)),
          header_(units, BandKind::GroupHeader, name_ + "Header"),
          footer_(units, BandKind::GroupFooter, name_ + "Footer") {}
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& BreakField() const { return breakField_; }
    void SetBreakField(std::string field) { breakField_ = std::move(field); }

    Band& Header() { return header_; }
    Band& Footer() { return footer_; }
    const Band& Header() const { return header_; }
    const Band& Footer() const { return footer_; }

    // Starts a new page before the header of each new group (not before the first one on a page).
    bool NewPage() const { return newPage_; }
    void SetNewPage(bool on) { newPage_ = on; }

private:
    std::string name_;
    std::string breakField_;
    Band header_;
    Band footer_;
    bool newPage_ = false;
};

} // namespace report
