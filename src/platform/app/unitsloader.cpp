/*
 * Runs registered set-up callbacks once each and keeps their units in done_, which Finalize walks
 * backwards to undo them.
 */
#include "app/unitsloader.h"

namespace app {

UnitsLoader& UnitsLoader::Instance() {
    static UnitsLoader loader;
    return loader;
}

void UnitsLoader::Register(std::string unit, std::function<void()> initialize,
                           std::function<void()> finalize) {
    units_.push_back({std::move(unit), std::move(initialize), std::move(finalize)});
}

void UnitsLoader::Initialize() {
    // The list is taken away before the loop, so a unit registered by a running callback stays
    // pending for the next Initialize.
    auto pending = std::move(units_);
    units_.clear();
    for (auto& unit : pending) {
        if (unit.initialize) {
            unit.initialize();
        }
        done_.push_back(std::move(unit));
    }
    initialized_ = true;
}

void UnitsLoader::Finalize() {
    if (initialized_) {
        for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
            if (it->finalize) {
                it->finalize();
            }
        }
    }
    initialized_ = false;
    done_.clear();
    units_.clear();
}

} // namespace app
