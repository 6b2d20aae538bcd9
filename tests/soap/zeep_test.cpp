// The exported WSDL read by a generic client: zeep loads each unit's description and builds the
// request of a filled operation; it must carry the same elements, namespaces, order and values as
// the request the library writes from its registries.

#include "childprocess.h"
#include "soap/Embarcador_CTe.h"
#include "soap/WebService_Carga.h"
#include "soap/binding.h"
#include "soaprt/soapwriter.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using XmlDoc = std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)>;

// xmlNodeGetContent returns a copy that the caller must release with xmlFree, hence the owning
// pointer. A null result becomes an empty text.
std::string Text(xmlNodePtr node) {
    const std::unique_ptr<xmlChar, void (*)(void*)> text(xmlNodeGetContent(node), xmlFree);
    return text == nullptr ? "" : reinterpret_cast<const char*>(text.get());
}

// One line per element, indented by depth: namespace, local name, nil, and the text of a leaf.
void Canonical(xmlNodePtr node, int depth, std::string& out) {
    // A first pass over the children finds out whether this is a leaf. In an element with child
    // elements the text is left out, so indentation between the children cannot make two equal
    // requests differ.
    bool leaf = true;
    for (xmlNodePtr c = node->children; c != nullptr; c = c->next) {
        leaf = leaf && c->type != XML_ELEMENT_NODE;
    }
    // The namespace is written in full and the prefix is not, since two writers may bind different
    // prefixes to the same namespace. A leaf at depth 1 comes out as two spaces,
    // "{namespace}Numero = 1" and a line end.
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + "{" +
           (node->ns != nullptr ? reinterpret_cast<const char*>(node->ns->href) : "") + "}" +
           reinterpret_cast<const char*>(node->name);
    // The attribute is looked up by namespace too, so the prefix chosen for it does not matter.
    // The returned copy is released with xmlFree.
    const std::unique_ptr<xmlChar, void (*)(void*)> nil(
        xmlGetNsProp(node, reinterpret_cast<const xmlChar*>("nil"),
                     reinterpret_cast<const xmlChar*>(soaprt::XMLSchemaInstanceNamespace)),
        xmlFree);
    if (nil != nullptr) {
        out += " nil";
    }
    out += leaf ? " = " + Text(node) + "\n" : "\n";
    // Children are visited in document order, so two requests with the same elements in another
    // order give different texts.
    for (xmlNodePtr c = node->children; c != nullptr; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) {
            Canonical(c, depth + 1, out);
        }
    }
}

// Skips text and comment nodes. A null node gives null, which lets calls be nested without a check
// between them.
xmlNodePtr FirstElement(xmlNodePtr node) {
    for (xmlNodePtr c = node == nullptr ? nullptr : node->children; c != nullptr; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) {
            return c;
        }
    }
    return nullptr;
}

// The operation element of a request envelope, canonically.
std::string OperationOf(const std::string& envelope) {
    // The nodes used below belong to this document, so it must stay alive until Canonical has run.
    // XML_PARSE_NONET keeps the parser off the network.
    const XmlDoc doc(xmlReadMemory(envelope.data(), static_cast<int>(envelope.size()), nullptr,
                                   nullptr, XML_PARSE_NONET),
                     xmlFreeDoc);
    // Text that does not parse is returned with a mark, so that a failed comparison shows what was
    // received.
    if (doc == nullptr) {
        return "(not XML) " + envelope;
    }
    // Takes the root's first child element as the body and the body's first child element as the
    // operation. This holds only for an envelope without a header in front of the body.
    xmlNodePtr op = FirstElement(FirstElement(xmlDocGetRootElement(doc.get())));
    std::string out;
    if (op != nullptr) {
        Canonical(op, 0, out);
    }
    return out;
}

// Both requests' operation elements, canonically: equal, and not empty.
::testing::AssertionResult SameRequest(const std::string& library, const std::string& zeep) {
    // Testing one side for emptiness is enough: if the other alone is empty, the two differ.
    const std::string ours = OperationOf(library), theirs = OperationOf(zeep);
    if (ours.empty() || ours != theirs) {
        return ::testing::AssertionFailure() << "library:\n" << ours << "zeep:\n" << theirs;
    }
    return ::testing::AssertionSuccess();
}

