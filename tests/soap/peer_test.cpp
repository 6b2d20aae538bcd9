// Calls to a real SOAP service: the spyne peer the test script starts on 127.0.0.1
// (QORDA_TEST_SOAP_URL, each unit under /<unit>). Values travel library -> peer -> library and
// come back digit for digit. Without the peer the tests skip, unless QORDA_REQUIRE_PEERS=1.

#include "soap/Embarcador_Pedido.h"
#include "soap/Embarcador_Pessoas.h"
#include "soap/SGT_WebService.h"
#include "soap/WebService_Carga.h"
#include "soap/WebService_MDFe.h"
#include "soap/binding.h"
#include "soap_command.h"
#include "soaprt/soapcall.h"
#include "soaprt/soapreader.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

namespace S = soap::SGT_WebService;

class PeerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { soap::RegisterBindings(); }

    void SetUp() override {
        const char* url = std::getenv("QORDA_TEST_SOAP_URL");
        if (url == nullptr || *url == '\0') {
            const char* require = std::getenv("QORDA_REQUIRE_PEERS");
            if (require != nullptr && std::string(require) == "1") {
                FAIL() << "QORDA_TEST_SOAP_URL is not set: the SOAP peer did not start";
            }
            GTEST_SKIP() << "no SOAP peer (QORDA_TEST_SOAP_URL unset)";
        }
        base_ = url;
    }

    soaprt::THTTPSettings Endpoint(const std::string& path) const {
        soaprt::THTTPSettings settings;
        settings.url = base_ + "/" + path;
        settings.timeoutSeconds = 20;
        return settings;
    }

    soaprt::TOwnedValue Call(const char* unit, const char* method,
                             std::initializer_list<soaprt::TValue> args) const {
        const std::vector<soaprt::TValue> list(args);
        return soaprt::Invoke(soap::FindBindingUnit(unit)->intf(), method, list, Endpoint(unit));
    }

    std::string base_;
};

template <class T> std::unique_ptr<T> As(soaprt::TOwnedValue&& value) {
    return soaprt::Take(std::type_identity<std::unique_ptr<T>>{}, std::move(value));
}

soaprt::TEnumValue Enum(const soaprt::TEnumInfo& info, const char* name) {
    for (std::size_t i = 0; i < info.values.size(); ++i) {
        if (std::string(info.values[i]) == name) {
            return {&info, static_cast<int>(i)};
        }
    }
    ADD_FAILURE() << name << " is not a value of " << info.name;
    return {&info, 0};
}

