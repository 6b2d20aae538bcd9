#pragma once
// One call of an operation of a registered interface: the request written by the registries, sent
// over HTTP(S) with the registered SOAP action and encoding, and the response read back.

#include "soaprt/httptransport.h"
#include "soaprt/ownedvalue.h"
#include "soaprt/typeinfo.h"

#include <span>
#include <string>
#include <string_view>

namespace soaprt {

// The SOAP action of `method`: the registered template with %operationName% replaced.
std::string SoapActionOf(const TInterfaceInfo& intf, std::string_view method);
// "text/xml; charset=<the encoding the interface was registered with>".
std::string ContentTypeOf(const TInterfaceInfo& intf);

// A read-only view of an owned value of `type`, to pass as an argument (nil: the type's zero
// value).
TValue ViewOf(const TOwnedValue& value, const TTypeRef& type);

// Sends the call and returns its result (see ReadResponse). Throws ESOAPFault for a fault,
// ESOAPTransportError when no exchange happened, ERemotableError for an HTTP error or an answer
// that is not the response.
TOwnedValue Invoke(const TInterfaceInfo& intf, std::string_view method,
                   std::span<const TValue> args, const THTTPSettings& settings);

} // namespace soaprt
