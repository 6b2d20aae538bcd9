// The four freight-management service bindings as they stand in the registries after load: their
// totals, the parameters each operation registers, the class names of each binding, and the
// requests they write.

#include "soap/binding.h"
#include "soaprt/invregistry.h"
#include "soaprt/registrationlog.h"
#include "soaprt/typeregistry.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string dc = "http://schemas.datacontract.org/2004/07/";
// Keeps its trailing dot so that the cases can append the rest of a namespace directly; the cases
// that need the bare namespace cut that last character off again.
const std::string dominio = dc + "Dominio.ObjetosDeValor.";
// Complete attribute text, brackets included, that the tests below expect on the result parameter
// of an operation.
const std::string sgt = "[Namespace=\"" + dc + "SGT.WebService\"]";

// The bindings are registered once, before the first test of the suite, and the tests here only
// read the registries and the call log afterwards, so they can run in any order.
class ServicesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { soap::RegisterBindings(); }
};

// Logged arguments may be source-style string literals, so one surrounding pair of quotes is
// dropped: "abc" in quotes becomes abc, while a bare 5 comes back unchanged. Only the opening
// quote is tested, so a text that starts with one must also end with one. Escapes inside are left
// as they are.
std::string Unquote(const std::string& text) {
    return text.size() >= 2 && text.front() == '"' ? text.substr(1, text.size() - 2) : text;
}

// The brace lists in the totals test fill these fields by position: operations, types, elements,
// arrays, enumerations. Reordering the fields silently changes what those numbers mean. The
// operations count is a size_t because it is also compared with methods.size().
struct UnitTotals {
    std::size_t operations = 0;
    int types = 0, elements = 0, arrays = 0, enumerations = 0;
    bool operator==(const UnitTotals&) const = default;
};

// GoogleTest prints both sides of a failed comparison through this operator, found because it
// shares the namespace of the type. The totals of WSMDFe print as 11/47/47/17/32.
std::ostream& operator<<(std::ostream& out, const UnitTotals& t) {
    return out << t.operations << "/" << t.types << "/" << t.elements << "/" << t.arrays << "/"
               << t.enumerations;
}

// Combines two sources: operations are counted from the log of registration calls, while the other
// four counts come from the entries of the type registry that carry this unit's name.
UnitTotals RegisteredTotals(const std::string& unit) {
    UnitTotals totals;
    for (const auto& call : soaprt::RegistrationCalls(unit)) {
        if (call.operation == "RegisterMethodInfo") {
            ++totals.operations;
        }
    }
    // The registry is shared by all units, so entries of the others have to be skipped by name.
    for (const soaprt::TTypeEntry& entry : soaprt::RemTypeRegistry().Entries()) {
        if (entry.unit != unit) {
            continue;
        }
        // The order of the tests matters: cls is read only once enumerations and arrays are ruled
        // out, so just the class entries reach it. Those then split into element classes and type
        // classes.
        if (entry.kind == soaprt::TKind::Enumeration) {
            ++totals.enumerations;
        } else if (entry.kind == soaprt::TKind::Array) {
            ++totals.arrays;
        } else if (entry.cls->element) {
            ++totals.elements;
        } else {
            ++totals.types;
        }
    }
    return totals;
}

TEST_F(ServicesTest, EachUnitRegistersTheTotalsOfItsService) {
    // Types and elements are equal in each row because every class of these services is expected
    // in two forms, a type class and an element class. A class registered in one form only makes
    // the two numbers drift apart.
    const std::map<std::string, UnitTotals> expected = {
        {"WSCargas", {101, 234, 234, 89, 91}},
        {"WSCTe", {42, 119, 119, 49, 62}},
        {"WSNFe", {34, 87, 87, 30, 50}},
        {"WSMDFe", {11, 47, 47, 17, 32}},
    };
    for (const auto& [unit, totals] : expected) {
        EXPECT_EQ(RegisteredTotals(unit), totals) << unit;
        // Has to stop the test on null, since the next line dereferences the result of the same
        // lookup.
        ASSERT_NE(soap::FindBindingUnit(unit.c_str()), nullptr) << unit;
        // Ties the interface description to the log: the method table must hold as many methods as
        // there were RegisterMethodInfo calls.
        EXPECT_EQ(soap::FindBindingUnit(unit.c_str())->intf().methods.size(), totals.operations);
    }
}

