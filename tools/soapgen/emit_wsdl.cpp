#include "emit_wsdl.h"

#include "output.h"

#include <set>
#include <sstream>

namespace soapgen {

namespace {

constexpr const char* soapHttp = "http://schemas.xmlsoap.org/soap/http";
constexpr const char* soapEncoding = "http://schemas.xmlsoap.org/soap/encoding/";

std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '"' ? "&quot;" : std::string(1, c);
    }
    return out;
}

// The namespaces a schema imports, in the order it names them.
std::vector<std::string> Imports(const std::string& schema) {
    std::vector<std::string> found;
    const std::string key = "<xs:import namespace=\"";
    for (auto at = schema.find(key); at != std::string::npos; at = schema.find(key, at + 1)) {
        const auto start = at + key.size();
        found.push_back(schema.substr(start, schema.find('"', start) - start));
    }
    return found;
}

// A schema as a child of wsdl:types: no XML declaration or banner, imports resolved by
// namespace among the inlined schemas rather than by file.
std::string Inlined(const std::string& schema) {
    std::string text = schema.substr(schema.find("<xs:schema"));
    const std::string key = " schemaLocation=\"";
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
        text.erase(at, text.find('"', at + key.size()) + 1 - at);
    }
    return text;
}

// The unit's service schema, then every namespace schema it reaches through imports.
std::string Types(const Catalogue& cat, const TSchemas& schemas, const Unit& unit) {
    std::vector<std::string> pending = Imports(schemas.byUnit.at(unit.name));
    std::set<std::string> seen;
    std::string types = Inlined(schemas.byUnit.at(unit.name));
    while (!pending.empty()) {
        const std::string uri = pending.back();
        pending.pop_back();
        if (!seen.insert(uri).second) {
            continue;
        }
        for (std::size_t n = 0; n < cat.namespaces.size(); ++n) {
            if (cat.namespaces[n].uri == uri) {
                types += Inlined(schemas.byNamespace[n]);
                for (const std::string& next : Imports(schemas.byNamespace[n])) {
                    pending.push_back(next);
                }
            }
        }
    }
    return types;
}

std::string Action(const Unit& unit, const std::string& operation) {
    std::string action = unit.action;
    const std::string placeholder = "%operationName%";
    if (const auto at = action.find(placeholder); at != std::string::npos) {
        action.replace(at, placeholder.size(), operation);
    }
    return action;
}

std::string Document(const Catalogue& cat, const TSchemas& schemas, const Unit& unit) {
    const std::string intf = Escape(unit.interfaceName);
    std::ostringstream messages, ports, bindings;
    for (const Operation& op : unit.operations) {
        const std::string name = Escape(op.name);
        const std::string message = intf + "_" + name;
        messages << "  <wsdl:message name=\"" << message
                 << "_InputMessage\">\n    <wsdl:part name=\"parameters\" element=\"tns:" << name
                 << "\"/>\n  </wsdl:message>\n  <wsdl:message name=\"" << message
                 << "_OutputMessage\">\n    <wsdl:part name=\"parameters\" element=\"tns:" << name
                 << "Response\"/>\n  </wsdl:message>\n";
        ports << "    <wsdl:operation name=\"" << name
              << "\">\n      <wsdl:input message=\"tns:" << message
              << "_InputMessage\"/>\n      <wsdl:output message=\"tns:" << message
              << "_OutputMessage\"/>\n    </wsdl:operation>\n";
        bindings << "    <wsdl:operation name=\"" << name
                 << "\">\n      <soap:operation soapAction=\"" << Escape(Action(unit, op.name))
                 << "\" style=\"document\"/>\n      <wsdl:input><soap:body use=\"literal\"/>"
                    "</wsdl:input>\n      <wsdl:output><soap:body use=\"literal\"/>"
                    "</wsdl:output>\n    </wsdl:operation>\n";
    }
    std::ostringstream o;
    o << "  <wsdl:types>\n"
      << Types(cat, schemas, unit) << "  </wsdl:types>\n"
      << messages.str() << "  <wsdl:portType name=\"" << intf << "\">\n"
      << ports.str() << "  </wsdl:portType>\n  <wsdl:binding name=\"" << intf
      << "Binding\" type=\"tns:" << intf << "\">\n    <soap:binding transport=\"" << soapHttp
      << "\" style=\"document\"/>\n"
      << bindings.str() << "  </wsdl:binding>\n";
    return o.str();
}

