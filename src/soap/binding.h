#pragma once
// A binding unit as data: its interface, how it is registered, and every type its operations
// reach. The generated tables describe each unit; RegisterBindingUnit runs the registration.

#include "soaprt/typeinfo.h"

#include <span>
#include <string_view>

namespace soap {

enum class TBindingStyle { Document, Rpc };

// One type a unit registers, in the unit's registration order.
struct TTypeRegistration {
    soaprt::TTypeRef type;                            // complex, enumeration, array or bytes
    const char* bindingName = "";                     // the unit's name for the type (class)
    const soaprt::TClassInfo& (*element)() = nullptr; // complex types: the element class
    const char* elementName = "";                     // complex types: the element class name
};

struct TBindingUnit {
    const char* name = "";
    const soaprt::TInterfaceInfo& (*intf)() = nullptr;
    TBindingStyle style = TBindingStyle::Document;
    const char* ns = "";         // the interface's namespace
    const char* encoding = "";   // the WSDL encoding
    const char* soapAction = ""; // the SOAP action template, containing "%operationName%"
    std::span<const TTypeRegistration> types;
};

// Every generated binding unit, in the order they register at load (insurance first, then
// CT-e, MDF-e, NF-e and cargo).
std::span<const TBindingUnit* const> BindingUnits();

// Registers one unit completely: interface, SOAP action, invoke options, method and parameter
// information, then its types (type classes with their array item names, enumerations and
// arrays, then element classes).
void RegisterBindingUnit(const TBindingUnit& unit);

// Registers every binding unit once, in order; later calls do nothing. The plug-in's load-time
// set-up calls it first thing.
void RegisterBindings();

// The unit named `name`, or null.
const TBindingUnit* FindBindingUnit(const char* name);

// The WSDL 1.1 description of the unit named `unit` (empty when there is no such unit).
std::string_view UnitWsdl(std::string_view unit);

} // namespace soap
