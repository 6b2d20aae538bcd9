#include "linkedunits.h"

#include "soap/binding.h"

#include <functional>
#include <vector>

namespace host {
namespace {

// Link order. The SOAP binding units register their interfaces and types here.
const std::vector<std::function<void()>>& LinkedUnits() {
    static const std::vector<std::function<void()>> units{
        [] { soap::RegisterBindings(); },
    };
    return units;
}

} // namespace

void RegisterLinkedUnits() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    for (const auto& unit : LinkedUnits()) {
        unit();
    }
}

} // namespace host
