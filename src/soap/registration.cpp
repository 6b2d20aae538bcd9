/*
 * Carries the binding unit tables into the SOAP runtime's two registries: interfaces, methods and
 * parameters into one, types into the other. RegisterBindings walks all units once, and
 * RegisterBindingUnit handles one of them, interface first and types last. RuleFor decides which
 * parameters need an entry.
 */
#include "soap/binding.h"

#include "soaprt/invregistry.h"
#include "soaprt/registrationlog.h"
#include "soaprt/typeregistry.h"

#include <string>
#include <string_view>

namespace soap {

namespace {

std::string NamespaceAttribute(std::string_view ns) {
    return "[Namespace=\"" + std::string(ns) + "\"]";
}

std::string ArrayAttribute(const soaprt::TArrayInfo& arr) {
    return "[Namespace=\"" + std::string(arr.ns) + "\", ArrayItemName=\"" + arr.itemName + "\"]";
}

// The default value means that the parameter gets no entry.
struct ParamRule {
    bool registered = false;
    int flags = 0;
    std::string attributes;
};

// Which parameters (and results) are registered, with which flag word and attribute text.
ParamRule RuleFor(const soaprt::TTypeRef& type, bool nullable) {
    using soaprt::TKind;
    // The nullable argument matters only for Boolean, Decimal and DateTime; the other kinds have a
    // fixed answer.
    switch (type.kind) {
    case TKind::Int:
    case TKind::Long:
    case TKind::Double:
        return {};
    case TKind::String:
        return {true, soaprt::pfNillable, ""};
    case TKind::Boolean:
    case TKind::Decimal:
    case TKind::DateTime:
        return nullable ? ParamRule{true, soaprt::pfNillable, ""} : ParamRule{};
    case TKind::Enumeration:
        return {true, 0, NamespaceAttribute(type.enm().ns)};
    case TKind::Complex:
        return {true, soaprt::pfNillable, NamespaceAttribute(type.cls().ns)};
    case TKind::Array:
        return {true, soaprt::pfNillable, ArrayAttribute(type.arr())};
    case TKind::Bytes:
        // Bytes are described by array information too, but they get neither an item name nor the
        // nillable flag.
        return {true, 0, NamespaceAttribute(type.arr().ns)};
    case TKind::AnyType:
        return {true, soaprt::pfNillable, ""};
    }
    return {};
}

// Compares the characters, not the pointers. An empty result stands for "same name as in the
// binding".
const char* LocalNameIfDifferent(const char* bindingName, const char* localName) {
    return std::string_view(bindingName) == localName ? "" : localName;
}

void RegisterMethods(const TBindingUnit& unit, const soaprt::TInterfaceInfo& intf) {
    soaprt::TInvokableClassRegistry& inv = soaprt::InvRegistry();
    for (const soaprt::TMethodDesc& method : intf.methods) {
        // A method named Consulta would give ConsultaResult. The return name and the parameter
        // entry below must both use this text to refer to the same result.
        const std::string result = std::string(method.name) + "Result";
        inv.RegisterMethodInfo(intf, method.name, "", "[ReturnName=\"" + result + "\"]",
                               soaprt::mfOptionalNillable);
        for (const soaprt::TParamDesc& param : method.params) {
            const ParamRule rule = RuleFor(param.type, param.nullable);
            if (rule.registered) {
                inv.RegisterParamInfo(intf, method.name, param.name, "", rule.attributes,
                                      rule.flags);
            }
        }
        // Results do not pass through RuleFor: each one is registered, even a plain number. Only a
        // complex result uses its own namespace; arrays and enumerations take the unit's.
        const char* resultNs =
            method.result.kind == soaprt::TKind::Complex ? method.result.cls().ns : unit.ns;
        inv.RegisterParamInfo(intf, method.name, result, "", NamespaceAttribute(resultNs),
                              soaprt::pfNillable);
    }
}

void RegisterTypes(const TBindingUnit& unit) {
    soaprt::TRemotableTypeRegistry& types = soaprt::RemTypeRegistry();
    for (const TTypeRegistration& t : unit.types) {
        switch (t.type.kind) {
        case soaprt::TKind::Enumeration: {
            const soaprt::TEnumInfo& enm = t.type.enm();
            types.RegisterXSInfo(enm, enm.ns, t.bindingName,
                                 LocalNameIfDifferent(t.bindingName, enm.name));
            break;
        }
        case soaprt::TKind::Array:
        case soaprt::TKind::Bytes: {
            const soaprt::TArrayInfo& arr = t.type.arr();
            types.RegisterXSInfo(arr, arr.ns, t.bindingName,
                                 LocalNameIfDifferent(t.bindingName, arr.name));
            break;
        }
        // Whatever is not an enumeration, array or bytes is read as a class, so a unit's table
        // must list no simple kinds.
        default: {
            const soaprt::TClassInfo& cls = t.type.cls();
            types.RegisterXSClass(cls, cls.ns, t.bindingName,
                                  LocalNameIfDifferent(t.bindingName, cls.localName));
            // Array properties need their item name registered on the owning class, which is why
            // this follows the class's own registration.
            for (const soaprt::TPropInfo& prop : cls.props) {
                if (prop.type.kind == soaprt::TKind::Array) {
                    types.RegisterExternalPropName(
                        cls, prop.name,
                        "[ArrayItemName=\"" + std::string(prop.type.arr().itemName) + "\"]");
                }
            }
        }
        }
    }
    // A second pass, so that all types of the unit are registered before its first element class.
    for (const TTypeRegistration& t : unit.types) {
        if (t.element != nullptr) {
            const soaprt::TClassInfo& element = t.element();
            types.RegisterXSClass(element, element.ns, t.elementName,
                                  LocalNameIfDifferent(t.elementName, element.localName));
        }
    }
}

} // namespace

void RegisterBindingUnit(const TBindingUnit& unit) {
    // Needs a name: an unnamed object would be destroyed at once instead of lasting through the
    // whole registration.
    const soaprt::TRegistrationUnitScope scope(unit.name);
    const soaprt::TInterfaceInfo& intf = unit.intf();
    soaprt::TInvokableClassRegistry& inv = soaprt::InvRegistry();
    inv.RegisterInterface(intf, unit.ns, unit.encoding, "", "");
    inv.RegisterDefaultSOAPAction(intf, unit.soapAction);
    // An Rpc unit skips this block and gets only its interface, SOAP action and types.
    if (unit.style == TBindingStyle::Document) {
        inv.RegisterInvokeOptions(intf, soaprt::ioDocument);
        RegisterMethods(unit, intf);
    }
    RegisterTypes(unit);
}

void RegisterBindings() {
    // Initialising a local static runs the block once, even with several threads calling. If a
    // registration throws, the next call starts again from the first unit.
    static const bool registered = [] {
        soaprt::RemTypeRegistry(); // the runtime's own types come first
        for (const TBindingUnit* unit : BindingUnits()) {
            RegisterBindingUnit(*unit);
        }
        return true;
    }();
    (void)registered;
}

// The name must not be null, and it has to match in upper and lower case.
const TBindingUnit* FindBindingUnit(const char* name) {
    for (const TBindingUnit* unit : BindingUnits()) {
        if (std::string_view(unit->name) == name) {
            return unit;
        }
    }
    return nullptr;
}

} // namespace soap
