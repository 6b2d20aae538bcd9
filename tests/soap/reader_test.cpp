// Responses read back into binding objects from envelopes as a service writes them: members by
// name whatever their prefixes, unknown elements skipped, nil and absent members, a required
// member missing, faults and answers that are not the response.

#include "soap/SGT_WebService.h"
#include "soap/WebService_Carga.h"
#include "soap/binding.h"
#include "soaprt/soapreader.h"
#include "soaprt/soapwriter.h"

#include "app/application.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { soap::RegisterBindings(); }

    static const soaprt::TInterfaceInfo& Intf(const char* unit) {
        return soap::FindBindingUnit(unit)->intf();
    }
};

std::string Envelope(const std::string& body) {
    return "<?xml version='1.0' encoding='UTF-8'?>\n<e:Envelope "
           "xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><e:Body>" +
           body + "</e:Body></e:Envelope>";
}

template <class T> std::unique_ptr<T> As(soaprt::TOwnedValue&& value) {
    return soaprt::Take(std::type_identity<std::unique_ptr<T>>{}, std::move(value));
}

TEST_F(ReaderTest, MembersAreMatchedByNameAndUnknownOnesAreSkipped) {
    const std::string xml =
        Envelope("<t:SolicitarNotasFiscaisResponse xmlns:t=\"http://tempuri.org/\">"
                 "<t:SolicitarNotasFiscaisResult xmlns:a=\"http://schemas.datacontract.org/2004/07/"
                 "SGT.WebService\"><a:CodigoMensagem> 200 </a:CodigoMensagem>"
                 "<a:Extra><a:Nested>skipped</a:Nested></a:Extra>"
                 "<a:Mensagem>Ol\xc3\xa1 &amp; adeus</a:Mensagem><a:Objeto>true</a:Objeto>"
                 "<a:DataRetorno i:nil=\"true\"/><a:Status>1</a:Status>"
                 "</t:SolicitarNotasFiscaisResult><t:Unknown/></t:SolicitarNotasFiscaisResponse>");
    const auto result = As<soap::SGT_WebService::RetornoOfboolean2>(
        soaprt::ReadResponse(Intf("WSNFe"), "SolicitarNotasFiscais", xml));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->CodigoMensagem(), 200);
    EXPECT_EQ(result->Mensagem(), "Ol\xc3\xa1 & adeus");
    EXPECT_TRUE(result->Objeto());
    EXPECT_TRUE(result->Status());
    EXPECT_TRUE(result->DataRetorno_Specified()); // nil text: present and empty
    EXPECT_EQ(result->DataRetorno(), "");
}

TEST_F(ReaderTest, AnAbsentResultIsNoObjectAndAnEmptyOneIsAnObjectWithNothingSet) {
    const auto absent = soaprt::ReadResponse(
        Intf("WSNFe"), "SolicitarNotasFiscais",
        Envelope("<t:SolicitarNotasFiscaisResponse xmlns:t=\"http://tempuri.org/\"/>"));
    EXPECT_TRUE(absent.IsNil());
    auto empty = As<soap::SGT_WebService::RetornoOfboolean2>(soaprt::ReadResponse(
        Intf("WSNFe"), "SolicitarNotasFiscais",
        Envelope("<t:SolicitarNotasFiscaisResponse xmlns:t=\"http://tempuri.org/\">"
                 "<t:SolicitarNotasFiscaisResult/></t:SolicitarNotasFiscaisResponse>")));
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->Status_Specified());
    EXPECT_FALSE(empty->Mensagem_Specified());
}

struct BadAnswer {
    const char* what;
    std::string xml;
    const char* message; // part of the error
};

