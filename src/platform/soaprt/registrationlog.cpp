/*
 * Keeps one list for the whole process of the calls made to the registries, each stamped with the
 * unit name current at that moment. TRegistrationUnitScope sets that name and puts the old one
 * back, Record appends, and the remaining functions read the list or empty it.
 */
#include "soaprt/registrationlog.h"

#include <utility>

namespace soaprt {

namespace {
struct Log {
    // Room for the bindings' registration at load (some 3,000 calls) from the start: growing
    // the vector call by call moved every recorded call eleven times over.
    Log() { calls.reserve(4096); }
    std::vector<TRegistrationCall> calls;
    std::string unit;
};

Log& TheLog() {
    static Log log;
    return log;
}
} // namespace

std::string TRegistrationCall::Text() const {
    std::string text = registry + "." + operation + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        text += (i == 0 ? "" : ", ") + arguments[i];
    }
    return text + ")";
}

void detail::ClearLog() {
    TheLog().calls.clear();
}

// This is the live list, not a copy: later calls show up in it and may move its elements.
const std::vector<TRegistrationCall>& RegistrationCalls() {
    return TheLog().calls;
}

std::vector<TRegistrationCall> RegistrationCalls(std::string_view unit) {
    std::vector<TRegistrationCall> calls;
    for (const TRegistrationCall& call : TheLog().calls) {
        if (call.unit == unit) {
            calls.push_back(call);
        }
    }
    return calls;
}

// Scopes can nest, since each keeps the name it displaced; they must end in reverse order of their
// start.
TRegistrationUnitScope::TRegistrationUnitScope(std::string unit)
    : previous_(std::exchange(TheLog().unit, std::move(unit))) {}

TRegistrationUnitScope::~TRegistrationUnitScope() {
    TheLog().unit = std::move(previous_);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

namespace detail {
void Record(std::string registry, std::string operation, std::vector<std::string> arguments) {
    Log& log = TheLog();
    log.calls.push_back(
        {log.unit, std::move(registry), std::move(operation), std::move(arguments)});
}
} // namespace detail

} // namespace soaprt
