#pragma once
// Test helpers: register a class and every type it reaches the way a binding unit would, so that
// the writer can write it; parse written XML back.

#include "soaprt/typeinfo.h"

#include <libxml/parser.h>

#include <memory>
#include <string>

namespace soaptest {

// Registers `cls`, its element class when given, and every enumeration, array and class its
// fields reach (once each), as the unit "test".
void RegisterReached(const soaprt::TClassInfo& cls);

using XmlDoc = std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)>;
XmlDoc Parse(const std::string& xml);

// The text of the first element named `localName` in document order ("" when none).
std::string TextOf(xmlDocPtr doc, const std::string& localName);

} // namespace soaptest
