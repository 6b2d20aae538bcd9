// Messages of the four freight-management services: requests validated against the service
// schemas generated from the catalogue, the booking family written whole, and array parameters
// written with their item names.

#include "soap/Arrays.h"
#include "soap/Embarcador_CTe.h"
#include "soap/WebService_Carga.h"
#include "soap/binding.h"
#include "soap/units/WSCTe.h"
#include "soap/units/WSCargas.h"
#include "soap/units/WSMDFe.h"
#include "soap/units/WSNFe.h"
#include "soaprt/soapwriter.h"
#include "test_registration.h"

#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string dominio = "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.";

class ServiceMessagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { soap::RegisterBindings(); }
};

std::vector<xmlNodePtr> Children(xmlNodePtr node) {
    std::vector<xmlNodePtr> children;
    for (xmlNodePtr c = node == nullptr ? nullptr : node->children; c != nullptr; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) {
            children.push_back(c);
        }
    }
    return children;
}

// The operation element inside the SOAP body of a request.
xmlNodePtr OperationElement(xmlDocPtr doc) {
    const auto body = Children(xmlDocGetRootElement(doc));
    if (body.empty()) {
        return nullptr;
    }
    const auto op = Children(body.front());
    return op.empty() ? nullptr : op.front();
}

xmlNodePtr ChildNamed(xmlNodePtr node, const std::string& name) {
    for (xmlNodePtr c : Children(node)) {
        if (name == reinterpret_cast<const char*>(c->name)) {
            return c;
        }
    }
    return nullptr;
}

std::string NsOf(xmlNodePtr node) {
    return node != nullptr && node->ns != nullptr ? reinterpret_cast<const char*>(node->ns->href)
                                                  : "";
}

using SchemaPtr = std::unique_ptr<xmlSchema, void (*)(xmlSchemaPtr)>;

// The service schema schema/<unit>.xsd, parsed once per test program (it imports every
// data-contract schema the unit reaches).
xmlSchemaPtr ServiceSchema(const std::string& unit) {
    static std::map<std::string, SchemaPtr> parsed;
    auto it = parsed.find(unit);
    if (it == parsed.end()) {
        const std::string path = std::string(QORDA_SOAP_SCHEMA_DIR) + "/" + unit + ".xsd";
        std::unique_ptr<xmlSchemaParserCtxt, void (*)(xmlSchemaParserCtxtPtr)> parser(
            xmlSchemaNewParserCtxt(path.c_str()), xmlSchemaFreeParserCtxt);
        it = parsed.emplace(unit, SchemaPtr(xmlSchemaParse(parser.get()), xmlSchemaFree)).first;
    }
    return it->second.get();
}

// Validates the operation element of `xml` against schema/<unit>.xsd; libxml2's result (0 valid).
int ValidateRequest(const std::string& unit, const std::string& xml) {
    xmlSchemaPtr schema = ServiceSchema(unit);
    if (schema == nullptr) {
        ADD_FAILURE() << "the schema of " << unit << " does not parse";
        return -1;
    }
    std::unique_ptr<xmlSchemaValidCtxt, void (*)(xmlSchemaValidCtxtPtr)> valid(
        xmlSchemaNewValidCtxt(schema), xmlSchemaFreeValidCtxt);
    const auto doc = soaptest::Parse(xml);
    xmlNodePtr op = doc == nullptr ? nullptr : OperationElement(doc.get());
    return op == nullptr ? -1 : xmlSchemaValidateOneElement(valid.get(), op);
}

const soaprt::TInterfaceInfo& InterfaceOf(const std::string& unit) {
    return soap::FindBindingUnit(unit.c_str())->intf();
}

