/*
 * Keeps registrations in the order they were made and indexes them by the address of their type
 * description. A Register call is logged first, then stored with the unit read back from that log
 * entry. Lookups by description use the index, while lookups by XML name or field name scan the
 * lists. Pointers handed out stay good until Reset, which empties the lists and registers the
 * runtime's own types again.
 */
#include "soaprt/typeregistry.h"

#include "soaprt/invregistry.h"
#include "soaprt/registrationlog.h"
#include "soaprt/xsdatetime.h"
#include "soaprt/xsdecimal.h"

namespace soaprt {

namespace {
std::string CurrentUnit() {
    // Takes the unit of the newest logged call, so Record must run before this. On an empty log,
    // back() would be undefined.
    return RegistrationCalls().back().unit;
}
} // namespace

TRemotableTypeRegistry::TRemotableTypeRegistry() {
    Reset();
}

void TRemotableTypeRegistry::Reset() {
    entries_.clear();
    props_.clear();
    byInfo_.clear();
    // Sets the unit under which the two registrations below are logged and stored.
    const TRegistrationUnitScope scope("soaprt");
    RegisterXSClass(TXSDecimal::StaticClassInfo(), XMLSchemaNamespace, "decimal", "", true);
    RegisterXSClass(TXSDateTime::StaticClassInfo(), XMLSchemaNamespace, "dateTime", "", true);
}

void TRemotableTypeRegistry::RegisterXSClass(const TClassInfo& cls, std::string_view ns,
                                             std::string_view name, std::string_view externalName,
                                             bool isScalar) {
    detail::Record(
        "RemTypeRegistry", "RegisterXSClass",
        {cls.name, Quoted(ns), Quoted(name), Quoted(externalName), isScalar ? "True" : "False"});
    // An empty name falls back to the class name in code. The log above keeps the arguments as
    // given, so there the name stays empty.
    Add({TKind::Complex, &cls, nullptr, nullptr, CurrentUnit(), std::string(ns),
         std::string(name.empty() ? cls.name : name), std::string(externalName), isScalar},
        &cls);
}

void TRemotableTypeRegistry::RegisterXSInfo(const TEnumInfo& enm, std::string_view ns,
                                            std::string_view name, std::string_view externalName) {
    detail::Record("RemTypeRegistry", "RegisterXSInfo",
                   {enm.name, Quoted(ns), Quoted(name), Quoted(externalName)});
    Add({TKind::Enumeration, nullptr, &enm, nullptr, CurrentUnit(), std::string(ns),
         std::string(name.empty() ? enm.name : name), std::string(externalName), false},
        &enm);
}

void TRemotableTypeRegistry::RegisterXSInfo(const TArrayInfo& arr, std::string_view ns,
                                            std::string_view name, std::string_view externalName) {
    detail::Record("RemTypeRegistry", "RegisterXSInfo",
                   {arr.name, Quoted(ns), Quoted(name), Quoted(externalName)});
    Add({TKind::Array, nullptr, nullptr, &arr, CurrentUnit(), std::string(ns),
         std::string(name.empty() ? arr.name : name), std::string(externalName), false},
        &arr);
}

void TRemotableTypeRegistry::RegisterExternalPropName(const TClassInfo& cls,
                                                      std::string_view internalName,
                                                      std::string_view externalName) {
    detail::Record("RemTypeRegistry", "RegisterExternalPropName",
                   {cls.name, Quoted(internalName), Quoted(externalName)});
    props_.push_back({&cls, CurrentUnit(), std::string(internalName), std::string(externalName)});
}

std::vector<const TTypeEntry*> TRemotableTypeRegistry::FindXmlType(std::string_view ns,
                                                                   std::string_view name) const {
    std::vector<const TTypeEntry*> found;
    for (const TTypeEntry& entry : entries_) {
        // A type with name "Foo2" and external name "Foo" is found as "Foo", not as "Foo2".
        if (entry.ns == ns && entry.XmlName() == name) {
            found.push_back(&entry);
        }
    }
    return found;
}

std::string TRemotableTypeRegistry::ExternalPropName(const TClassInfo& cls,
                                                     std::string_view internalName) const {
    // Walks from the class up to its ancestors, so a name registered on the class itself wins over
    // an inherited one. Within one class the earliest registration wins.
    for (const TClassInfo* c = &cls; c != nullptr; c = c->parent ? &c->parent() : nullptr) {
        for (const TExternalPropEntry& prop : props_) {
            if (prop.cls == c && prop.internalName == internalName) {
                return prop.externalName;
            }
        }
    }
    return {};
}

const TTypeEntry* TRemotableTypeRegistry::Find(const void* info) const {
    const auto it = byInfo_.find(info);
    return it == byInfo_.end() ? nullptr : it->second;
}

void TRemotableTypeRegistry::Add(TTypeEntry entry, const void* info) {
    // A deque does not move its elements when it grows at the end, so the pointers in byInfo_ and
    // those given to callers stay valid. A vector would break them.
    const TTypeEntry& stored = entries_.emplace_back(std::move(entry));
    // try_emplace leaves an existing key alone: a repeated registration is added to entries_, but
    // Find keeps returning the first.
    byInfo_.try_emplace(info, &stored);
}

TRemotableTypeRegistry& RemTypeRegistry() {
    // Built on the first call, so code that registers during static initialisation finds it ready.
    static TRemotableTypeRegistry registry;
    return registry;
}

void ResetRegistries() {
    // The log goes first, because Reset logs the runtime's own registrations again and clearing it
    // afterwards would lose them.
    detail::ClearLog();
    InvRegistry().Clear();
    RemTypeRegistry().Reset();
}

} // namespace soaprt
