#pragma once
// Writes the C++ bindings: per namespace a header with the enumerations, arrays, type classes and
// element classes; the implementation split into a fixed number of files; the binding units'
// registration tables.

#include "catalogue.h"

#include <string>

namespace soapgen {

// Writes under `outDir`: include/soap/forward.h, include/soap/<namespace>.h,
// include/soap/units/<unit>.h, src/types_NN.cpp (NN < buckets), src/enums.cpp, src/arrays.cpp,
// src/units.cpp. Returns the number of files rewritten.
int EmitCpp(const Catalogue& cat, const std::string& outDir, int buckets);

} // namespace soapgen