TEST_F(ServiceMessagesTest, EmptyRequestsOfEachServiceMatchItsSchema) {
    struct Case {
        std::string unit, operation;
    };
    const std::vector<Case> cases = {
        {"WSCargas", "GerarEncaixeRetira"},
        {"WSCargas", "RecebimentoBooking"},
        {"WSCargas", "BuscarCargasPorTransportador"},
        {"WSCargas", "BuscarCargasPorTransportadorV2"},
        {"WSCargas", "AtualizarFaixaTemperatura"},
        {"WSCargas", "ConfirmarConsultaAlteracoesPedidosFinalizadas"},
        {"WSCargas", "EncerrarCarga"},
        {"WSCTe", "EnviarCTe"},
        {"WSCTe", "BuscarCTesPorPeriodoTk"},
        {"WSCTe", "IntegrarCTesAnteriores"},
        {"WSCTe", "EnviarArquivoXMLCTe"},
        {"WSNFe", "EnviarImagemCanhoto"},
        {"WSNFe", "IntegrarNotasFiscaisComAverbacaoeValePedagio"},
        {"WSNFe", "BuscarNotasPorNumeroCarga"},
        {"WSMDFe", "BuscarMDFes"},
        {"WSMDFe", "SolicitarEmissaoMDFe"},
        {"WSMDFe", "EnviarArquivoXMLMDFe"},
    };
    for (const Case& c : cases) {
        const std::string xml = soaprt::WriteEmptyRequest(InterfaceOf(c.unit), c.operation);
        EXPECT_EQ(ValidateRequest(c.unit, xml), 0) << c.unit << " " << c.operation << "\n" << xml;
    }
}

TEST_F(ServiceMessagesTest, FilledRequestsMatchTheirSchemasAndARenamedParameterDoesNot) {
    soap::Embarcador_CTe::CTe2 cte;
    cte.SetChave("35200112345678000199570010000000011000000010");
    cte.SetNumero(1);
    cte.SetDataEmissao(soaprt::TXSDateTime::FromXS("2024-03-01T10:00:00"));
    cte.SetPesoTotal(soaprt::TXSDecimal::Create("1250.5"));
    cte.SetTipoModal(soap::Embarcador_Enumeradores::TipoModal::Rodoviario);
    soap::Embarcador_CTe::ArrayOfSeguro seguros;
    seguros.push_back(std::make_unique<soap::Embarcador_CTe::Seguro2>());
    seguros.back()->SetApolice("AP-1");
    cte.SetSeguros(std::move(seguros));
    const soaprt::TValue enviar[] = {static_cast<const soaprt::TRemotable*>(&cte),
                                     std::int32_t{77}};
    const std::string xml = soaprt::WriteRequest(InterfaceOf("WSCTe"), "EnviarCTe", enviar);
    EXPECT_EQ(ValidateRequest("WSCTe", xml), 0) << xml;

    std::string renamed = xml;
    const auto at = renamed.find("protocoloCarga>");
    ASSERT_NE(at, std::string::npos) << xml;
    renamed.replace(at, 15, "protocolo>");
    renamed.replace(renamed.find("protocoloCarga>"), 15, "protocolo>");
    EXPECT_GT(ValidateRequest("WSCTe", renamed), 0);

    const std::string chave = "MDFE-1", texto;
    const auto data = soaprt::TXSDateTime::FromXS("2024-03-02T08:30:00");
    const soaprt::TValue situacao[] = {
        &chave, soaprt::TEnumValue{&soap::Dominio_Enumeradores::StatusMDFe_EnumInfo(), 4},
        &texto, static_cast<const soaprt::TXSDateTime*>(data.get()),
        &texto, &texto};
    const std::string mdfe =
        soaprt::WriteRequest(InterfaceOf("WSMDFe"), "AtualizarSituacaoMDFeAquaviario", situacao);
    EXPECT_EQ(ValidateRequest("WSMDFe", mdfe), 0) << mdfe;
    EXPECT_NE(mdfe.find(">Autorizado<"), std::string::npos) << mdfe;
}

