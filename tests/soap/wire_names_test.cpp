// Enumeration values travel by their listed names, accents included, in UTF-8 and ISO-8859-1;
// same-named types of different namespaces stay apart.

#include "soap/Embarcador_Enumeradores.h"
#include "soap/Embarcador_Filial.h"
#include "soap/Embarcador_Pessoas.h"
#include "soap/ObjetosDeValor.h"
#include "soap/binding.h"
#include "soap/units/U_AverbacaoSeguroATM.h"
#include "soaprt/soapwriter.h"
#include "soaprt/typeregistry.h"
#include "test_registration.h"

#include <gtest/gtest.h>

#include <tuple>

#include <algorithm>

namespace {

namespace E = soap::Embarcador_Enumeradores;

TEST(WireNamesTest, EveryValueOfAnEnumerationRoundTripsByItsName) {
    soap::Embarcador_Pessoas::DadosBancarios2 dados;
    // The writer needs the class and the types it reaches in the registry before WriteElement is
    // called.
    soaptest::RegisterReached(dados.ClassInfo());
    const soaprt::TEnumInfo& info = E::TipoContaBanco_EnumInfo();
    ASSERT_EQ(info.values.size(), 4u);
    for (std::size_t i = 0; i < info.values.size(); ++i) {
        // The index is cast straight to the enumeration, so the enumerators must be numbered from
        // 0 in the order of the listed names.
        dados.SetTipoContaBanco(static_cast<E::TipoContaBanco>(i));
        const auto doc = soaptest::Parse(soaprt::WriteElement(dados, "DadosBancarios"));
        ASSERT_NE(doc, nullptr);
        const std::string text = soaptest::TextOf(doc.get(), "TipoContaBanco");
        EXPECT_EQ(text, info.values[i]);
        // Finds the first entry with that text. A text missing from the list gives index 4, and a
        // name listed twice gives the earlier index; both differ from i and fail.
        const auto back = std::find(info.values.begin(), info.values.end(), text);
        EXPECT_EQ(static_cast<std::size_t>(back - info.values.begin()), i);
    }
}

TEST(WireNamesTest, AccentedNamesAreKeptAsListed) {
    const soaprt::TEnumInfo& embarcacao = E::TipoEmbarcacao_EnumInfo();
    // The octal escapes are the two UTF-8 bytes of the c with cedilla. An octal escape ends after
    // three digits, so the letter that follows is not swallowed.
    EXPECT_STREQ(embarcacao.values[static_cast<int>(E::TipoEmbarcacao::LancamentoDeLinhas)],
                 "Lan\303\247amentoDeLinhas");
    EXPECT_STREQ(E::TipoContaBanco_EnumInfo().values[2], "Poupan\303\247a");
    // Spellings and cases of the service are kept too.
    EXPECT_STREQ(E::SituacaoFatura_EnumInfo().values[0], "EmAntamento");
    EXPECT_STREQ(E::ParametroRateioFormula_EnumInfo().values[0], "todos");
    EXPECT_STREQ(E::TipoComponenteFrete_EnumInfo().values[1], "ICMS");
}

TEST(WireNamesTest, TheIso88591BindingWritesAccentsAsLatin1Bytes) {
    soap::RegisterBindings();
    const auto& intf = soap::U_AverbacaoSeguroATM::ATMWebSvrPortType_InterfaceInfo();
    const std::string usuario = "Jo\303\243o", senha = "Poupan\303\247a", codatm = "1",
                      xml = "<CTe/>";
    // Holds the addresses of the strings above, which must stay alive until the request is
    // written. The values are given by position: user, password, code, document.
    const soaprt::TValue args[] = {&usuario, &senha, &codatm, &xml};
    const std::string request = soaprt::WriteRequest(intf, "averbaCTe", args);
    EXPECT_NE(request.find("encoding=\"ISO-8859-1\""), std::string::npos);
    // The literal is split because a hexadecimal escape takes every hex digit that follows, and
    // "a" is one.
    EXPECT_NE(request.find("Poupan\xE7"
                           "a"),
              std::string::npos); // one Latin-1 byte
    EXPECT_EQ(request.find("\303\247"), std::string::npos);
    // The parser converts the declared ISO-8859-1 back to UTF-8, so the texts can be compared with
    // the original strings. The last check also shows that the markup in xml travelled as escaped
    // text and not as a child element.
    const auto doc = soaptest::Parse(request);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(soaptest::TextOf(doc.get(), "senha"), senha);
    EXPECT_EQ(soaptest::TextOf(doc.get(), "usuario"), usuario);
    EXPECT_EQ(soaptest::TextOf(doc.get(), "xmlCTe"), xml);
}

TEST(WireNamesTest, SameLocalNameInTwoNamespacesStaysApart) {
    // Filial of Dominio.ObjetosDeValor and Filial of Embarcador.Filial.
    soap::ObjetosDeValor::Filial2 simples;
    soap::Embarcador_Filial::Filial2 filial;
    soaptest::RegisterReached(simples.ClassInfo());
    soaptest::RegisterReached(filial.ClassInfo());
    simples.SetCNPJ("1");
    filial.SetCNPJ("2");
    const auto& types = soaprt::RemTypeRegistry();
    const std::string nsSimples = simples.ClassInfo().ns, nsFilial = filial.ClassInfo().ns;
    ASSERT_NE(nsSimples, nsFilial);
    // Each binding unit that reaches a type registers it too; every entry stays in its namespace.
    for (const auto& [ns, own, other] :
         {std::tuple{nsSimples, &simples.ClassInfo(), &filial.ClassInfo()},
          std::tuple{nsFilial, &filial.ClassInfo(), &simples.ClassInfo()}}) {
        const auto found = types.FindXmlType(ns, "Filial");
        ASSERT_FALSE(found.empty()) << ns;
        bool ownFound = false;
        // Several units may have registered the name, so all entries are checked for the namespace
        // and the foreign class, while one entry with the class itself is enough.
        for (const auto* entry : found) {
            EXPECT_EQ(entry->ns, ns);
            EXPECT_NE(entry->cls, other) << ns;
            ownFound = ownFound || entry->cls == own;
        }
        EXPECT_TRUE(ownFound) << ns;
    }
    // Both are written under the same element name, so the namespace declaration is what tells the
    // two outputs apart.
    const std::string a = soaprt::WriteElement(simples, "Filial");
    const std::string b = soaprt::WriteElement(filial, "Filial");
    EXPECT_NE(a.find("xmlns:ns1=\"" + nsSimples + "\""), std::string::npos) << a;
    EXPECT_NE(b.find("xmlns:ns1=\"" + nsFilial + "\""), std::string::npos) << b;
}

} // namespace
