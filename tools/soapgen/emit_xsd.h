#pragma once
// Writes an XML Schema per namespace from the catalogue (schema/<namespace>.xsd), importing the
// namespaces it references, so that written messages can be validated.

#include "catalogue.h"

#include <string>

namespace soapgen {

int EmitXsd(const Catalogue& cat, const std::string& outDir);

} // namespace soapgen