// A decimal or date-time parameter not marked nullable is optional and not nillable: with no
// value it is left out (the schema rejects nil there), with a value it is written.
TEST_F(ServiceMessagesTest, NonNullableDecimalAndDateTimeParametersAreLeftOutWithoutAValue) {
    struct Case {
        std::string unit, operation, parameter;
    };
    const std::vector<Case> cases = {
        {"WSMDFe", "AtualizarSituacaoMDFeAquaviario", "dataEvento"},
        {"WSCargas", "AverbarCarga", "novoValorMercadoria"},
        {"WSCargas", "CriarFaixaTemperatura", "faixaInicial"},
        {"WSCargas", "CriarFaixaTemperatura", "faixaFinal"},
        {"WSCTe", "QuitarTituloCTe", "valorAcrescimo"},
        {"WSCTe", "QuitarTituloCTe", "valorDesconto"},
        {"WSCTe", "AnularCTe", "valorCTeSustituicao"},
        {"WSNFe", "EnvioNFeColeta", "taraContainer"},
    };
    const auto decimal = soaprt::TXSDecimal::Create("-0.010");
    const auto moment = soaprt::TXSDateTime::FromXS("2024-03-02T08:30:00-03:00");
    for (const Case& c : cases) {
        const auto& intf = InterfaceOf(c.unit);
        const std::string empty = soaprt::WriteEmptyRequest(intf, c.operation);
        EXPECT_EQ(ValidateRequest(c.unit, empty), 0) << c.operation << "\n" << empty;
        const auto doc = soaptest::Parse(empty);
        ASSERT_NE(doc, nullptr) << empty;
        EXPECT_EQ(ChildNamed(OperationElement(doc.get()), c.parameter), nullptr)
            << c.operation << " " << c.parameter << "\n"
            << empty;

        std::vector<soaprt::TValue> args;
        const soaprt::TMethodDesc* method = nullptr;
        for (const auto& m : intf.methods) {
            method = std::string(m.name) == c.operation ? &m : method;
        }
        ASSERT_NE(method, nullptr) << c.operation;
        for (const auto& p : method->params) {
            args.push_back(
                c.parameter != p.name ? soaprt::ZeroValue(p.type)
                : p.type.kind == soaprt::TKind::Decimal
                    ? soaprt::TValue(static_cast<const soaprt::TXSDecimal*>(decimal.get()))
                    : soaprt::TValue(static_cast<const soaprt::TXSDateTime*>(moment.get())));
        }
        const std::string filled = soaprt::WriteRequest(intf, c.operation, args);
        EXPECT_EQ(ValidateRequest(c.unit, filled), 0) << c.operation << "\n" << filled;
        const auto filledDoc = soaptest::Parse(filled);
        const xmlNodePtr value = ChildNamed(OperationElement(filledDoc.get()), c.parameter);
        ASSERT_NE(value, nullptr) << filled;
        const std::unique_ptr<xmlChar, void (*)(void*)> text(xmlNodeGetContent(value), xmlFree);
        EXPECT_TRUE(std::string(reinterpret_cast<const char*>(text.get())) == "-0.010" ||
                    std::string(reinterpret_cast<const char*>(text.get())) ==
                        "2024-03-02T08:30:00-03:00")
            << filled;
    }
}

