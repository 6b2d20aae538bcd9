#pragma once
// Every call made to the SOAP registries, in order, with its arguments as text and the binding
// unit that made it. This is how `qorda-host soap calls` and the tests read back a registration.

#include <string>
#include <string_view>
#include <vector>

namespace soaprt {

struct TRegistrationCall {
    std::string unit;      // the binding unit registering ("soaprt" for the runtime's own)
    std::string registry;  // "InvRegistry" or "RemTypeRegistry"
    std::string operation; // "RegisterInterface", "RegisterXSClass", ...
    std::vector<std::string> arguments; // text strings in double quotes, names bare

    // "InvRegistry.RegisterInterface(ATMWebSvrPortType, \"urn:ATMWebSvr\", ...)"
    std::string Text() const;
};

// Every call so far, in order.
const std::vector<TRegistrationCall>& RegistrationCalls();
// The calls one unit made, in order.
std::vector<TRegistrationCall> RegistrationCalls(std::string_view unit);

// While alive, the calls made to the registries are recorded as made by `unit`.
class TRegistrationUnitScope {
public:
    explicit TRegistrationUnitScope(std::string unit);
    ~TRegistrationUnitScope();
    TRegistrationUnitScope(const TRegistrationUnitScope&) = delete;
    TRegistrationUnitScope& operator=(const TRegistrationUnitScope&) = delete;

private:
    std::string previous_;
};

// Text argument in double quotes, as the call listing shows it.
std::string Quoted(std::string_view text);

namespace detail {
void ClearLog();
void Record(std::string registry, std::string operation, std::vector<std::string> arguments);
} // namespace detail

} // namespace soaprt
