#include "soap_command.h"

#include "soap/binding.h"
#include "soaprt/invregistry.h"
#include "soaprt/registrationlog.h"
#include "soaprt/soapwriter.h"
#include "soaprt/typeregistry.h"

#include <exception>

namespace {

constexpr const char* usage = "usage: qorda-host soap summary | soap calls UNIT | "
                              "soap request UNIT OPERATION\n";

struct UnitTotals {
    int typeClasses = 0, elementClasses = 0, arrays = 0, enumerations = 0;
};

UnitTotals TotalsOf(const std::string& unit) {
    UnitTotals totals;
    for (const soaprt::TTypeEntry& entry : soaprt::RemTypeRegistry().Entries()) {
        if (entry.unit != unit) {
            continue;
        }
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

const soap::TBindingUnit* UnitNamed(const std::string& name, std::ostream& err) {
    const soap::TBindingUnit* unit = soap::FindBindingUnit(name.c_str());
    if (unit == nullptr) {
        err << "Unknown binding unit '" << name << "'\n";
    }
    return unit;
}

int Calls(const std::string& name, std::ostream& out, std::ostream& err) {
    if (UnitNamed(name, err) == nullptr) {
        return 1;
    }
    for (const soaprt::TRegistrationCall& call : soaprt::RegistrationCalls(name)) {
        out << call.Text() << "\n";
    }
    return 0;
}

int Request(const std::string& name, const std::string& operation, std::ostream& out,
            std::ostream& err) {
    const soap::TBindingUnit* unit = UnitNamed(name, err);
    if (unit == nullptr) {
        return 1;
    }
    out << soaprt::WriteEmptyRequest(unit->intf(), operation);
    return 0;
}

} // namespace

int RunSoapCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string verb = args.empty() ? "" : args[0];
    const bool wellFormed = (verb == "summary" && args.size() == 1) ||
                            (verb == "calls" && args.size() == 2) ||
                            (verb == "request" && args.size() == 3);
    if (!wellFormed) {
        err << usage;
        return 2;
    }
    try {
        soap::RegisterBindings();
        if (verb == "summary") {
            return Summary(out);
        }
        if (verb == "calls") {
            return Calls(args[1], out, err);
        }
        return Request(args[1], args[2], out, err);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}
