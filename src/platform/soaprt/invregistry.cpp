/*
 * Holds what the bindings register about their service interfaces and looks it up by name. The
 * registering methods first write the call to the registration log and then change an entry.
 * RegisterInterface creates the entry, so it has to come before the other registrations for that
 * interface, which throw when Entry finds none. Method information should likewise precede the
 * parameter information of the same method. Lookups walk the lists in registration order, return
 * the first match and give null when there is none.
 */
#include "soaprt/invregistry.h"

#include "soaprt/errors.h"
#include "soaprt/registrationlog.h"

#include <algorithm>

namespace soaprt {

namespace {
// Options 3 give "[ioDocument, ioLiteral]", 2 gives "[ioLiteral]" and 0 gives "[]".
std::string OptionsText(TIntfInvokeOptions options) {
    std::string text;
    if ((options & ioDocument) != 0) {
        text += "ioDocument";
    }
    if ((options & ioLiteral) != 0) {
        text += text.empty() ? "ioLiteral" : ", ioLiteral";
    }
    return "[" + text + "]";
}
} // namespace

// The pointer leads into the vector, so registering a further parameter of this method may
// invalidate it.
const TParamEntry* TMethodEntry::FindParam(std::string_view param) const {
    const auto it = std::find_if(params.begin(), params.end(),
                                 [&](const TParamEntry& p) { return p.name == param; });
    return it == params.end() ? nullptr : &*it;
}

const TMethodEntry* TInterfaceEntry::FindMethod(std::string_view method) const {
    const auto it = std::find_if(methods.begin(), methods.end(),
                                 [&](const TMethodEntry& m) { return m.name == method; });
    return it == methods.end() ? nullptr : &*it;
}

// Searches the interface's own type description, not the registered method information, so it also
// finds an operation for which RegisterMethodInfo was never called.
const TMethodDesc* TInterfaceEntry::FindMethodDesc(std::string_view method) const {
    for (const TMethodDesc& desc : info->methods) {
        if (method == desc.name) {
            return &desc;
        }
    }
    return nullptr;
}

// Compares addresses, where FindInterface compares names: later registrations must pass the same
// TInterfaceInfo object that RegisterInterface was given last. `operation` serves the error text
// only.
TInterfaceEntry& TInvokableClassRegistry::Entry(const TInterfaceInfo& intf,
                                                std::string_view operation) {
    for (TInterfaceEntry& entry : interfaces_) {
        if (entry.info == &intf) {
            return entry;
        }
    }
    throw ERemotableError(std::string(operation) + ": interface " + intf.name +
                          " is not registered");
}

void TInvokableClassRegistry::RegisterInterface(const TInterfaceInfo& intf, std::string_view ns,
                                                std::string_view wsdlEncoding,
                                                std::string_view documentation,
                                                std::string_view externalName) {
    // Recording comes first for two reasons: the log then also shows a call that goes on to throw,
    // and the unit read below is taken from the record just added.
    detail::Record(
        "InvRegistry", "RegisterInterface",
        {intf.name, Quoted(ns), Quoted(wsdlEncoding), Quoted(documentation), Quoted(externalName)});
    const TInterfaceEntry* existing = FindInterface(intf.name);
    // A name already known is updated in place: the fields set below are overwritten, while its
    // SOAP action, options and methods stay. Casting const away is allowed because the deque
    // itself is not const. Adding to the end of a deque does not move its elements, so entry
    // pointers handed out earlier stay valid until Clear.
    TInterfaceEntry& entry =
        existing != nullptr ? const_cast<TInterfaceEntry&>(*existing) : interfaces_.emplace_back();
    entry.info = &intf;
    entry.unit = RegistrationCalls().back().unit;
    entry.ns = ns;
    entry.encoding = wsdlEncoding;
    entry.documentation = documentation;
    entry.externalName = externalName;
}

void TInvokableClassRegistry::RegisterDefaultSOAPAction(const TInterfaceInfo& intf,
                                                        std::string_view action) {
    detail::Record("InvRegistry", "RegisterDefaultSOAPAction", {intf.name, Quoted(action)});
    Entry(intf, "RegisterDefaultSOAPAction").soapAction = action;
}

void TInvokableClassRegistry::RegisterInvokeOptions(const TInterfaceInfo& intf,
                                                    TIntfInvokeOptions options) {
    detail::Record("InvRegistry", "RegisterInvokeOptions", {intf.name, OptionsText(options)});
    Entry(intf, "RegisterInvokeOptions").options = options;
}

void TInvokableClassRegistry::RegisterMethodInfo(const TInterfaceInfo& intf,
                                                 std::string_view method,
                                                 std::string_view externalName,
                                                 std::string_view returnName, int flags) {
    detail::Record("InvRegistry", "RegisterMethodInfo",
                   {intf.name, Quoted(method), Quoted(externalName), Quoted(returnName),
                    std::to_string(flags)});
    TInterfaceEntry& entry = Entry(intf, "RegisterMethodInfo");
    // Appends without looking for an earlier entry of that name; the parameter list starts empty
    // and RegisterParamInfo fills it.
    entry.methods.push_back(
        {std::string(method), std::string(externalName), std::string(returnName), flags, {}});
}

void TInvokableClassRegistry::RegisterParamInfo(const TInterfaceInfo& intf, std::string_view method,
                                                std::string_view param,
                                                std::string_view externalName,
                                                std::string_view attributes, int flags) {
    detail::Record("InvRegistry", "RegisterParamInfo",
                   {intf.name, Quoted(method), Quoted(param), Quoted(externalName),
                    Quoted(attributes), std::to_string(flags)});
    TInterfaceEntry& entry = Entry(intf, "RegisterParamInfo");
    auto* target = const_cast<TMethodEntry*>(entry.FindMethod(method));
    if (target == nullptr) {
        // A method may have parameter information only. It then gets a bare entry with a name,
        // flags 0 and empty external and return names.
        target = &entry.methods.emplace_back();
        target->name = method;
    }
    target->params.push_back(
        {std::string(param), std::string(externalName), std::string(attributes), flags});
}

// Names are compared exactly, upper and lower case included.
const TInterfaceEntry* TInvokableClassRegistry::FindInterface(std::string_view name) const {
    for (const TInterfaceEntry& entry : interfaces_) {
        if (name == entry.info->name) {
            return &entry;
        }
    }
    return nullptr;
}

// Built at the first call, so registrations that run during static initialization find it ready
// whatever the order of the source files.
TInvokableClassRegistry& InvRegistry() {
    static TInvokableClassRegistry registry;
    return registry;
}

// For `[ReturnName="out"]` and the key ReturnName the pattern is 12 characters long and found at
// 1, so the value runs from 13 to the quote at 16: "out". A missing key and an empty value both
// give "".
std::string AttributeValue(std::string_view attributes, std::string_view key) {
    const std::string pattern = std::string(key) + "=\"";
    const std::size_t start = attributes.find(pattern);
    if (start == std::string_view::npos) {
        return {};
    }
    const std::size_t from = start + pattern.size();
    const std::size_t end = attributes.find('"', from);
    // Without a closing quote the count is npos, which takes the rest of the text.
    return std::string(attributes.substr(from, end == std::string_view::npos ? end : end - from));
}

} // namespace soaprt
