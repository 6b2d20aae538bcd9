// The registration of a binding unit, run from its tables in the fixed order.

#include "soap/Embarcador_Frete.h"
#include "soap/Embarcador_Pessoas.h"
#include "soap/SGT_WebService.h"
#include "soap/binding.h"
#include "soaprt/registrationlog.h"
#include "soaprt/soapwriter.h"
#include "test_registration.h"

#include <gtest/gtest.h>

namespace {

using soaprt::TKind;
using soaprt::TTypeRef;

const TTypeRef envelope{TKind::Complex, &soap::SGT_WebService::RetornoOfboolean2_ClassInfo};
const TTypeRef dadosRef{TKind::Complex, &soap::Embarcador_Pessoas::DadosBancarios2_ClassInfo};
// The slot that is filled follows the kind: class info second, enumeration info third, array info
// fourth, with nullptr holding the places before it.
const TTypeRef tipoConta{TKind::Enumeration, nullptr,
                         &soap::Embarcador_Enumeradores::TipoContaBanco_EnumInfo};
const TTypeRef listaDados{TKind::Array, nullptr, nullptr,
                          &soap::Embarcador_Pessoas::ArrayOfDadosBancarios_ArrayInfo};
const TTypeRef texto{TKind::String};
const TTypeRef inteiro{TKind::Int};
const TTypeRef logico{TKind::Boolean};
const TTypeRef decimal{TKind::Decimal};

// Of these five parameters only chaveCTe produces a RegisterParamInfo call in the expected log;
// the four plain integers need none.
const soaprt::TParamDesc buscarParams[] = {{"protocoloCarga", inteiro, false},
                                           {"protocoloPedido", inteiro, false},
                                           {"chaveCTe", texto, false},
                                           {"inicio", inteiro, false},
                                           {"limite", inteiro, false}};
// One parameter for each way of being registered or written. The third member is the nullable
// mark, and the pairs ativo/ativoOuNulo and valor/valorOuNulo differ only in it, so any difference
// in their output comes from that mark.
const soaprt::TParamDesc mixedParams[] = {
    {"ativo", logico, false},       {"ativoOuNulo", logico, true}, {"valor", decimal, false},
    {"valorOuNulo", decimal, true}, {"tipo", tipoConta, false},    {"dados", dadosRef, false},
    {"lista", listaDados, false}};
// SemParametros has an empty parameter list and shows that the result is still registered for such
// a method.
const soaprt::TMethodDesc methods[] = {{"BuscarNotasFiscaisVinculadas", buscarParams, envelope},
                                       {"Misto", mixedParams, envelope},
                                       {"SemParametros", {}, envelope}};
const soaprt::TInterfaceInfo intf{"ITeste", methods};

// A row holds the type, the name it is registered under, then the info and registered name of its
// element class, or nullptr and an empty name where there is none. The first row uses
// DadosBancarios3 for the class DadosBancarios2, so the test can tell a name taken from the table
// from one taken from the class info.
const soap::TTypeRegistration types[] = {
    {dadosRef, "DadosBancarios3", &soap::Embarcador_Pessoas::DadosBancarios_ClassInfo,
     "DadosBancarios2"},
    {tipoConta, "TipoContaBanco", nullptr, ""},
    {listaDados, "ArrayOfDadosBancarios", nullptr, ""},
    {TTypeRef{TKind::Complex, &soap::Embarcador_Frete::FreteValor2_ClassInfo}, "FreteValor2",
     &soap::Embarcador_Frete::FreteValor_ClassInfo, "FreteValor"},
};

// The interface is handed over as a function returning a reference, so intf must outlive every use
// of the unit; both are constants at namespace scope. The %operationName% placeholder is
// registered as it stands, without being expanded.
const soap::TBindingUnit unit{"WSTeste",
                              []() -> const soaprt::TInterfaceInfo& { return intf; },
                              soap::TBindingStyle::Document,
                              "http://tempuri.org/",
                              "utf-8",
                              "http://tempuri.org/ITeste/%operationName%",
                              types};

// Turns the log kept under a unit's name into plain strings, so that a whole registration can be
// compared with one vector and a mismatch prints readable calls.
std::vector<std::string> CallsOf(const char* name) {
    std::vector<std::string> texts;
    for (const auto& call : soaprt::RegistrationCalls(name)) {
        texts.push_back(call.Text());
    }
    return texts;
}

class DocumentUnitTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each one. The exact comparison with
    // the log below relies on the unit's calls standing there a single time.
    static void SetUpTestSuite() { soap::RegisterBindingUnit(unit); }
};