std::string Rpc(const Unit& unit) {
    const std::string intf = Escape(unit.interfaceName);
    const std::string ns = Escape(unit.ns);
    std::ostringstream messages, ports, bindings;
    const std::string body = "<soap:body use=\"encoded\" namespace=\"" + ns +
                             "\" encodingStyle=\"" + soapEncoding + "\"/>";
    for (const Operation& op : unit.operations) {
        const std::string name = Escape(op.name);
        messages << "  <wsdl:message name=\"" << name << "Request\">\n";
        for (const Param& p : op.params) {
            messages << "    <wsdl:part name=\"" << Escape(p.name) << "\" type=\"xs:string\"/>\n";
        }
        messages << "  </wsdl:message>\n  <wsdl:message name=\"" << name
                 << "Response\">\n    <wsdl:part name=\"return\" type=\"xs:string\"/>\n"
                    "  </wsdl:message>\n";
        ports << "    <wsdl:operation name=\"" << name
              << "\">\n      <wsdl:input message=\"tns:" << name
              << "Request\"/>\n      <wsdl:output message=\"tns:" << name
              << "Response\"/>\n    </wsdl:operation>\n";
        bindings << "    <wsdl:operation name=\"" << name
                 << "\">\n      <soap:operation soapAction=\"" << Escape(Action(unit, op.name))
                 << "\" style=\"rpc\"/>\n      <wsdl:input>" << body
                 << "</wsdl:input>\n      <wsdl:output>" << body
                 << "</wsdl:output>\n    </wsdl:operation>\n";
    }
    std::ostringstream o;
    o << messages.str() << "  <wsdl:portType name=\"" << intf << "\">\n"
      << ports.str() << "  </wsdl:portType>\n  <wsdl:binding name=\"" << intf
      << "Binding\" type=\"tns:" << intf << "\">\n    <soap:binding transport=\"" << soapHttp
      << "\" style=\"rpc\"/>\n"
      << bindings.str() << "  </wsdl:binding>\n";
    return o.str();
}

std::string Wsdl(const Catalogue& cat, const TSchemas& schemas, const Unit& unit) {
    const std::string intf = Escape(unit.interfaceName);
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- Generated by soapgen from the binding "
         "catalogue: "
      << intf << " (" << Escape(unit.name) << "). The address below is a placeholder: the "
      << "endpoint comes from the deployment settings. -->\n"
      << "<wsdl:definitions name=\"" << intf
      << "\" xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
         "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
         "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:tns=\""
      << Escape(unit.ns) << "\" targetNamespace=\"" << Escape(unit.ns) << "\">\n"
      << (unit.IsDocument() ? Document(cat, schemas, unit) : Rpc(unit)) << "  <wsdl:service name=\""
      << Escape(unit.name) << "\">\n    <wsdl:port name=\"" << intf
      << "Port\" binding=\"tns:" << intf
      << "Binding\">\n      <soap:address location=\"http://localhost/" << Escape(unit.name)
      << "\"/>\n    </wsdl:port>\n  </wsdl:service>\n</wsdl:definitions>\n";
    return o.str();
}

// The WSDL texts as C++ string literals, one literal a line.
std::string Source(const Catalogue& cat, const std::vector<std::string>& texts) {
    std::ostringstream o;
    o << "// Generated by soapgen from the binding catalogue. Do not edit.\n\n"
         "#include <string_view>\n\nnamespace soap {\n\nstd::string_view UnitWsdl(std::string_view "
         "unit) {\n";
    for (std::size_t u = 0; u < cat.units.size(); ++u) {
        o << "    if (unit == " << Literal(cat.units[u].name) << ") {\n        return\n";
        std::istringstream lines(texts[u]);
        for (std::string line; std::getline(lines, line);) {
            o << "            " << Literal(line) << " \"\\n\"\n";
        }
        o << "            ;\n    }\n";
    }
    o << "    return {};\n}\n\n} // namespace soap\n";
    return o.str();
}

} // namespace

int EmitWsdl(const Catalogue& cat, const TSchemas& schemas, const std::string& outDir) {
    int written = 0;
    std::vector<std::string> texts;
    for (const Unit& unit : cat.units) {
        texts.push_back(Wsdl(cat, schemas, unit));
        written += WriteIfChanged(outDir + "/wsdl/" + unit.name + ".wsdl", texts.back()) ? 1 : 0;
    }
    written += WriteIfChanged(outDir + "/src/wsdl.cpp", Source(cat, texts)) ? 1 : 0;
    return written;
}

} // namespace soapgen