TEST_F(PeerTest, APageOfManifestsComesBackWithArraysNestedContractsAndEnumerations) {
    const soaprt::TEnumValue pdf =
        Enum(soap::Embarcador_Enumeradores::TipoDocumentoRetorno_EnumInfo(), "PDF");
    auto result = As<S::RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2>(
        Call("WSMDFe", "BuscarMDFes", {std::int32_t{5}, pdf, std::int32_t{10}, std::int32_t{2}}));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->CodigoMensagem(), 200);
    EXPECT_EQ(result->Mensagem(), "tipo=PDF");
    ASSERT_NE(result->Objeto(), nullptr);
    EXPECT_EQ(result->Objeto()->NumeroTotalDeRegistro(), 42);
    const auto& itens = result->Objeto()->Itens();
    ASSERT_EQ(itens.size(), 2u);

    const auto& first = *itens[0];
    EXPECT_EQ(first.Chave(), "MDFE-5-10");
    EXPECT_EQ(first.Numero(), 10);
    EXPECT_EQ(first.ChavesDeCTe(), (std::vector<std::string>{"CTE-A-0", "CTE-B-0"}));
    EXPECT_EQ(first.ProtocolosDeCTe(), (std::vector<std::int32_t>{0, 0, 2147483647}));
    EXPECT_EQ(first.StatusMDFe(), soap::Dominio_Enumeradores::StatusMDFe::Autorizado);
    ASSERT_NE(first.DataAutorizacao(), nullptr);
    const soaprt::TXSDateTimeParts when{2024, 3, 1, 8, 30, 15, 250, -180};
    EXPECT_EQ(first.DataAutorizacao()->Parts(), when) << first.DataAutorizacao()->NativeToXS();
    const auto* carrier = first.TransportadoraEmitente();
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->RazaoSocial(), "Transportes Ip\xc3\xaa Ltda");
    EXPECT_TRUE(carrier->SimplesNacional_Specified());
    EXPECT_FALSE(carrier->SimplesNacional());
    EXPECT_FALSE(carrier->Endereco_Specified()); // absent stays unset
    ASSERT_NE(carrier->DadosBancarios(), nullptr);
    EXPECT_EQ(carrier->DadosBancarios()->TipoContaBanco(),
              soap::Embarcador_Enumeradores::TipoContaBanco::Poupanca);
    ASSERT_NE(carrier->DadosBancarios()->Banco(), nullptr);
    EXPECT_EQ(carrier->DadosBancarios()->Banco()->NomeBanco(), "Banco A\xc3\xa7\xc3\xa3o");

    const auto& second = *itens[1];
    EXPECT_EQ(second.StatusMDFe(), soap::Dominio_Enumeradores::StatusMDFe::Encerrado);
    EXPECT_EQ(second.ProtocolosDeCTe(), (std::vector<std::int32_t>{1, -1, 2147483647}));
    EXPECT_EQ(second.TransportadoraEmitente(), nullptr);
}

TEST_F(PeerTest, DecimalsComeBackDigitForDigit) {
    soap::WebService_Carga::Protocolos2 protocolo;
    protocolo.SetprotocoloIntegracaoCarga(31);
    auto result = As<S::RetornoOfArrayOfRateioFreteProdutoknUzgH842>(
        Call("WSCargas", "ConsultarRateioFreteProdutos",
             {static_cast<const soaprt::TRemotable*>(&protocolo)}));
    ASSERT_NE(result, nullptr);
    const auto& rateios = result->Objeto();
    ASSERT_EQ(rateios.size(), 2u);
    const auto& first = *rateios[0];
    EXPECT_EQ(first.NumeroCarga(), "31");
    ASSERT_NE(first.ValorRateado(), nullptr);
    EXPECT_EQ(first.ValorRateado()->DecimalString(), "12345678901234567890.123456789");
    EXPECT_EQ(first.ValorRateadoFreteLiquido()->DecimalString(), "-0.010");
    EXPECT_EQ(first.ValorRateadoICMS()->DecimalString(), "0");
    EXPECT_EQ(first.ValorRateadoValePedagio(), nullptr);
    ASSERT_EQ(first.ListaRateioComponentes().size(), 2u);
    EXPECT_EQ(first.ListaRateioComponentes()[0]->ValorRateadoComponete()->DecimalString(),
              "0.000001");
    EXPECT_EQ(first.ListaRateioComponentes()[1]->DescricaoComponente(), "Ped\xc3\xa1gio");
    EXPECT_EQ(first.ListaRateioComponentes()[1]->ValorRateadoComponete()->DecimalString(),
              "-17.50");
    EXPECT_TRUE(rateios[1]->ListaRateioComponentes().empty());
    EXPECT_EQ(rateios[1]->ValorRateado()->DecimalString(), "1.5");
}

