#pragma once
// The document/literal (and RPC) writer: turns a request, or one binding object, into XML by what
// the registries know about the interface and the types. Optional fields are written only when
// their stored predicate is true; a nillable field holding no object is written as xsi:nil; every
// element carries an explicit namespace prefix.

#include "soaprt/remotable.h"
#include "soaprt/typeinfo.h"

#include <span>
#include <string>
#include <string_view>

namespace soaprt {

inline constexpr const char* SoapEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* SoapEncodingNamespace = "http://schemas.xmlsoap.org/soap/encoding/";
inline constexpr const char* XMLSchemaInstanceNamespace =
    "http://www.w3.org/2001/XMLSchema-instance";

// The request envelope of `method` of a registered interface, one argument per parameter in
// order, in the encoding the interface was registered with ("utf-8" or "ISO-8859-1").
// Throws ERemotableError for an unknown interface or operation, a wrong argument count, or a
// type that nobody registered.
std::string WriteRequest(const TInterfaceInfo& intf, std::string_view method,
                         std::span<const TValue> args);
// The same request with every argument at its zero value (0, false, empty text, empty array, no
// object).
std::string WriteEmptyRequest(const TInterfaceInfo& intf, std::string_view method);

// One object as the element `elementName` of its type's registered namespace, without the XML
// declaration, in UTF-8.
std::string WriteElement(const TRemotable& object, std::string_view elementName);

// The zero value of a type, as a freshly created binding object holds it.
TValue ZeroValue(const TTypeRef& type);

} // namespace soaprt
