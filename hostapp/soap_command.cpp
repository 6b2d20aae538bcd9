/*
 * Runs one SOAP verb from the command line and turns its outcome into an exit code. RunSoapCommand
 * checks the word count, registers the bindings and hands over to the function for the verb, which
 * reads the registries filled by then. A call also builds its arguments in parameter order, sends
 * them and prints the reply. Helpers report wrong usage by throwing UsageError, which
 * RunSoapCommand alone catches.
 */
#include "soap_command.h"

#include "soap/binding.h"
#include "soap/endpoint.h"
#include "soaprt/invregistry.h"
#include "soaprt/registrationlog.h"
#include "soaprt/soapcall.h"
#include "soaprt/soapreader.h"
#include "soaprt/soapwriter.h"
#include "soaprt/textdump.h"
#include "soaprt/typeregistry.h"

#include <exception>
#include <map>

namespace {

constexpr const char* usage =
    "usage: qorda-host soap summary | soap calls UNIT | soap request UNIT OPERATION |\n"
    "       soap wsdl UNIT | soap call UNIT OPERATION --url URL [--arg NAME=VALUE]...\n";

// Wrong usage (exit 2); a message of its own goes out before the usage text.
struct UsageError {
    // Empty when the usage text alone is enough, as for a malformed option.
    std::string message;
};

struct UnitTotals {
    int typeClasses = 0, elementClasses = 0, arrays = 0, enumerations = 0;
};

UnitTotals TotalsOf(const std::string& unit) {
    UnitTotals totals;
    for (const soaprt::TTypeEntry& entry : soaprt::RemTypeRegistry().Entries()) {
        if (entry.unit != unit) {
            continue;
        }
        // The kind is tested first, so entry.cls is followed only for what is neither an
        // enumeration nor an array.
        if (entry.kind == soaprt::TKind::Enumeration) {
            ++totals.enumerations;
        } else if (entry.kind == soaprt::TKind::Array) {
            ++totals.arrays;
        } else if (entry.cls->element) {
            ++totals.elementClasses;
        } else {
            ++totals.typeClasses;
        }
    }
    return totals;
}

int Summary(std::ostream& out) {
    for (const soap::TBindingUnit* unit : soap::BindingUnits()) {
        const soaprt::TInterfaceInfo& intf = unit->intf();
        const UnitTotals t = TotalsOf(unit->name);
        out << unit->name << ": interface " << intf.name << ", " << intf.methods.size()
            << " operations, " << t.typeClasses << " type classes, " << t.elementClasses
            << " element classes, " << t.arrays << " arrays, " << t.enumerations
            << " enumerations\n";
        for (const soaprt::TMethodDesc& method : intf.methods) {
            out << "  " << method.name << "\n";
        }
    }
    return 0;
}

// A unit or operation that does not exist is a name mistyped on the command line: wrong usage.
const soap::TBindingUnit& UnitNamed(const std::string& name) {
    const soap::TBindingUnit* unit = soap::FindBindingUnit(name.c_str());
    if (unit == nullptr) {
        throw UsageError{"Unknown binding unit '" + name + "'"};
    }
    return *unit;
}

const soaprt::TMethodDesc& OperationNamed(const soap::TBindingUnit& unit,
                                          const std::string& operation) {
    // The unit supplies only the interface name; the method comes from the invocation registry. An
    // unregistered interface and an unknown operation end in the same message.
    const soaprt::TInterfaceInfo& intf = unit.intf();
    const soaprt::TInterfaceEntry* entry = soaprt::InvRegistry().FindInterface(intf.name);
    const soaprt::TMethodDesc* method =
        entry == nullptr ? nullptr : entry->FindMethodDesc(operation);
    if (method == nullptr) {
        throw UsageError{"Interface " + std::string(intf.name) + " has no operation " + operation};
    }
    return *method;
}

int Calls(const std::string& name, std::ostream& out) {
    // Called for its check alone: an unknown unit throws before anything is printed.
    UnitNamed(name);
    for (const soaprt::TRegistrationCall& call : soaprt::RegistrationCalls(name)) {
        out << call.Text() << "\n";
    }
    return 0;
}

int Request(const std::string& name, const std::string& operation, std::ostream& out) {
    const soap::TBindingUnit& unit = UnitNamed(name);
    OperationNamed(unit, operation);
    out << soaprt::WriteEmptyRequest(unit.intf(), operation);
    return 0;
}

int Wsdl(const std::string& name, std::ostream& out) {
    UnitNamed(name);
    out << soap::UnitWsdl(name);
    return 0;
}

struct CallOptions {
    std::string url;
    std::map<std::string, std::string> args;
};

CallOptions ParseCallOptions(const std::vector<std::string>& words) {
    CallOptions options;
    // Words 0 to 2 are the verb, unit and operation; from 3 on they come in pairs. With i = 3, the
    // ++i below takes word 4 as the value, and words[i - 1] is then the option.
    for (std::size_t i = 3; i < words.size(); ++i) {
        if (i + 1 >= words.size()) {
            throw UsageError{};
        }
        const std::string& value = words[++i];
        if (words[i - 1] == "--url") {
            options.url = value;
        } else if (words[i - 1] == "--arg" && value.find('=') != std::string::npos) {
            // Splits at the first '=', so F=a=b gives F the value a=b. A repeated name keeps its
            // last value.
            options.args[value.substr(0, value.find('='))] = value.substr(value.find('=') + 1);
        } else {
            throw UsageError{};
        }
    }
    if (options.url.empty()) {
        throw UsageError{};
    }
    return options;
}

// Sends one call with the arguments given on the command line (simple values only; the others
// go as their zero values) and prints the result. Credentials come from the deployment settings
// of the unit (the environment), never from the command line, where other users could read them.
int Call(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    CallOptions options = ParseCallOptions(words);
    const soap::TBindingUnit& unit = UnitNamed(words[1]);
    const soaprt::TInterfaceInfo& intf = unit.intf();
    const soaprt::TMethodDesc* method = &OperationNamed(unit, words[2]);
    // Sized once for all parameters, so its elements stay in place while args collects a view of
    // each.
    std::vector<soaprt::TOwnedValue> owned(method->params.size());
    std::vector<soaprt::TValue> args;
    for (std::size_t i = 0; i < method->params.size(); ++i) {
        const soaprt::TParamDesc& param = method->params[i];
        const auto given = options.args.find(param.name);
        if (given != options.args.end()) {
            owned[i] = soaprt::ReadSimpleValue(param.type, given->second, param.name);
            // Taken out once matched, so whatever stays in the map names no parameter.
            options.args.erase(given);
        }
        args.push_back(soaprt::ViewOf(owned[i], param.type));
    }
    // Checked before anything is sent. The map is ordered, so with several unknown names the one
    // that sorts first is reported.
    if (!options.args.empty()) {
        err << words[2] << " has no parameter " << options.args.begin()->first << "\n";
        return 1;
    }
    soaprt::THTTPSettings settings = soap::ReadEndpointSettings(unit.name, {});
    settings.url = options.url;
    try {
        const soaprt::TOwnedValue result = soaprt::Invoke(intf, method->name, args, settings);
        out << soaprt::DumpText(std::string(method->name) + "Result", result);
        return 0;
    } catch (const soaprt::ESOAPFault& fault) {
        // A fault is the server's answer; other standard exceptions pass on to RunSoapCommand,
        // which also returns 1.
        err << "Fault " << fault.FaultCode() << ": " << fault.FaultString() << "\n";
        return 1;
    }
}

} // namespace

int RunSoapCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string verb = args.empty() ? "" : args[0];
    // The count includes the verb. A call needs at least five words: call, unit, operation, --url
    // and its value. This check is what lets the code below index args[1] and args[2].
    const bool wellFormed =
        (verb == "summary" && args.size() == 1) || (verb == "calls" && args.size() == 2) ||
        (verb == "request" && args.size() == 3) || (verb == "wsdl" && args.size() == 2) ||
        (verb == "call" && args.size() >= 5);
    if (!wellFormed) {
        err << usage;
        return 2;
    }
    try {
        // Comes before the verbs, since they look up what it registers; inside the try, so a
        // standard exception from it ends as exit 1.
        soap::RegisterBindings();
        if (verb == "summary") {
            return Summary(out);
        }
        if (verb == "calls") {
            return Calls(args[1], out);
        }
        if (verb == "wsdl") {
            return Wsdl(args[1], out);
        }
        if (verb == "call") {
            return Call(args, out, err);
        }
        return Request(args[1], args[2], out);
    } catch (const UsageError& wrong) {
        // UsageError does not derive from std::exception, so it needs this handler of its own.
        if (!wrong.message.empty()) {
            err << wrong.message << "\n";
        }
        err << usage;
        return 2;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}
