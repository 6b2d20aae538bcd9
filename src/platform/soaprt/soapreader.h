#pragma once
// The response reader: turns a response envelope back into binding objects by what the registries
// and the type descriptions know, the same knowledge the writer uses. There is no reader per type.
//
// Elements are matched by name; an element the contract does not know is skipped, a required one
// that is missing is an error naming it. A SOAP 1.1 Fault becomes ESOAPFault.

#include "soaprt/errors.h"
#include "soaprt/ownedvalue.h"
#include "soaprt/typeinfo.h"

#include <string>
#include <string_view>

namespace soaprt {

// A SOAP 1.1 Fault answered by the service. The message (what the error dialog shows) carries
// the fault string and the fault code.
class ESOAPFault : public ERemotableError {
public:
    ESOAPFault(std::string faultCode, std::string faultString, std::string detail);
    std::string ClassName() const override { return "ERemotableException"; }

    const std::string& FaultCode() const { return faultCode_; }
    const std::string& FaultString() const { return faultString_; }
    const std::string& FaultDetail() const { return detail_; }

private:
    std::string faultCode_, faultString_, detail_;
};

// The result of `method` of a registered interface from its response envelope `xml`: the result
// envelope object (document style) or the result text (RPC). `charset` is the one the transport
// announced, used when the document does not declare its own encoding.
// Throws ESOAPFault for a Fault, ERemotableError for anything that is not the expected response.
TOwnedValue ReadResponse(const TInterfaceInfo& intf, std::string_view method, std::string_view xml,
                         std::string_view charset = {});

// One object of class `cls` from a document whose root element holds its members (as
// WriteElement writes it).
std::unique_ptr<TRemotable> ReadElement(const TClassInfo& cls, std::string_view xml);

// One value of `type` from the XML text of an element (as it stands in a document), for callers
// that hold a value as text, e.g. a command-line argument. `name` is used in errors.
TOwnedValue ReadSimpleValue(const TTypeRef& type, std::string_view text, std::string_view name);

} // namespace soaprt
