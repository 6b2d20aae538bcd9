/*
 * Holds one process-wide text source for the grid: SetGridTextSource replaces whatever was
 * installed, and GridText falls back when the source is empty.
 */
#include "forms/GridTexts.h"

namespace forms {

namespace {

struct Installed {
    const void* owner = nullptr;
    GridTextSource source;
};

// User-interface thread only, like the grids that read it.
Installed& Current() {
    static Installed installed;
    return installed;
}

} // namespace

std::string GridText(const std::string& name, const std::string& fallback) {
    const Installed& installed = Current();
    return installed.source ? installed.source(name, fallback) : fallback;
}

void SetGridTextSource(const void* owner, GridTextSource source) {
    Current() = {owner, std::move(source)};
}

void ClearGridTextSource(const void* owner) {
    // Once another owner has installed its source, a late call from the former owner changes
    // nothing.
    if (Current().owner == owner) {
        Current() = {};
    }
}

} // namespace forms