TEST_F(PeerTest, DecimalsAndDatesSentReachThePeerAsWritten) {
    const std::string codigo = "FX-1", descricao = "Congelados \xe2\x80\x93 -18\xc2\xb0";
    const auto inicial = soaprt::TXSDecimal::Create("-0.010");
    const auto final = soaprt::TXSDecimal::Create("12345678901234567890.123456789");
    auto result = As<S::RetornoOfboolean2>(
        Call("WSCargas", "CriarFaixaTemperatura",
             {&codigo, &descricao, static_cast<const soaprt::TXSDecimal*>(inicial.get()),
              static_cast<const soaprt::TXSDecimal*>(final.get())}));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Mensagem(),
              codigo + "|" + descricao + "|-0.010|12345678901234567890.123456789");

    // Without a value the decimal is left out, and the peer accepts the request.
    result = As<S::RetornoOfboolean2>(
        Call("WSCargas", "CriarFaixaTemperatura",
             {&codigo, &descricao, static_cast<const soaprt::TXSDecimal*>(nullptr),
              static_cast<const soaprt::TXSDecimal*>(nullptr)}));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Mensagem(), codigo + "|" + descricao + "|ausente|ausente");
    EXPECT_FALSE(result->Objeto());

    const std::string chave = "MDFE-9", protocolo = "P", sefaz = "", motivo = "ok";
    const auto evento = soaprt::TXSDateTime::FromXS("2024-03-02T08:30:00-03:00");
    result = As<S::RetornoOfboolean2>(
        Call("WSMDFe", "AtualizarSituacaoMDFeAquaviario",
             {&chave, Enum(soap::Dominio_Enumeradores::StatusMDFe_EnumInfo(), "EmEncerramento"),
              &protocolo, static_cast<const soaprt::TXSDateTime*>(evento.get()), &sefaz, &motivo}));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Mensagem(), "MDFE-9|EmEncerramento|2024-03-02T08:30:00-03:00|ok");
}

TEST_F(PeerTest, AFaultReachesTheCallerWithItsCodeAndString) {
    try {
        Call("WSNFe", "SolicitarNotasFiscais", {std::int32_t{0}});
        ADD_FAILURE() << "no fault";
    } catch (const soaprt::ESOAPFault& fault) {
        EXPECT_NE(fault.FaultCode().find("Client.CargaInexistente"), std::string::npos)
            << fault.FaultCode();
        EXPECT_EQ(fault.FaultString(), "A carga 0 n\xc3\xa3o existe");
        EXPECT_NE(std::string(fault.what()).find("A carga 0 n\xc3\xa3o existe"), std::string::npos);
    }
    auto ok = As<S::RetornoOfboolean2>(Call("WSNFe", "SolicitarNotasFiscais", {std::int32_t{8}}));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->Objeto());
}

TEST_F(PeerTest, TheInsuranceServiceTalksIso88591BothWays) {
    const std::string usuario = "Jos\xc3\xa9", senha = "s3nh@", codatm = "77",
                      xml = "<CTe>A\xc3\xa7\xc3\xa3o</CTe>";
    const auto result =
        Call("U_AverbacaoSeguroATM", "averbaCTe", {&usuario, &senha, &codatm, &xml});
    EXPECT_EQ(std::get<std::string>(result.value),
              "Averba\xc3\xa7\xc3\xa3o de Jos\xc3\xa9 (77): <CTe>A\xc3\xa7\xc3\xa3o</CTe>");

    const std::string wrong = "errada";
    try {
        Call("U_AverbacaoSeguroATM", "averbaCTe", {&usuario, &wrong, &codatm, &xml});
        ADD_FAILURE() << "no fault";
    } catch (const soaprt::ESOAPFault& fault) {
        EXPECT_EQ(fault.FaultString(), "Usu\xc3\xa1rio ou senha inv\xc3\xa1lidos");
        // The password sent is never part of what the user is shown.
        EXPECT_EQ(std::string(fault.what()).find("errada"), std::string::npos);
    }
}

