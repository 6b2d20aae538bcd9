#pragma once
// A band: a horizontal strip of the page holding elements, printed once per event of its kind
// (page start, row, group break, page end, end of data).

#include "report/elements.h"
#include "report/units.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace report {

enum class BandKind { PageHeader, Detail, GroupHeader, GroupFooter, PageFooter, Summary };

// "pageHeader", "detail", "groupHeader", "groupFooter", "pageFooter", "summary".
const char* BandKindName(BandKind kind);

class Band {
public:
    // `units` is the report's own setting, which the report may change at any time: the band and
    // its elements read it whenever they convert a size.
    Band(const Units& units, BandKind kind, std::string name);
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    template <class T> T& Add(std::string name) {
        auto element = std::make_unique<T>(std::move(name), units_);
        T& added = *element;
        elements_.push_back(std::move(element));
        return added;
    }

    BandKind Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

    // Design height in the report's units; 0 is allowed. Stretching memos may make it taller.
    double Height() const;
    void SetHeight(double value);
    double HeightMm() const { return heightMm_; }
    void SetHeightMm(double mm) { heightMm_ = mm; }

    const std::vector<std::unique_ptr<Element>>& Elements() const { return elements_; }
    Element* FindElement(std::string_view name) const;

    // Runs each time before the band prints, after the row is current; may change visibility,
    // positions and texts of the band and its elements.
    std::function<void()> BeforePrint;

private:
    const Units& units_;
    BandKind kind_;
    std::string name_;
    bool visible_ = true;
    double heightMm_ = 0.0;
    std::vector<std::unique_ptr<Element>> elements_;
};

} // namespace report