TEST_F(ReaderTest, AnswersThatAreNotTheResponseGiveAClearError) {
    const std::string wrap = "<t:SolicitarNotasFiscaisResponse xmlns:t=\"http://tempuri.org/\">"
                             "<t:SolicitarNotasFiscaisResult xmlns:a=\"urn:a\">";
    const std::string unwrap = "</t:SolicitarNotasFiscaisResult></t:SolicitarNotasFiscaisResponse>";
    const std::vector<BadAnswer> cases = {
        {"HTML page", "<html><body>Bad gateway</body>", "is not XML"},
        {"plain text", "Service Unavailable", "is not XML: Service Unavailable"},
        {"other root", "<?xml version=\"1.0\"?><root/>", "is not a SOAP 1.1 envelope"},
        {"empty body", Envelope(""), "has an empty body"},
        {"int not a number", Envelope(wrap + "<a:CodigoMensagem>2x</a:CodigoMensagem>" + unwrap),
         "SolicitarNotasFiscaisResult.CodigoMensagem: '2x' is not an int"},
        {"int out of range",
         Envelope(wrap + "<a:CodigoMensagem>2147483648</a:CodigoMensagem>" + unwrap),
         "'2147483648' is not an int"},
        {"boolean", Envelope(wrap + "<a:Status>yes</a:Status>" + unwrap), "is not a boolean"},
        {"nil int", Envelope(wrap + "<a:CodigoMensagem i:nil=\"true\"/>" + unwrap),
         "CodigoMensagem is nil but not nillable"},
    };
    for (const BadAnswer& c : cases) {
        try {
            soaprt::ReadResponse(Intf("WSNFe"), "SolicitarNotasFiscais", c.xml);
            ADD_FAILURE() << c.what << " was read";
        } catch (const soaprt::ERemotableError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

TEST_F(ReaderTest, AMissingRequiredMemberIsAnErrorNamingIt) {
    // Booking members are required: a status without its shipment status is refused, while the
    // same status written whole reads back as written.
    soap::WebService_Carga::BookingStatus2 status;
    status.SetShipmentStatus(4);
    const std::string whole = soaprt::WriteElement(status, "BookingStatus");
    const auto read = soaprt::ReadElement(status.ClassInfo(), whole);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(soaprt::WriteElement(*read, "BookingStatus"), whole);

    std::string partial = whole;
    const auto from = partial.find("<ns1:ShipmentStatus>");
    ASSERT_NE(from, std::string::npos) << whole;
    partial.erase(from, partial.find("</ns1:ShipmentStatus>") + 21 - from);
    try {
        soaprt::ReadElement(status.ClassInfo(), partial);
        ADD_FAILURE() << "read without its required member: " << partial;
    } catch (const soaprt::ERemotableError& e) {
        EXPECT_NE(
            std::string(e.what()).find("BookingStatus.ShipmentStatus is required and missing"),
            std::string::npos)
            << e.what();
    }
}

TEST_F(ReaderTest, AFaultBecomesAnExceptionWithCodeAndStringForTheErrorDialog) {
    const std::string xml = Envelope(
        "<e:Fault><faultcode>e:Server.Indisponivel</faultcode>"
        "<faultstring>Servi\xc3\xa7o em manuten\xc3\xa7\xc3\xa3o</faultstring><faultactor/>"
        "<detail><codigo>17</codigo></detail></e:Fault>");
    try {
        soaprt::ReadResponse(Intf("WSNFe"), "SolicitarNotasFiscais", xml);
        ADD_FAILURE() << "the fault was not raised";
    } catch (const soaprt::ESOAPFault& fault) {
        EXPECT_EQ(fault.FaultCode(), "e:Server.Indisponivel");
        EXPECT_EQ(fault.FaultString(), "Servi\xc3\xa7o em manuten\xc3\xa7\xc3\xa3o");
        EXPECT_EQ(fault.FaultDetail(), "17");
        const std::string shown = app::ExceptionMessage(fault);
        EXPECT_NE(shown.find("Servi\xc3\xa7o em manuten\xc3\xa7\xc3\xa3o"), std::string::npos);
        EXPECT_NE(shown.find("e:Server.Indisponivel"), std::string::npos);
    }
}

TEST_F(ReaderTest, TheRpcUnitReadsItsResultTextInTheDeclaredEncoding) {
    const std::string latin1 =
        "<?xml version='1.0' encoding='ISO-8859-1'?>\n<e:Envelope "
        "xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><n:listaErrosResponse "
        "xmlns:n=\"urn:ATMWebSvr\"><return>Averba\xe7\xe3o</return></n:listaErrosResponse>"
        "</e:Body></e:Envelope>";
    auto text = soaprt::ReadResponse(Intf("U_AverbacaoSeguroATM"), "listaErros", latin1);
    EXPECT_EQ(std::get<std::string>(text.value), "Averba\xc3\xa7\xc3\xa3o");
    // No declaration: the charset the transport announced decides.
    const std::string bare = latin1.substr(latin1.find('<', 1));
    text = soaprt::ReadResponse(Intf("U_AverbacaoSeguroATM"), "listaErros", bare, "ISO-8859-1");
    EXPECT_EQ(std::get<std::string>(text.value), "Averba\xc3\xa7\xc3\xa3o");
}

} // namespace