TEST_F(ServicesTest, UnitsRegisterInLoadOrderEachCompletelyBeforeTheNext) {
    std::vector<std::string> order;
    for (const auto& call : soaprt::RegistrationCalls()) {
        // "test" is the unit name under which the RegisterReached helper registers types for other
        // tests, so its calls must not appear as a binding in the order.
        if (call.unit == "soaprt" || call.unit == "test") {
            continue;
        }
        // A name is added only when the unit changes, so a run of calls collapses to one entry. A
        // unit that resumed after another had begun would be listed again: WSCTe, WSMDFe, WSCTe
        // gives three entries and no longer matches the expected list.
        if (order.empty() || order.back() != call.unit) {
            order.push_back(call.unit);
        }
    }
    const std::vector<std::string> expected = {"U_AverbacaoSeguroATM", "WSCTe", "WSMDFe", "WSNFe",
                                               "WSCargas"};
    // Guards the begin() + 5 below, which needs at least five entries. Units that register after
    // these five are allowed and not compared.
    ASSERT_GE(order.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5), expected);
}

TEST_F(ServicesTest, DocumentUnitsRegisterInterfaceActionAndDocumentOption) {
    for (const char* intf : {"ICargas", "ICTe", "INFe", "IMDFe"}) {
        const soaprt::TInterfaceEntry* entry = soaprt::InvRegistry().FindInterface(intf);
        ASSERT_NE(entry, nullptr) << intf;
        EXPECT_TRUE(entry->IsDocument()) << intf;
        EXPECT_EQ(entry->encoding, "utf-8");
        // The namespace and the interface name are joined without a separator, so the namespace
        // must bring its own final slash. For ICTe the action ends in ICTe/%operationName%, with
        // the placeholder stored literally.
        EXPECT_EQ(entry->soapAction, entry->ns + intf + "/%operationName%");
    }
}

// "parameter|attribute text|flag word" of every RegisterParamInfo call of one operation.
std::vector<std::string> ParamsOf(const std::string& unit, const std::string& operation) {
    // Cached per unit, because the callers ask for one operation at a time and each miss scans the
    // whole log of the unit. A unit's calls are read at its first lookup, so registrations logged
    // later do not show up; the bindings must be loaded before that.
    static std::map<std::string, std::map<std::string, std::vector<std::string>>> byUnit;
    auto it = byUnit.find(unit);
    if (it == byUnit.end()) {
        // The empty map goes in before the scan, so a unit without parameter calls is remembered
        // too and not scanned again.
        it = byUnit.emplace(unit, std::map<std::string, std::vector<std::string>>{}).first;
        for (const auto& call : soaprt::RegistrationCalls(unit)) {
            if (call.operation == "RegisterParamInfo") {
                // Arguments 1, 2, 4 and 5 are the operation, the parameter, its attribute text and
                // the flag word. A parameter without attributes keeps its empty middle part, as in
                // "descricao||4". Appending keeps the order of the calls, which the comparisons
                // rely on.
                it->second[Unquote(call.arguments[1])].push_back(Unquote(call.arguments[2]) + "|" +
                                                                 Unquote(call.arguments[4]) + "|" +
                                                                 call.arguments[5]);
            }
        }
    }
    // An operation that logged no parameters gives an empty list, which then shows up as a
    // mismatch in the caller instead of stopping here.
    const auto found = it->second.find(operation);
    return found == it->second.end() ? std::vector<std::string>{} : found->second;
}

// Takes only the part of the namespace after the common data contract prefix, whereas ArrayNs
// takes a full URI, because the string arrays live in a namespace outside that prefix.
std::string Ns(const std::string& path) {
    return "[Namespace=\"" + dc + path + "\"]";
}
std::string ArrayNs(const std::string& uri, const std::string& item) {
    return "[Namespace=\"" + uri + "\", ArrayItemName=\"" + item + "\"]";
}