// Compares the library's requests with those of a Python peer, which is started as a separate
// process for each request.
class ZeepTest : public ::testing::Test {
protected:
    // Runs once before the tests of this suite; Library depends on it to find the units by name.
    static void SetUpTestSuite() { soap::RegisterBindings(); }

    void SetUp() override {
        // Only the import is tried here, so a missing package is noticed before a test body runs.
        const testsupport::ChildResult probe = testsupport::RunProgram(
            "/usr/bin/python3", {"-c", "import zeep"}, "", std::chrono::seconds(60));
        if (probe.exitCode != 0) {
            // With QORDA_REQUIRE_PEERS set to 1 a missing peer is a failure, so a run meant to
            // include these tests cannot pass by skipping them. Any other value, or none, skips.
            const char* require = std::getenv("QORDA_REQUIRE_PEERS");
            if (require != nullptr && std::string(require) == "1") {
                FAIL() << "python3-zeep is not installed (scripts/deps installs it)";
            }
            GTEST_SKIP() << "python3-zeep is not installed";
        }
    }

    // zeep's request for `operation` of `unit` with the JSON arguments.
    static std::string ZeepRequest(const std::string& unit, const std::string& operation,
                                   const std::string& json) {
        // The arguments reach the script as separate strings without a shell, so the quotes and
        // braces of the JSON need no escaping.
        const testsupport::ChildResult zeep = testsupport::RunProgram(
            "/usr/bin/python3",
            {std::string(QORDA_SOAP_PEER_DIR) + "/zeep_request.py",
             std::string(QORDA_SOAP_WSDL_DIR) + "/" + unit + ".wsdl", operation, json},
            "", std::chrono::seconds(120));
        // The failure recorded here does not stop the test. The empty return then fails the
        // comparison as well, because OperationOf turns it into "(not XML) ".
        if (zeep.exitCode != 0) {
            ADD_FAILURE() << "zeep failed: " << zeep.err;
            return {};
        }
        return zeep.out;
    }

    // The values are in the order of the operation's parameters, and what they point to must live
    // until this returns. The unit name must be a registered one, as the lookup is not checked.
    static std::string Library(const char* unit, const char* operation,
                               std::initializer_list<soaprt::TValue> args) {
        const std::vector<soaprt::TValue> list(args);
        return soaprt::WriteRequest(soap::FindBindingUnit(unit)->intf(), operation, list);
    }
};

TEST_F(ZeepTest, ADocumentWithANestedContractArraysEnumerationDecimalAndDate) {
    soap::Embarcador_CTe::CTe2 cte;
    // The members are set in another order than the JSON lists them; what is compared is the order
    // of the elements that come out.
    cte.SetChave("35200112345678000199570010000000011000000010");
    cte.SetNumero(1);
    cte.SetDataEmissao(soaprt::TXSDateTime::FromXS("2024-03-01T10:00:00-03:00"));
    cte.SetPesoTotal(soaprt::TXSDecimal::Create("1250.50"));
    cte.SetTipoModal(soap::Embarcador_Enumeradores::TipoModal::Aquaviario);
    soap::Embarcador_CTe::ArrayOfSeguro seguros;
    for (const char* apolice : {"AP-1", "AP-\xc3\xa7"}) {
        seguros.push_back(std::make_unique<soap::Embarcador_CTe::Seguro2>());
        seguros.back()->SetApolice(apolice);
    }
    // The array owns its items through unique_ptr, so it can only be moved into the document.
    cte.SetSeguros(std::move(seguros));
    const std::string library = Library(
        "WSCTe", "EnviarCTe", {static_cast<const soaprt::TRemotable*>(&cte), std::int32_t{77}});
    const std::string zeep =
        ZeepRequest("WSCTe", "EnviarCTe",
                    R"({"cte": {"Chave": "35200112345678000199570010000000011000000010",
                    "DataEmissao": "2024-03-01T10:00:00-03:00", "Numero": 1,
                    "PesoTotal": "1250.50", "Seguros": {"Seguro": [{"Apolice": "AP-1"},
                    {"Apolice": "AP-\u00e7"}]}, "TipoModal": "Aquaviario"},
            "protocoloCarga": 77})");
    EXPECT_TRUE(SameRequest(library, zeep));
    // Agreement alone would not show a lost zero if both sides dropped it, so the exact text
    // 1250.50 is checked as well.
    EXPECT_NE(OperationOf(library).find("= 1250.50\n"), std::string::npos);
}

