// Written messages validate against the XML Schemas generated from the same catalogue.

#include "soap/Embarcador_Frota.h"
#include "soap/Embarcador_Localidade.h"
#include "soap/Embarcador_Pessoas.h"
#include "soap/ObjetosDeValor.h"
#include "soaprt/soapwriter.h"
#include "test_registration.h"

#include <libxml/xmlschemas.h>

#include <gtest/gtest.h>

namespace {

namespace P = soap::Embarcador_Pessoas;
namespace Fr = soap::Embarcador_Frota;
namespace E = soap::Embarcador_Enumeradores;

// Validates `xml` against schema/<ident>.xsd; returns libxml2's result (0 valid).
int Validate(const std::string& ident, const std::string& xml) {
    const std::string path = std::string(QORDA_SOAP_SCHEMA_DIR) + "/" + ident + ".xsd";
    std::unique_ptr<xmlSchemaParserCtxt, void (*)(xmlSchemaParserCtxtPtr)> parser(
        xmlSchemaNewParserCtxt(path.c_str()), xmlSchemaFreeParserCtxt);
    std::unique_ptr<xmlSchema, void (*)(xmlSchemaPtr)> schema(xmlSchemaParse(parser.get()),
                                                              xmlSchemaFree);
    if (schema == nullptr) {
        ADD_FAILURE() << "schema " << path << " does not parse";
        return -1;
    }
    std::unique_ptr<xmlSchemaValidCtxt, void (*)(xmlSchemaValidCtxtPtr)> valid(
        xmlSchemaNewValidCtxt(schema.get()), xmlSchemaFreeValidCtxt);
    const auto doc = soaptest::Parse(xml);
    return doc == nullptr ? -1 : xmlSchemaValidateDoc(valid.get(), doc.get());
}

std::unique_ptr<P::Pessoa2> Portador() {
    auto pessoa = std::make_unique<P::Pessoa2>();
    pessoa->SetCPFCNPJ("12345678909");
    pessoa->SetRazaoSocial("Frigor\303\255fico Morvelo & Cia <Matriz>");
    pessoa->SetTipoPessoa(soap::Dominio_Enumeradores::TipoPessoa::Juridica);
    pessoa->SetIndicadorIE(E::IndicadorIE::NaoContribuinte);
    pessoa->SetGerarCIOT(true);
    pessoa->SetRaioEmMetros(250);
    auto endereco = std::make_unique<soap::Embarcador_Localidade::Endereco2>();
    endereco->SetCidade(nullptr); // nil
    endereco->SetLogradouro("Rua A");
    pessoa->SetEndereco(std::move(endereco));
    return pessoa;
}

TEST(SchemaTest, ABankDataMessageWithNestedPartiesIsValid) {
    P::DadosBancarios dados;
    soaptest::RegisterReached(dados.ClassInfo());
    dados.SetAgencia("0001");
    auto banco = std::make_unique<P::Banco2>();
    banco->SetCodigoBanco("341");
    dados.SetBanco(std::move(banco));
    dados.SetPortadorConta(Portador());
    dados.SetTipoContaBanco(E::TipoContaBanco::Poupanca);
    const std::string xml = soaprt::WriteElement(dados, "DadosBancarios");
    EXPECT_EQ(Validate("Embarcador_Pessoas", xml), 0) << xml;
}

TEST(SchemaTest, AVehicleWithArraysDecimalsAndNilsIsValid) {
    Fr::Veiculo veiculo;
    soaptest::RegisterReached(veiculo.ClassInfo());
    veiculo.SetPlaca("ABC1D23");
    veiculo.SetCapacidadeMaximaTanque(soaprt::TXSDecimal::Create("600.50"));
    veiculo.SetTipoTagValePedagio(E::ModoCompraValePedagioTarget::PedagioTagVeloe);
    veiculo.SetModelo(nullptr);
    Fr::ArrayOfEquipamento equipamentos;
    equipamentos.push_back(std::make_unique<Fr::Equipamento2>());
    equipamentos.back()->SetHodometro(soaprt::TXSDecimal::Create("123456.7"));
    equipamentos.push_back(nullptr);
    veiculo.SetEquipamentos(std::move(equipamentos));
    veiculo.SetReboques({});
    const std::string xml = soaprt::WriteElement(veiculo, "Veiculo");
    EXPECT_EQ(Validate("Embarcador_Frota", xml), 0) << xml;
}

TEST(SchemaTest, TheValidatorRejectsAValueTheCatalogueDoesNotList) {
    P::DadosBancarios dados;
    soaptest::RegisterReached(dados.ClassInfo());
    dados.SetTipoContaBanco(E::TipoContaBanco::Poupanca);
    std::string xml = soaprt::WriteElement(dados, "DadosBancarios");
    const std::size_t at = xml.find("Poupan\303\247a");
    ASSERT_NE(at, std::string::npos);
    xml.replace(at, 9, "Poupanca");
    EXPECT_GT(Validate("Embarcador_Pessoas", xml), 0);
}

} // namespace