TEST_F(ServicesTest, OperationsRegisterTheParametersTheirKindsCallFor) {
    const std::string arrays = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
    const std::string message = "[Namespace=\"http://schemas.microsoft.com/Message\"]";
    // The params are the complete expected list in call order, so a missing, additional or
    // reordered parameter fails the case, not just a wrong one.
    struct Case {
        std::string unit, operation;
        std::vector<std::string> params;
    };
    // Builds the closing entry of each list. For "AverbarCarga" it gives AverbarCargaResult, the
    // SGT.WebService namespace attribute and the flag 4, separated by bars.
    const auto result = [](const std::string& op) { return op + "Result|" + sgt + "|4"; };
    // The rows cover the different shapes of a parameter. In them the flag is 0 for parameters of
    // an Enumeradores namespace and for the Message ones, and 4 for the others; array parameters
    // add an ArrayItemName. A row with the result alone states that the operation registers no
    // input parameter.
    const std::vector<Case> cases = {
        {"WSCargas", "BuscarCargasPorTransportador", {result("BuscarCargasPorTransportador")}},
        {"WSCargas", "BuscarCargaPedidoDestinado", {result("BuscarCargaPedidoDestinado")}},
        {"WSCargas",
         "BuscarCargasPorTransportadorV2",
         {"naoRetornarCargasComplementares||4", result("BuscarCargasPorTransportadorV2")}},
        {"WSCargas", "InformarSeparacaoMercadoria", {result("InformarSeparacaoMercadoria")}},
        {"WSCargas",
         "AtualizarFaixaTemperatura",
         {"codigoIntegracao||4", "descricao||4", "faixaInicial||4", "faixaFinal||4",
          result("AtualizarFaixaTemperatura")}},
        {"WSCargas",
         "CriarFaixaTemperatura",
         {"codigoIntegracao||4", "descricao||4", result("CriarFaixaTemperatura")}},
        {"WSCargas",
         "GerarEncaixeRetira",
         {"carregamentoIntegracao|" +
              Ns("Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira") + "|4",
          result("GerarEncaixeRetira")}},
        {"WSCargas",
         "GerarCarregamento",
         {"carregamento|" + Ns("Dominio.ObjetosDeValor.Embarcador.Carga") + "|4",
          result("GerarCarregamento")}},
        {"WSCargas",
         "AverbarCarga",
         {"numeroBooking||4", "numeroOrgemServico||4", "forma|" + Ns("Dominio.Enumeradores") + "|0",
          result("AverbarCarga")}},
        {"WSCTe",
         "EnviarArquivoXMLCTe",
         {"arquivo|" + message + "|0", result("EnviarArquivoXMLCTe")}},
        {"WSCTe",
         "QuitarTituloCTe",
         {"dataPagamento||4", "observacao||4", result("QuitarTituloCTe")}},
        {"WSCTe",
         "IntegrarCTesAnteriores",
         {"protocolo|" + Ns("Dominio.ObjetosDeValor.WebService.Carga") + "|4",
          "TokensXMLCtes|" + ArrayNs(dominio + "Embarcador.CTe", "TokenCte") + "|4",
          result("IntegrarCTesAnteriores")}},
        {"WSCTe",
         "IntegrarDadosCTesAnteriores",
         {"protocolo|" + Ns("Dominio.ObjetosDeValor.WebService.Carga") + "|4",
          "Ctes|" + ArrayNs(dominio + "Embarcador.CTe", "CTe") + "|4",
          result("IntegrarDadosCTesAnteriores")}},
        {"WSCTe",
         "VerificarSituacaoCTe",
         {"chavesCTe|" + ArrayNs(arrays, "string") + "|4", result("VerificarSituacaoCTe")}},
        {"WSMDFe",
         "AtualizarSituacaoMDFeAquaviario",
         {"chaveMDFe||4", "statusMDFe|" + Ns("Dominio.Enumeradores") + "|0", "protocolo||4",
          "mensagemRetornoSefaz||4", "motivo||4", result("AtualizarSituacaoMDFeAquaviario")}},
        {"WSMDFe",
         "BuscarMDFes",
         {"tipoDocumentoRetorno|" + Ns("Dominio.ObjetosDeValor.Embarcador.Enumeradores") + "|0",
          result("BuscarMDFes")}},
        {"WSNFe",
         "EnviarImagemCanhoto",
         {"latitude||4", "longitude||4", "tokenImagem||4", "dataEntregaNotaCliente||4",
          "chaveNFe||4", "cnpjCpfEmissor||4", result("EnviarImagemCanhoto")}},
        {"WSNFe",
         "EnvioNFeColeta",
         {"numeroOS||4", "numeroContainer||4", "listaLacres|" + ArrayNs(arrays, "string") + "|4",
          "listaChaves|" + ArrayNs(arrays, "string") + "|4", result("EnvioNFeColeta")}},
        {"WSNFe",
         "EnviarStreamImagemOcorrencia",
         {"imagem|" + message + "|0", result("EnviarStreamImagemOcorrencia")}},
        {"WSNFe",
         "InformarDadosContabeisNotaFiscal",
         {"notasFiscais|" + ArrayNs(dominio + "Embarcador.NFe", "NotaFiscal") + "|4",
          result("InformarDadosContabeisNotaFiscal")}},
        {"WSNFe",
         "IntegrarNotasFiscaisComAverbacaoeValePedagio",
         {"protocolo|" + Ns("Dominio.ObjetosDeValor.WebService.Carga") + "|4",
          "TokensXMLNotasFiscais|" + ArrayNs(dominio + "Embarcador.NFe", "TokenNF") + "|4",
          "Averbacao|" + Ns("Dominio.ObjetosDeValor.Embarcador.Carga") + "|4",
          "ValePedagio|" + Ns("Dominio.ObjetosDeValor.MDFe") + "|4",
          result("IntegrarNotasFiscaisComAverbacaoeValePedagio")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParamsOf(c.unit, c.operation), c.params) << c.unit << " " << c.operation;
    }
}

TEST_F(ServicesTest, EveryOperationRegistersItsMethodWithTheResultName) {
    for (const char* unit : {"WSCargas", "WSCTe", "WSNFe", "WSMDFe"}) {
        std::vector<std::string> methods, expected;
        for (const auto& call : soaprt::RegistrationCalls(unit)) {
            if (call.operation == "RegisterMethodInfo") {
                // Joins arguments 1, 3 and 4 into one line, for example: AverbarCarga
                // [ReturnName="AverbarCargaResult"] 5. The last one is compared as logged, without
                // removing quotes.
                methods.push_back(Unquote(call.arguments[1]) + " " + Unquote(call.arguments[3]) +
                                  " " + call.arguments[4]);
            }
        }
        for (const soaprt::TMethodDesc& m : soap::FindBindingUnit(unit)->intf().methods) {
            expected.push_back(std::string(m.name) + " [ReturnName=\"" + m.name + "Result\"] 5");
            // Looks at the last parameter, so the result has to be registered after all the inputs
            // of its operation.
            EXPECT_EQ(ParamsOf(unit, m.name).back(), std::string(m.name) + "Result|" + sgt + "|4")
                << unit << " " << m.name;
        }
        // Compares whole lists, so the log must hold the methods in the same order as the
        // interface's method table, with none left out or repeated.
        EXPECT_EQ(methods, expected) << unit;
    }
}

// The binding names one unit registered for the type `local` of namespace `uri`: type class (or
// array, enumeration) and element class.
std::pair<std::string, std::string> NamesIn(const std::string& unit, const std::string& uri,
                                            const std::string& local) {
    // Both names stay empty when nothing matches. An array or enumeration fills only the first,
    // which is why such cases expect an empty element class.
    std::pair<std::string, std::string> names;
    for (const soaprt::TTypeEntry& entry : soaprt::RemTypeRegistry().Entries()) {
        // An entry without an external name travels under its own binding name. One that had to be
        // renamed, such as Carregamento4, keeps the service's name Carregamento as its external
        // name, and that is what the lookup compares.
        const std::string localName = entry.externalName.empty() ? entry.name : entry.externalName;
        if (entry.unit != unit || entry.ns != uri || localName != local) {
            continue;
        }
        (entry.kind == soaprt::TKind::Complex && entry.cls->element ? names.second : names.first) =
            entry.name;
    }
    return names;
}

TEST_F(ServicesTest, EachBindingNamesClashingTypesByItsOwnTable) {
    struct Case {
        std::string unit, ns, local, typeClass, elementClass;
    };
    const std::string enc = dominio + "WebService.Carregamento.EncaixeRetira";
    // The number suffixes are assigned per binding, so the same service type can have different
    // names in two units. The element class of CTe in WebService.CTe is CTe in WSCargas but CTe2
    // in WSCTe, while its type class is CTe4 in both. Code written against one binding's names
    // therefore cannot be carried over to another.
    const std::vector<Case> cases = {
        {"WSCargas", enc, "Carregamento", "Carregamento4", "Carregamento"},
        {"WSCargas", dominio + "Embarcador.Carga", "Carregamento", "Carregamento3",
         "Carregamento2"},
        {"WSCargas", enc, "ArrayOfPedido", "ArrayOfPedido4", ""},
        {"WSCargas", dominio + "WebService.Rest.Unilever", "Pedido", "Pedido5", "Pedido"},
        {"WSCargas", dominio + "Embarcador.CTe", "CTe", "CTe3", "CTe2"},
        {"WSCargas", dominio + "WebService.CTe", "CTe", "CTe4", "CTe"},
        {"WSCargas", dominio + "CTe", "ArrayOfObservacao", "ArrayOfObservacao2", ""},
        {"WSCargas", dominio + "CTe", "Observacao", "Observacao4", "Observacao"},
        {"WSCargas", dc + "Dominio.Enumeradores", "UnidadeMedida", "UnidadeMedida2", ""},
        {"WSCargas", dominio + "WebService.Carga", "Booking", "Booking2", "Booking"},
        {"WSCTe", dominio + "Embarcador.CTe", "CTe", "CTe3", "CTe"},
        {"WSCTe", dominio + "WebService.CTe", "CTe", "CTe4", "CTe2"},
        {"WSCTe", dominio + "CTe", "Observacao", "Observacao4", "Observacao2"},
        {"WSCTe", dominio + "Embarcador.CTe", "TokenCte", "TokenCte2", "TokenCte"},
        {"WSMDFe", dominio + "Embarcador.Pessoas", "Empresa", "Empresa4", "Empresa2"},
        {"WSMDFe", dominio.substr(0, dominio.size() - 1), "Empresa", "Empresa3", "Empresa"},
        {"WSNFe", dominio + "Embarcador.Pessoas", "Empresa", "Empresa3", "Empresa"},
        {"WSNFe", dominio.substr(0, dominio.size() - 1), "Empresa", "Empresa4", "Empresa2"},
        {"WSNFe", dominio + "WebService.Carga", "NotaFiscal", "NotaFiscal3", "NotaFiscal"},
        {"WSNFe", dominio + "Embarcador.NFe", "NotaFiscal", "NotaFiscal4", "NotaFiscal2"},
        {"WSMDFe", dominio + "WebService.MDFe", "MDFe", "MDFe2", "MDFe"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NamesIn(c.unit, c.ns, c.local), std::make_pair(c.typeClass, c.elementClass))
            << c.unit << " " << c.ns << " " << c.local;
    }
}

TEST_F(ServicesTest, EveryNameIsUniqueInsideItsBindingAndEveryTypeRegisteredOnce) {
    for (const char* unit : {"WSCargas", "WSCTe", "WSNFe", "WSMDFe"}) {
        // Declared inside the loop so that uniqueness is judged per unit; two bindings may well
        // use the same name, as CTe3 in WSCargas and WSCTe shows.
        std::set<std::string> names, types;
        for (const soaprt::TTypeEntry& entry : soaprt::RemTypeRegistry().Entries()) {
            if (entry.unit != unit) {
                continue;
            }
            // insert reports false in second when the name is already in the set, so the message
            // names the repeated entry.
            EXPECT_TRUE(names.insert(entry.name).second) << unit << ": " << entry.name;
            const std::string local = entry.externalName.empty() ? entry.name : entry.externalName;
            // The kind is tested first so that cls is read for class entries only.
            const bool element = entry.kind == soaprt::TKind::Complex && entry.cls->element;
            // The type class and the element class of one service type share namespace and local
            // name. The " element" suffix keeps the two apart, so only a true second registration
            // of the same form collides.
            EXPECT_TRUE(types.insert(entry.ns + " " + local + (element ? " element" : "")).second)
                << unit << ": " << entry.ns << " " << local;
        }
    }
}

} // namespace
