#pragma once
// The registrations of the library's linked units, run first at load in link order.

namespace host {

void RegisterLinkedUnits();

} // namespace host
