#pragma once
// Writes an XML Schema per namespace from the catalogue (schema/<namespace>.xsd), and one per
// document-style unit with its request and response elements (schema/<unit>.xsd), each importing
// the namespaces it references, so that written messages can be validated.

#include "catalogue.h"

#include <string>

namespace soapgen {

int EmitXsd(const Catalogue& cat, const std::string& outDir);

} // namespace soapgen
