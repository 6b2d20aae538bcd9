// The response reader on any bytes, for every operation of every binding unit: it returns a value
// or raises its own ERemotableError (a fault as ESOAPFault), never anything else, never crashes,
// and leaves no binding object or memory behind (LeakSanitizer checks the memory).
//
// Input: one byte choosing the operation, one choosing the charset and whether the bytes are the
// whole answer or what stands inside the operation's result element of a well-formed envelope
// (so that the fuzzer reaches the value reader quickly); then the bytes.

#include "fuzz_check.h"

#include "soap/binding.h"
#include "soaprt/invregistry.h"
#include "soaprt/remotable.h"
#include "soaprt/soapreader.h"
#include "soaprt/soapwriter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzzcheck::Check;

struct Operation {
    const soaprt::TInterfaceInfo* intf;
    std::string method;
    std::string resultName;
};

std::vector<Operation>& Operations() {
    static std::vector<Operation> operations;
    return operations;
}

constexpr std::array<std::string_view, 3> kCharsets = {"", "utf-8", "ISO-8859-1"};

std::string Wrapped(const Operation& op, std::string_view inner) {
    return "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"" +
           std::string(soaprt::SoapEnvelopeNamespace) + "\" xmlns:i=\"" +
           soaprt::XMLSchemaInstanceNamespace + "\"><e:Body><t:" + op.method +
           "Response xmlns:t=\"urn:fuzz\"><t:" + op.resultName + ">" + std::string(inner) +
           "</t:" + op.resultName + "></t:" + op.method + "Response></e:Body></e:Envelope>";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    soap::RegisterBindings();
    for (const soap::TBindingUnit* unit : soap::BindingUnits()) {
        const soaprt::TInterfaceInfo& intf = unit->intf();
        const auto* entry = soaprt::InvRegistry().FindInterface(intf.name);
        for (const auto& method : intf.methods) {
            const auto* info = entry == nullptr ? nullptr : entry->FindMethod(method.name);
            std::string result =
                info == nullptr ? "" : soaprt::AttributeValue(info->returnName, "ReturnName");
            if (result.empty()) {
                result = std::string(method.name) + "Result";
            }
            Operations().push_back({&intf, method.name, result});
        }
    }
    Check(!Operations().empty(), "the bindings register operations");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const Operation& op = Operations()[data[0] % Operations().size()];
    const std::string_view charset = kCharsets[(data[1] >> 1) % kCharsets.size()];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string answer = (data[1] & 1) != 0 ? Wrapped(op, bytes) : std::string(bytes);
    const long live = soaprt::TRemotable::LiveCount();
    try {
        const soaprt::TOwnedValue value =
            soaprt::ReadResponse(*op.intf, op.method, answer, charset);
    } catch (const soaprt::ERemotableError&) {
        // The reader's own refusal (a fault included): what the error dialog shows.
    } catch (const std::exception& e) {
        fuzzcheck::Fail("the reader raises only ERemotableError", op.method + ": " + e.what());
    }
    Check(soaprt::TRemotable::LiveCount() == live, "no binding object outlives the answer",
          op.method);
    return 0;
}
