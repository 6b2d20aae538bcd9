#pragma once
// TInvokableClassRegistry: the registry of service interfaces. It keeps every fact a binding
// passes to it (namespace, encoding, SOAP action template, invoke options, method and parameter
// information) and answers questions about them.

#include "soaprt/typeinfo.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace soaprt {

// Invoke options of an interface (a set of bits).
using TIntfInvokeOptions = unsigned;
inline constexpr TIntfInvokeOptions ioDefault = 0;
inline constexpr TIntfInvokeOptions ioDocument = 1;
inline constexpr TIntfInvokeOptions ioLiteral = 2;

struct TParamEntry {
    std::string name, externalName, attributes;
    int flags = 0;
};

struct TMethodEntry {
    std::string name, externalName, returnName;
    int flags = 0;
    std::vector<TParamEntry> params; // in registration order
    const TParamEntry* FindParam(std::string_view name) const;
};

struct TInterfaceEntry {
    const TInterfaceInfo* info = nullptr;
    std::string unit, ns, encoding, documentation, externalName, soapAction;
    TIntfInvokeOptions options = ioDefault;
    std::vector<TMethodEntry> methods; // method information, in registration order

    const TMethodEntry* FindMethod(std::string_view name) const;
    const TMethodDesc* FindMethodDesc(std::string_view name) const;
    bool IsDocument() const { return (options & ioDocument) != 0; }
};

class TInvokableClassRegistry {
public:
    void RegisterInterface(const TInterfaceInfo& intf, std::string_view ns,
                           std::string_view wsdlEncoding, std::string_view documentation = {},
                           std::string_view externalName = {});
    void RegisterDefaultSOAPAction(const TInterfaceInfo& intf, std::string_view action);
    void RegisterInvokeOptions(const TInterfaceInfo& intf, TIntfInvokeOptions options);
    void RegisterMethodInfo(const TInterfaceInfo& intf, std::string_view method,
                            std::string_view externalName, std::string_view returnName, int flags);
    void RegisterParamInfo(const TInterfaceInfo& intf, std::string_view method,
                           std::string_view param, std::string_view externalName,
                           std::string_view attributes, int flags);

    const TInterfaceEntry* FindInterface(std::string_view name) const;
    void Clear() { interfaces_.clear(); }
    const std::deque<TInterfaceEntry>& Interfaces() const { return interfaces_; }

private:
    TInterfaceEntry& Entry(const TInterfaceInfo& intf, std::string_view operation);
    std::deque<TInterfaceEntry> interfaces_;
};

TInvokableClassRegistry& InvRegistry();

// The attribute text of a registration: `[Namespace="uri", ArrayItemName="item"]`.
std::string AttributeValue(std::string_view attributes, std::string_view key);

} // namespace soaprt
