#pragma once
// Writes an XML Schema per namespace from the catalogue (schema/<namespace>.xsd), and one per
// document-style unit with its request and response elements (schema/<unit>.xsd), each importing
// the namespaces it references, so that written messages can be validated.

#include "catalogue.h"

#include <map>
#include <string>
#include <vector>

namespace soapgen {

struct TSchemas {
    std::vector<std::string> byNamespace;      // by the catalogue's namespace index
    std::map<std::string, std::string> byUnit; // document-style units: their message elements
};

TSchemas BuildXsd(const Catalogue& cat);
int EmitXsd(const Catalogue& cat, const TSchemas& schemas, const std::string& outDir);

} // namespace soapgen