TEST_F(ServiceMessagesTest, ABookingWithNothingSetWritesEveryFieldInItsOwnOrder) {
    const soap::WebService_Carga::Booking2 booking;
    const soaprt::TValue args[] = {static_cast<const soaprt::TRemotable*>(&booking)};
    const std::string xml =
        soaprt::WriteRequest(InterfaceOf("WSCargas"), "RecebimentoBooking", args);
    EXPECT_EQ(ValidateRequest("WSCargas", xml), 0) << xml;
    const auto doc = soaptest::Parse(xml);
    ASSERT_NE(doc, nullptr) << xml;
    xmlNodePtr written = ChildNamed(OperationElement(doc.get()), "booking");
    ASSERT_NE(written, nullptr) << xml;
    std::vector<std::string> names;
    for (xmlNodePtr c : Children(written)) {
        names.push_back(reinterpret_cast<const char*>(c->name));
        EXPECT_EQ(NsOf(c), dominio + "WebService.Carga");
    }
    const std::vector<std::string> expected = {"ProtocolReferenceIntegration",
                                               "ClientReference",
                                               "Reference",
                                               "ModeOfTransport",
                                               "TypeOfTransport",
                                               "Status",
                                               "Portage",
                                               "Container"};
    EXPECT_EQ(names, expected) << xml;
    // Text fields are written empty, the numbers as 0, the objects as nil.
    const auto fields = Children(written);
    EXPECT_EQ(soaptest::TextOf(doc.get(), "Reference"), "");
    EXPECT_EQ(soaptest::TextOf(doc.get(), "ModeOfTransport"), "0");
    EXPECT_EQ(soaptest::TextOf(doc.get(), "TypeOfTransport"), "0");
    for (std::size_t i = 5; i < fields.size(); ++i) {
        EXPECT_NE(xmlHasNsProp(fields[i], BAD_CAST "nil",
                               BAD_CAST "http://www.w3.org/2001/XMLSchema-instance"),
                  nullptr)
            << fields[i]->name;
    }
}

TEST_F(ServiceMessagesTest, ArrayParametersWriteTheirItemNamesInTheItemNamespace) {
    soap::Embarcador_CTe::ArrayOfTokenCte tokens;
    tokens.push_back(std::make_unique<soap::WSCTe::TokenCte2>());
    tokens.back()->SetToken("tk-1");
    soap::Embarcador_CTe::ArrayOfCTe ctes;
    ctes.push_back(std::make_unique<soap::WSCTe::CTe3>());
    ctes.back()->SetNumero(9);
    soap::Arrays::ArrayOfstring chaves{"chave-1", "chave-2"};
    const soaprt::TRemotable* const semProtocolo = nullptr;

    struct Case {
        std::string operation, param, item, itemNs;
        std::vector<soaprt::TValue> args;
    };
    const std::vector<Case> cases = {
        {"IntegrarCTesAnteriores",
         "TokensXMLCtes",
         "TokenCte",
         dominio + "Embarcador.CTe",
         {semProtocolo,
          soaprt::TArrayValue{&soap::Embarcador_CTe::ArrayOfTokenCte_ArrayInfo(), &tokens}}},
        {"IntegrarDadosCTesAnteriores",
         "Ctes",
         "CTe",
         dominio + "Embarcador.CTe",
         {semProtocolo, soaprt::TArrayValue{&soap::Embarcador_CTe::ArrayOfCTe_ArrayInfo(), &ctes}}},
        {"VerificarSituacaoCTe",
         "chavesCTe",
         "string",
         "http://schemas.microsoft.com/2003/10/Serialization/Arrays",
         {soaprt::TArrayValue{&soap::Arrays::ArrayOfstring_ArrayInfo(), &chaves}}},
    };
    for (const Case& c : cases) {
        const std::string xml = soaprt::WriteRequest(InterfaceOf("WSCTe"), c.operation, c.args);
        EXPECT_EQ(ValidateRequest("WSCTe", xml), 0) << xml;
        const auto doc = soaptest::Parse(xml);
        ASSERT_NE(doc, nullptr) << xml;
        const auto items = Children(ChildNamed(OperationElement(doc.get()), c.param));
        ASSERT_FALSE(items.empty()) << xml;
        for (xmlNodePtr item : items) {
            EXPECT_EQ(reinterpret_cast<const char*>(item->name), c.item) << xml;
            EXPECT_EQ(NsOf(item), c.itemNs) << xml;
        }
    }
}

TEST_F(ServiceMessagesTest, ABookingStatusWithNothingSetCarriesTheDefaultDateTime) {
    // A required date-time cannot be left out nor written as nil.
    const soap::WebService_Carga::BookingStatusAir2 status;
    const std::string xml = soaprt::WriteElement(status, "BookingStatusAir");
    EXPECT_NE(xml.find("StatusDateTime>0001-01-01T00:00:00<"), std::string::npos) << xml;
}

} // namespace
