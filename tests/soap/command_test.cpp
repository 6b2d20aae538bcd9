// `qorda-host soap` and the insurance registration binding registered at load.

#include "soap/binding.h"
#include "soap_command.h"
#include "soaprt/registrationlog.h"
#include "test_registration.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct Outcome {
    int code;
    std::string out, err;
};

// Runs the command inside the test process with string streams in place of the console, so a test
// can check the exit code and both outputs together.
Outcome Soap(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = RunSoapCommand(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(SoapCommandTest, CallsListsTheInsuranceRegistrationExactly) {
    const Outcome run = Soap({"calls", "U_AverbacaoSeguroATM"});
    EXPECT_EQ(run.code, 0) << run.err;
    // The comparison is exact: this unit logs two calls and nothing more. It has no
    // RegisterInvokeOptions line, unlike the document style unit of the binding tests, and its
    // operations add no method lines.
    EXPECT_EQ(run.out, "InvRegistry.RegisterInterface(ATMWebSvrPortType, \"urn:ATMWebSvr\", "
                       "\"ISO-8859-1\", \"\", \"\")\n"
                       "InvRegistry.RegisterDefaultSOAPAction(ATMWebSvrPortType, "
                       "\"urn:ATMWebSvr#%operationName%\")\n");
}

TEST(SoapCommandTest, SummaryListsTheUnitWithItsSevenOperationsInOrder) {
    const Outcome run = Soap({"summary"});
    EXPECT_EQ(run.code, 0) << run.err;
    // One unbroken fragment, so it checks the counts, the order of the operations and that nothing
    // stands between them.
    EXPECT_NE(run.out.find("U_AverbacaoSeguroATM: interface ATMWebSvrPortType, 7 operations, "
                           "0 type classes, 0 element classes, 0 arrays, 0 enumerations\n"
                           "  averbaCTe\n  averbaCTe20\n  averbaNFe\n  averbaNFe20\n"
                           "  averbaATM\n  listaErros\n  AddBackMail\n"),
              std::string::npos)
        << run.out;
}

TEST(SoapCommandTest, SummaryPrintsTheTotalsOfTheFourServiceBindings) {
    const Outcome run = Soap({"summary"});
    ASSERT_EQ(run.code, 0) << run.err;
    // Each fragment runs from the unit's heading into its first operation, which pins the totals
    // and shows where the list starts without repeating up to 101 names.
    for (const char* line :
         {"WSCTe: interface ICTe, 42 operations, 119 type classes, 119 element classes, 49 "
          "arrays, 62 enumerations\n  BuscarAverbacaoCTes\n",
          "WSMDFe: interface IMDFe, 11 operations, 47 type classes, 47 element classes, 17 "
          "arrays, 32 enumerations\n  BuscarMDFes\n",
          "WSNFe: interface INFe, 34 operations, 87 type classes, 87 element classes, 30 arrays, "
          "50 enumerations\n  BuscarNotasFiscaisVinculadas\n",
          "WSCargas: interface ICargas, 101 operations, 234 type classes, 234 element classes, 89 "
          "arrays, 91 enumerations\n  GerarEncaixeRetira\n"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    }
    // A failed find returns npos, the largest value, so a missing right-hand unit would satisfy
    // these comparisons. The loop above has already shown that WSCTe and WSCargas are present.
    EXPECT_LT(run.out.find("U_AverbacaoSeguroATM:"), run.out.find("WSCTe:"));
    EXPECT_LT(run.out.find("WSNFe:"), run.out.find("WSCargas:"));
}

TEST(SoapCommandTest, RequestWritesADocumentLiteralEnviarCTe) {
    const Outcome run = Soap({"request", "WSCTe", "EnviarCTe"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto doc = soaptest::Parse(run.out);
    ASSERT_NE(doc, nullptr) << run.out;
    EXPECT_NE(run.out.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), std::string::npos);
    const auto open = run.out.find("<ns1:EnviarCTe xmlns:ns1=\"http://tempuri.org/\">");
    ASSERT_NE(open, std::string::npos) << run.out;
    // The encodingStyle attribute belongs to the RPC encoded form and must not appear in a
    // document literal request.
    EXPECT_EQ(run.out.find("encodingStyle"), std::string::npos) << run.out;
    const auto cte = run.out.find("<ns1:cte xsi:nil=\"true\"/>");
    const auto protocolo = run.out.find("<ns1:protocoloCarga>0</ns1:protocoloCarga>");
    EXPECT_LT(open, cte) << run.out;
    EXPECT_LT(cte, protocolo) << run.out;
    // The two order checks fail if cte is missing, but they pass if only protocoloCarga is,
    // because its position would then be npos; this check closes that gap.
    EXPECT_NE(protocolo, std::string::npos) << run.out;
}

TEST(SoapCommandTest, RegistrationRunsOnceHoweverOftenItIsAsked) {
    // The binding is registered at load, so both calls here are repeats. The log must still hold
    // its two entries, not four or six.
    soap::RegisterBindings();
    soap::RegisterBindings();
    EXPECT_EQ(soaprt::RegistrationCalls("U_AverbacaoSeguroATM").size(), 2u);
}

TEST(SoapCommandTest, RequestWritesTheRpcEnvelopeWithEveryParameter) {
    const Outcome run = Soap({"request", "U_AverbacaoSeguroATM", "averbaATM"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto doc = soaptest::Parse(run.out);
    ASSERT_NE(doc, nullptr) << run.out;
    EXPECT_NE(run.out.find("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"), std::string::npos);
    // The fragment stops before the closing bracket, so further attributes may follow the
    // namespace on this element.
    EXPECT_NE(run.out.find("<ns1:averbaATM xmlns:ns1=\"urn:ATMWebSvr\""), std::string::npos)
        << run.out;
    for (const char* param :
         {"usuario", "senha", "codatm", "Serie", "TipoDeViagem", "HoraEmbarque"}) {
        // The space after the name ends it, so a longer name that merely starts the same way does
        // not match. Every sampled parameter must appear with its type although no value was
        // given.
        EXPECT_NE(run.out.find(std::string("<") + param + " xsi:type=\"xsd:string\""),
                  std::string::npos)
            << param;
    }
    EXPECT_EQ(Soap({"request", "U_AverbacaoSeguroATM", "listaErros"}).code, 0);
}

TEST(SoapCommandTest, WsdlDescribesEachUnitStandingAlone) {
    for (const soap::TBindingUnit* unit : soap::BindingUnits()) {
        const Outcome run = Soap({"wsdl", unit->name});
        // A fatal check: when one unit's description cannot be produced, the test stops there
        // instead of adding failures for each of its operations.
        ASSERT_EQ(run.code, 0) << run.err;
        const auto doc = soaptest::Parse(run.out);
        ASSERT_NE(doc, nullptr) << unit->name;
        const std::string intf = unit->intf().name;
        EXPECT_NE(run.out.find("<wsdl:portType name=\"" + intf + "\">"), std::string::npos);
        for (const soaprt::TMethodDesc& method : unit->intf().methods) {
            EXPECT_NE(run.out.find("<wsdl:operation name=\"" + std::string(method.name) + "\">"),
                      std::string::npos)
                << unit->name << " " << method.name;
        }
        // A schemaLocation would point to a schema kept elsewhere, so its absence shows that the
        // description can be used on its own.
        EXPECT_EQ(run.out.find("schemaLocation"), std::string::npos) << unit->name;
    }
    const Outcome cte = Soap({"wsdl", "WSCTe"});
    // Here the %operationName% placeholder of the unit's SOAP action has been replaced by the
    // operation's name, in contrast to the registration log, which keeps it.
    EXPECT_NE(cte.out.find("soapAction=\"http://tempuri.org/ICTe/EnviarCTe\" style=\"document\""),
              std::string::npos);
    const Outcome atm = Soap({"wsdl", "U_AverbacaoSeguroATM"});
    EXPECT_NE(atm.out.find("soapAction=\"urn:ATMWebSvr#averbaCTe\" style=\"rpc\""),
              std::string::npos);
}

TEST(SoapCommandTest, ReportsFailuresAndWrongUsage) {
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    // Code 2 covers wrong usage and unknown commands, units or operations, including a call
    // without --url or with an unknown option. Code 1 is for a well-formed call whose --arg names
    // no parameter or whose value does not fit, such as abc for protocoloCarga.
    for (const Case& c :
         {Case{{}, 2}, Case{{"summary", "x"}, 2}, Case{{"calls"}, 2},
          Case{{"request", "U_AverbacaoSeguroATM"}, 2}, Case{{"nada"}, 2},
          Case{{"calls", "WSNada"}, 2}, Case{{"request", "U_AverbacaoSeguroATM", "naoExiste"}, 2},
          Case{{"request", "WSNada", "x"}, 2}, Case{{"wsdl"}, 2}, Case{{"wsdl", "WSNada"}, 2},
          Case{{"call", "WSNFe", "SolicitarNotasFiscais"}, 2},
          Case{{"call", "WSNFe", "SolicitarNotasFiscais", "--arg", "protocoloCarga=1"}, 2},
          Case{{"call", "WSNFe", "SolicitarNotasFiscais", "--url", "http://127.0.0.1:9", "--x"}, 2},
          Case{{"call", "WSNFe", "Nada", "--url", "http://127.0.0.1:9"}, 2},
          Case{{"call", "WSNFe", "SolicitarNotasFiscais", "--url", "http://127.0.0.1:9", "--arg",
                "naoExiste=1"},
               1},
          Case{{"call", "WSNFe", "SolicitarNotasFiscais", "--url", "http://127.0.0.1:9", "--arg",
                "protocoloCarga=abc"},
               1}}) {
        const Outcome run = Soap(c.args);
        // The first case has no arguments at all, so the label must not read args[0] without
        // testing for that.
        EXPECT_EQ(run.code, c.code) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_FALSE(run.err.empty());
        // Nothing may reach the normal output on failure, so whoever reads that stream never takes
        // a partial result for a good one.
        EXPECT_TRUE(run.out.empty());
    }
}

} // namespace
