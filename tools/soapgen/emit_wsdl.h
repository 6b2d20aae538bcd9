#pragma once
// Writes a WSDL 1.1 description per binding unit (wsdl/<unit>.wsdl), standing alone: the schemas
// the unit reaches are inlined in its types section. Document-style units are document/literal
// with one "parameters" part per message; the RPC unit is rpc/encoded with one string part per
// parameter. The same texts are compiled in (src/wsdl.cpp) so that the host can print them.

#include "catalogue.h"
#include "emit_xsd.h"

#include <string>

namespace soapgen {

int EmitWsdl(const Catalogue& cat, const TSchemas& schemas, const std::string& outDir);

} // namespace soapgen