TEST_F(ZeepTest, EachUnitBuildsTheSameRequestAsTheLibrary) {
    const std::string numeroOS = "OS-1", container = "C-9", empty;
    // A negative value with a trailing zero: both requests must carry -0.010, not -0.01.
    const auto tara = soaprt::TXSDecimal::Create("-0.010");
    // One array with two items and one with none, so the form of an empty array is compared too.
    // Each is passed by address together with its type description.
    soap::Arrays::ArrayOfstring lacres{"L1", "L2"}, chaves;
    const std::string nfe =
        Library("WSNFe", "EnvioNFeColeta",
                {&numeroOS, &container, static_cast<const soaprt::TXSDecimal*>(tara.get()),
                 soaprt::TArrayValue{&soap::Arrays::ArrayOfstring_ArrayInfo(), &lacres},
                 soaprt::TArrayValue{&soap::Arrays::ArrayOfstring_ArrayInfo(), &chaves}});
    EXPECT_TRUE(SameRequest(nfe, ZeepRequest("WSNFe", "EnvioNFeColeta",
                                             R"({"numeroOS": "OS-1", "numeroContainer": "C-9",
                                          "taraContainer": "-0.010",
                                          "listaLacres": {"string": ["L1", "L2"]},
                                          "listaChaves": {"string": []}})")));

    const std::string chave = "MDFE-1", protocolo = "P-1", motivo = "Ok";
    const auto evento = soaprt::TXSDateTime::FromXS("2024-03-02T08:30:00.250Z");
    // The library gets the number 4 and zeep the text "Autorizado", so the requests agree only if
    // the enumeration's table maps 4 to that text.
    const soaprt::TEnumValue status{&soap::Dominio_Enumeradores::StatusMDFe_EnumInfo(), 4};
    const std::string mdfe =
        Library("WSMDFe", "AtualizarSituacaoMDFeAquaviario",
                {&chave, status, &protocolo, static_cast<const soaprt::TXSDateTime*>(evento.get()),
                 &empty, &motivo});
    // The date is put into the JSON from the value's own text, so both sides start from the same
    // characters.
    EXPECT_TRUE(SameRequest(mdfe, ZeepRequest("WSMDFe", "AtualizarSituacaoMDFeAquaviario",
                                              R"({"chaveMDFe": "MDFE-1", "statusMDFe": "Autorizado",
                                          "protocolo": "P-1",
                                          "dataEvento": ")" +
                                                  evento->NativeToXS() + R"(",
                                          "mensagemRetornoSefaz": "", "motivo": "Ok"})")))
        << mdfe;

    soap::WebService_Carga::Protocolos2 protocolos;
    protocolos.SetprotocoloIntegracaoCarga(31);
    protocolos.SetRastreamentoPedido("R-\xc3\xa9");
    const std::string cargas = Library("WSCargas", "ConsultarRateioFreteProdutos",
                                       {static_cast<const soaprt::TRemotable*>(&protocolos)});
    EXPECT_TRUE(SameRequest(cargas, ZeepRequest("WSCargas", "ConsultarRateioFreteProdutos",
                                                R"({"protocolo": {"RastreamentoPedido": "R-\u00e9",
                                          "protocoloIntegracaoCarga": 31}})")))
        << cargas;

    // The last value looks like markup but must travel as text. Written unescaped, it would become
    // a child element and show up as a line of its own in the canonical form.
    const std::string usuario = "Jos\xc3\xa9", senha = "s", codatm = "7", xml = "<CTe/>";
    const std::string atm =
        Library("U_AverbacaoSeguroATM", "averbaCTe", {&usuario, &senha, &codatm, &xml});
    EXPECT_TRUE(
        SameRequest(atm, ZeepRequest("U_AverbacaoSeguroATM", "averbaCTe",
                                     R"({"usuario": "Jos\u00e9", "senha": "s", "codatm": "7",
                                          "xmlCTe": "<CTe/>"})")))
        << atm;
}

} // namespace