TEST_F(PeerTest, TheCallCommandPrintsTheResultOrTheFault) {
    std::ostringstream out, err;
    int code = RunSoapCommand({"call", "WSMDFe", "BuscarMDFes", "--url", base_ + "/WSMDFe", "--arg",
                               "protocoloIntegracaoCarga=5", "--arg", "limite=1", "--arg",
                               "tipoDocumentoRetorno=XML"},
                              out, err);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_NE(out.str().find("BuscarMDFesResult:\n  CodigoMensagem: 200\n"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("Mensagem: \"tipo=XML\""), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("      [0]:\n        Chave: \"MDFE-5-0\"\n"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("DataAutorizacao: 2024-03-01T08:30:15.250-03:00"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("TipoContaBanco: Poupan\xc3\xa7"
                             "a"),
              std::string::npos)
        << out.str();

    std::ostringstream faultOut, faultErr;
    code = RunSoapCommand({"call", "WSNFe", "SolicitarNotasFiscais", "--url", base_ + "/WSNFe"},
                          faultOut, faultErr);
    EXPECT_EQ(code, 1);
    EXPECT_NE(faultErr.str().find("Client.CargaInexistente: A carga 0 n\xc3\xa3o existe"),
              std::string::npos)
        << faultErr.str();
}

struct TransportCase {
    const char* what;
    std::string path; // under the peer's URL
    const char* message;
};

TEST_F(PeerTest, HttpErrorsAndAnswersThatAreNotSoapGiveClearMessages) {
    const std::vector<TransportCase> cases = {
        {"unknown path", "Nenhum", "answered HTTP 404 to SolicitarNotasFiscais"},
        {"not XML", "texto", "is not XML: Servi"},
    };
    const std::string password = "segredo-que-nao-aparece";
    for (const TransportCase& c : cases) {
        soaprt::THTTPSettings settings = Endpoint(c.path);
        settings.userName = "operador";
        settings.password = password;
        const soaprt::TValue args[] = {std::int32_t{8}};
        try {
            soaprt::Invoke(soap::FindBindingUnit("WSNFe")->intf(), "SolicitarNotasFiscais", args,
                           settings);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const soaprt::ERemotableError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
            EXPECT_EQ(message.find(password), std::string::npos) << message;
        }
    }
}

// A port that accepts connections and never answers.
class SilentPort {
public:
    SilentPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd_, 4) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~SilentPort() { close(fd_); }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    int Port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

TEST(TransportTest, ASilentServiceTimesOutAndNoPasswordIsShown) {
    soap::RegisterBindings();
    const SilentPort silent;
    ASSERT_NE(silent.Port(), 0);
    soaprt::THTTPSettings settings;
    settings.url = "http://operador:segredo@127.0.0.1:" + std::to_string(silent.Port()) + "/WSNFe";
    settings.timeoutSeconds = 1;
    const soaprt::TValue args[] = {std::int32_t{8}};
    try {
        soaprt::Invoke(soap::FindBindingUnit("WSNFe")->intf(), "SolicitarNotasFiscais", args,
                       settings);
        ADD_FAILURE() << "no time-out";
    } catch (const soaprt::ESOAPTransportError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("did not answer within 1 s"), std::string::npos) << message;
        EXPECT_EQ(message.find("segredo"), std::string::npos) << message;
    }
}

TEST(TransportTest, NoEndpointAndNothingListeningAreClearErrors) {
    soap::RegisterBindings();
    const soaprt::TValue args[] = {std::int32_t{8}};
    const auto& intf = soap::FindBindingUnit("WSNFe")->intf();
    EXPECT_THROW(soaprt::Invoke(intf, "SolicitarNotasFiscais", args, {}),
                 soaprt::ESOAPTransportError);
    int port = 0;
    {
        const SilentPort closed; // a free port, closed again: nothing listens there
        port = closed.Port();
    }
    soaprt::THTTPSettings settings;
    settings.url = "http://127.0.0.1:" + std::to_string(port) + "/WSNFe";
    try {
        soaprt::Invoke(intf, "SolicitarNotasFiscais", args, settings);
        ADD_FAILURE() << "no error";
    } catch (const soaprt::ESOAPTransportError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot exchange the message with http://127.0.0.1:"),
                  std::string::npos)
            << e.what();
    }
}

} // namespace