TEST_F(DocumentUnitTest, RegistersInterfaceMethodsParametersAndTypesInOrder) {
    // This one carries the brackets because it is a complete option string. The three below hold
    // the bare namespace, since the array parameter adds ArrayItemName inside the same brackets.
    const std::string sgt = "[Namespace=\"" +
                            std::string(soap::SGT_WebService::RetornoOfboolean2_ClassInfo().ns) +
                            "\"]";
    const std::string pessoas = soap::Embarcador_Pessoas::DadosBancarios2_ClassInfo().ns;
    const std::string enums = soap::Embarcador_Enumeradores::TipoContaBanco_EnumInfo().ns;
    const std::string frete = soap::Embarcador_Frete::FreteValor2_ClassInfo().ns;
    // The order is fixed: interface, SOAP action, invoke options, then each method followed by its
    // parameters and result, then the type rows in table order, and the element classes after all
    // the types. A parameter is listed only when there is something to record, so Misto gets no
    // line for ativo or valor but one for each nullable twin. The last string of a type's call is
    // filled only when its registered name differs from its XML name: FreteValor2 gives
    // "FreteValor", while FreteValor leaves it empty.
    const std::vector<std::string> expected = {
        "InvRegistry.RegisterInterface(ITeste, \"http://tempuri.org/\", \"utf-8\", \"\", \"\")",
        "InvRegistry.RegisterDefaultSOAPAction(ITeste, "
        "\"http://tempuri.org/ITeste/%operationName%\")",
        "InvRegistry.RegisterInvokeOptions(ITeste, [ioDocument])",
        "InvRegistry.RegisterMethodInfo(ITeste, \"BuscarNotasFiscaisVinculadas\", \"\", "
        "\"[ReturnName=\"BuscarNotasFiscaisVinculadasResult\"]\", 5)",
        "InvRegistry.RegisterParamInfo(ITeste, \"BuscarNotasFiscaisVinculadas\", \"chaveCTe\", "
        "\"\", \"\", 4)",
        "InvRegistry.RegisterParamInfo(ITeste, \"BuscarNotasFiscaisVinculadas\", "
        "\"BuscarNotasFiscaisVinculadasResult\", \"\", \"" +
            sgt + "\", 4)",
        "InvRegistry.RegisterMethodInfo(ITeste, \"Misto\", \"\", \"[ReturnName=\"MistoResult\"]\", "
        "5)",
        "InvRegistry.RegisterParamInfo(ITeste, \"Misto\", \"ativoOuNulo\", \"\", \"\", 4)",
        "InvRegistry.RegisterParamInfo(ITeste, \"Misto\", \"valorOuNulo\", \"\", \"\", 4)",
        "InvRegistry.RegisterParamInfo(ITeste, \"Misto\", \"tipo\", \"\", \"[Namespace=\"" + enums +
            "\"]\", 0)",
        "InvRegistry.RegisterParamInfo(ITeste, \"Misto\", \"dados\", \"\", \"[Namespace=\"" +
            pessoas + "\"]\", 4)",
        "InvRegistry.RegisterParamInfo(ITeste, \"Misto\", \"lista\", \"\", \"[Namespace=\"" +
            pessoas + "\", ArrayItemName=\"DadosBancarios\"]\", 4)",
        "InvRegistry.RegisterParamInfo(ITeste, \"Misto\", \"MistoResult\", \"\", \"" + sgt +
            "\", 4)",
        "InvRegistry.RegisterMethodInfo(ITeste, \"SemParametros\", \"\", "
        "\"[ReturnName=\"SemParametrosResult\"]\", 5)",
        "InvRegistry.RegisterParamInfo(ITeste, \"SemParametros\", \"SemParametrosResult\", \"\", "
        "\"" +
            sgt + "\", 4)",
        "RemTypeRegistry.RegisterXSClass(DadosBancarios2, \"" + pessoas +
            "\", \"DadosBancarios3\", \"DadosBancarios\", False)",
        "RemTypeRegistry.RegisterXSInfo(TipoContaBanco, \"" + enums +
            "\", \"TipoContaBanco\", \"\")",
        "RemTypeRegistry.RegisterXSInfo(ArrayOfDadosBancarios, \"" + pessoas +
            "\", \"ArrayOfDadosBancarios\", \"\")",
        "RemTypeRegistry.RegisterXSClass(FreteValor2, \"" + frete +
            "\", \"FreteValor2\", \"FreteValor\", False)",
        "RemTypeRegistry.RegisterExternalPropName(FreteValor2, \"ComponentesAdicionais\", "
        "\"[ArrayItemName=\"ComponenteAdicional\"]\")",
        "RemTypeRegistry.RegisterXSClass(DadosBancarios, \"" + pessoas +
            "\", \"DadosBancarios2\", \"DadosBancarios\", False)",
        "RemTypeRegistry.RegisterXSClass(FreteValor, \"" + frete +
            "\", \"FreteValor\", \"\", False)",
    };
    // Comparing the whole vector also catches a call that is extra, repeated or out of place,
    // which searching for single lines would miss.
    EXPECT_EQ(CallsOf("WSTeste"), expected);
}

