#pragma once
// Binding objects as readable text, one field a line, indented by depth: for a person checking
// what a service answered. Only fields that are present are shown.

#include "soaprt/ownedvalue.h"
#include "soaprt/typeinfo.h"

#include <string>

namespace soaprt {

// `name: value` lines for `value` (an object opens an indented block).
std::string DumpText(const std::string& name, const TValue& value);
std::string DumpText(const std::string& name, const TOwnedValue& value);

} // namespace soaprt
