#pragma once
// `qorda-host soap`: what the SOAP bindings register at load, read back from the registries.
//
//   soap summary                   per binding unit: interface, operations, type classes,
//                                  element classes, arrays, enumerations
//   soap calls UNIT                every registration call of the unit, in order, one a line
//   soap request UNIT OPERATION    the request envelope of the operation for empty arguments
//   soap wsdl UNIT                 the unit's WSDL 1.1 description
//   soap call UNIT OPERATION --url URL [--arg NAME=VALUE]...
//                                  sends one call (simple arguments by name, the others empty)
//                                  and prints the result as text, or the fault
//
// `args` are the words after "soap". Returns 0 done, 1 failed (message on `err`), 2 wrong usage.

#include <ostream>
#include <string>
#include <vector>

int RunSoapCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
