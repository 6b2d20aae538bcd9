#pragma once
// TRemotableTypeRegistry: the registry of remotable types (binding classes, enumerations, arrays)
// with their namespaces and XML names, and of the external names of array fields. It is created
// with the runtime's own TXSDecimal and TXSDateTime already registered.

#include "soaprt/typeinfo.h"

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace soaprt {

inline constexpr const char* XMLSchemaNamespace = "http://www.w3.org/2001/XMLSchema";

struct TTypeEntry {
    TKind kind = TKind::Complex; // Complex, Enumeration or Array
    const TClassInfo* cls = nullptr;
    const TEnumInfo* enm = nullptr;
    const TArrayInfo* arr = nullptr;
    std::string unit, ns, name, externalName;
    bool scalar = false;

    // The name on the wire: the external name when one was given, else the binding name.
    const std::string& XmlName() const { return externalName.empty() ? name : externalName; }
};

struct TExternalPropEntry {
    const TClassInfo* cls = nullptr;
    std::string unit, internalName, externalName;
};

class TRemotableTypeRegistry {
public:
    TRemotableTypeRegistry();

    // Back to the runtime's own types only.
    void Reset();

    void RegisterXSClass(const TClassInfo& cls, std::string_view ns = {},
                         std::string_view name = {}, std::string_view externalName = {},
                         bool isScalar = false);
    void RegisterXSInfo(const TEnumInfo& enm, std::string_view ns = {}, std::string_view name = {},
                        std::string_view externalName = {});
    void RegisterXSInfo(const TArrayInfo& arr, std::string_view ns = {}, std::string_view name = {},
                        std::string_view externalName = {});
    void RegisterExternalPropName(const TClassInfo& cls, std::string_view internalName,
                                  std::string_view externalName);

    // The first registration of a class, enumeration or array; null when none.
    const TTypeEntry* FindClass(const TClassInfo& cls) const { return Find(&cls); }
    const TTypeEntry* FindEnum(const TEnumInfo& enm) const { return Find(&enm); }
    const TTypeEntry* FindArray(const TArrayInfo& arr) const { return Find(&arr); }
    // Every registration under one namespace and XML name.
    std::vector<const TTypeEntry*> FindXmlType(std::string_view ns, std::string_view name) const;
    // The external name registered for a field of a class or of one of its ancestors ("" when
    // none), e.g. `[ArrayItemName="CampoCCe"]`.
    std::string ExternalPropName(const TClassInfo& cls, std::string_view internalName) const;

    const std::deque<TTypeEntry>& Entries() const { return entries_; }
    const std::deque<TExternalPropEntry>& ExternalPropNames() const { return props_; }

private:
    const TTypeEntry* Find(const void* info) const;
    void Add(TTypeEntry entry, const void* info);

    std::deque<TTypeEntry> entries_;
    std::deque<TExternalPropEntry> props_;
    std::unordered_map<const void*, const TTypeEntry*> byInfo_;
};

TRemotableTypeRegistry& RemTypeRegistry();

// Forgets every registration, keeping only the runtime's own types. The registries point into the
// type descriptions of the library that registered them, so that library calls this before it is
// unloaded.
void ResetRegistries();

} // namespace soaprt