TEST_F(DocumentUnitTest, WritesADocumentLiteralRequestForEmptyArguments) {
    // The unit registers only the rows of its own table, so the other types that DadosBancarios2
    // refers to are registered here before anything is written.
    soaptest::RegisterReached(soap::Embarcador_Pessoas::DadosBancarios2_ClassInfo());
    const std::string xml = soaprt::WriteEmptyRequest(intf, "Misto");
    const auto doc = soaptest::Parse(xml);
    ASSERT_NE(doc, nullptr) << xml;
    // The method element carries the interface namespace, and the parameters below it use the same
    // ns1 prefix.
    EXPECT_NE(xml.find("<ns1:Misto xmlns:ns1=\"http://tempuri.org/\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<ns1:ativo>false</ns1:ativo>"), std::string::npos) << xml;
    // A decimal without the nullable mark is not nillable: with no value it is left out.
    EXPECT_EQ(xml.find("<ns1:valor>"), std::string::npos) << xml;
    // Both searches end the name with a character, ">" or a space, because a bare "<ns1:valor"
    // would also match valorOuNulo. The space form catches an element that carries attributes,
    // such as a nil mark.
    EXPECT_EQ(xml.find("<ns1:valor "), std::string::npos) << xml;
    EXPECT_NE(xml.find("<ns1:valorOuNulo xsi:nil=\"true\"/>"), std::string::npos) << xml;
    // An empty enumeration argument is its zero value, which has a name of its own and is
    // therefore written as text rather than left out.
    EXPECT_NE(xml.find("<ns1:tipo>Nenhum</ns1:tipo>"), std::string::npos) << xml;
    // An absent object is written as nil even though dados has no nullable mark, whereas an empty
    // array, on the next line, is an empty element without nil.
    EXPECT_NE(xml.find("<ns1:dados xsi:nil=\"true\"/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<ns1:lista/>"), std::string::npos) << xml;
}

TEST_F(DocumentUnitTest, ArrayParametersUseTheirItemNamesInTheArrayNamespace) {
    soaptest::RegisterReached(soap::Embarcador_Pessoas::DadosBancarios2_ClassInfo());
    soap::Embarcador_Pessoas::ArrayOfDadosBancarios lista;
    // The list owns its items through unique_ptr. Only Agencia is set on this one, so it is the
    // only field expected inside the item element.
    lista.push_back(std::make_unique<soap::Embarcador_Pessoas::DadosBancarios2>());
    lista.back()->SetAgencia("12");
    const bool falso = false;
    const std::string vazio;
    // Arguments are matched to mixedParams by position, so there must be seven in that order. The
    // array argument is built from the address of lista, which therefore has to stay alive until
    // the request is written.
    const soaprt::TValue args[] = {falso,
                                   falso,
                                   soaprt::ZeroValue(decimal),
                                   soaprt::ZeroValue(decimal),
                                   soaprt::ZeroValue(tipoConta),
                                   soaprt::ZeroValue(dadosRef),
                                   soaprt::TArrayValue{&listaDados.arr(), &lista}};
    const std::string xml = soaprt::WriteRequest(intf, "Misto", args);
    // The wrapper keeps the parameter's name in the method's namespace, while the item takes its
    // name and namespace from the array info. That is why ns2 is declared on the item and
    // inherited by Agencia.
    EXPECT_NE(xml.find("<ns1:lista><ns2:DadosBancarios xmlns:ns2=\"" +
                       std::string(listaDados.arr().ns) +
                       "\"><ns2:Agencia>12</ns2:Agencia></ns2:DadosBancarios></ns1:lista>"),
              std::string::npos)
        << xml;
    // Two values for seven parameters must be refused, not padded with empty ones.
    EXPECT_THROW(soaprt::WriteRequest(intf, "Misto", std::span(args, 2)), std::exception);
    EXPECT_THROW(soaprt::WriteEmptyRequest(intf, "NaoExiste"), std::exception);
}

} // namespace
