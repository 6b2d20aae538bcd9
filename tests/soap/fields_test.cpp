// What a binding object writes for one field, by field kind and by what was done to the field.

#include "soap/Embarcador_ConfiguracaoContabil.h"
#include "soap/Embarcador_Frete.h"
#include "soap/Embarcador_Localidade.h"
#include "soap/Embarcador_Pessoas.h"
#include "soap/Embarcador_Usuarios.h"
#include "soaprt/soapwriter.h"
#include "test_registration.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace P = soap::Embarcador_Pessoas;
namespace F = soap::Embarcador_Frete;
namespace L = soap::Embarcador_Localidade;
namespace C = soap::Embarcador_ConfiguracaoContabil;

// One row of the table. The write step is stored as a function, so nothing is built or registered
// until the test reaches the row.
struct FieldCase {
    const char* kind;
    const char* action;
    std::function<std::string()> write; // builds an object, acts on one field, writes it
    const char* expected;               // the field's fragment; "" when it must be absent
    const char* field;                  // the field's element name
};

// Starts from a new object on each call, so no field counts as set beforehand. The types the
// object can reach are registered before writing, because the writer throws on a type that is not
// registered.
template <class T> std::string Written(const std::function<void(T&)>& act) {
    T object;
    soaptest::RegisterReached(object.ClassInfo());
    act(object);
    return soaprt::WriteElement(object, "Amostra");
}

// Hands the caller sole ownership, so each object that needs a Banco gets its own.
std::unique_ptr<P::Banco2> BancoCom(const char* codigo) {
    auto banco = std::make_unique<P::Banco2>();
    banco->SetCodigoBanco(codigo);
    return banco;
}

// Sets one flag on each item so that the items are visible in the output; a count of 2 must give
// two ComponenteAdicional elements.
F::ArrayOfComponenteAdicional Componentes(int count) {
    F::ArrayOfComponenteAdicional items;
    for (int i = 0; i < count; ++i) {
        items.push_back(std::make_unique<F::ComponenteAdicional2>());
        items.back()->SetIncluirBaseCalculoICMS(true);
    }
    return items;
}

std::vector<FieldCase> Cases() {
    using Banco = std::function<void(P::Banco2&)>;
    using Pais = std::function<void(L::Pais2&)>;
    using Dados = std::function<void(P::DadosBancarios2&)>;
    using Centro = std::function<void(C::CentroResultado2&)>;
    using Cert = std::function<void(P::Certificado2&)>;
    using Frete = std::function<void(F::FreteValor2&)>;
    // These helpers turn an action on an object into a function without arguments that returns the
    // XML. Naming the std::function type lets the rows pass plain lambdas, from which Written
    // could not deduce its class. The action is captured by value because the helper's parameter
    // is gone by the time the row runs.
    const auto banco = [](Banco a) { return [a] { return Written<P::Banco2>(a); }; };
    const auto pais = [](Pais a) { return [a] { return Written<L::Pais2>(a); }; };
    const auto dados = [](Dados a) { return [a] { return Written<P::DadosBancarios2>(a); }; };
    const auto centro = [](Centro a) { return [a] { return Written<C::CentroResultado2>(a); }; };
    const auto cert = [](Cert a) { return [a] { return Written<P::Certificado2>(a); }; };
    const auto frete = [](Frete a) { return [a] { return Written<F::FreteValor2>(a); }; };
    // Each kind goes through the same four actions: never set, set to its zero value, set to a
    // value, and set twice. A field that was never set is absent, while one set to zero or empty
    // is still written, so presence follows the setter call and not the value.
    return {
        {"string", "never set", banco([](P::Banco2&) {}), "", "CodigoBanco"},
        {"string", "zero", banco([](P::Banco2& o) { o.SetCodigoBanco(""); }),
         "<ns1:CodigoBanco></ns1:CodigoBanco>", "CodigoBanco"},
        {"string", "value", banco([](P::Banco2& o) { o.SetCodigoBanco("341"); }),
         "<ns1:CodigoBanco>341</ns1:CodigoBanco>", "CodigoBanco"},
        {"string", "twice", banco([](P::Banco2& o) {
             o.SetCodigoBanco("341");
             // Setting an empty string does not undo the earlier call: the field stays marked as
             // set and is written empty.
             o.SetCodigoBanco("");
         }),
         "<ns1:CodigoBanco></ns1:CodigoBanco>", "CodigoBanco"},

        {"int", "never set", pais([](L::Pais2&) {}), "", "CodigoPais"},
        {"int", "zero", pais([](L::Pais2& o) { o.SetCodigoPais(0); }),
         "<ns1:CodigoPais>0</ns1:CodigoPais>", "CodigoPais"},
        {"int", "value", pais([](L::Pais2& o) { o.SetCodigoPais(1058); }),
         "<ns1:CodigoPais>1058</ns1:CodigoPais>", "CodigoPais"},
        {"int", "twice", pais([](L::Pais2& o) {
             o.SetCodigoPais(1058);
             // The last value wins, leaving no trace of 1058 and no second element.
             o.SetCodigoPais(-7);
         }),
         "<ns1:CodigoPais>-7</ns1:CodigoPais>", "CodigoPais"},

        {"enumeration", "never set", dados([](P::DadosBancarios2&) {}), "", "TipoContaBanco"},
        {"enumeration", "zero", dados([](P::DadosBancarios2& o) {
             // The value-initialised enumeration is 0, whose XML text is Nenhum.
             o.SetTipoContaBanco(soap::Embarcador_Enumeradores::TipoContaBanco{});
         }),
         "<ns1:TipoContaBanco>Nenhum</ns1:TipoContaBanco>", "TipoContaBanco"},
        {"enumeration", "value", dados([](P::DadosBancarios2& o) {
             // The text sent differs from the C++ name: the octal escapes in the expected string
             // are the two UTF-8 bytes of the cedilla.
             o.SetTipoContaBanco(soap::Embarcador_Enumeradores::TipoContaBanco::Poupanca);
         }),
         "<ns1:TipoContaBanco>Poupan\303\247a</ns1:TipoContaBanco>", "TipoContaBanco"},
        {"enumeration", "twice", dados([](P::DadosBancarios2& o) {
             o.SetTipoContaBanco(soap::Embarcador_Enumeradores::TipoContaBanco::Poupanca);
             o.SetTipoContaBanco(soap::Embarcador_Enumeradores::TipoContaBanco::Salario);
         }),
         "<ns1:TipoContaBanco>Salario</ns1:TipoContaBanco>", "TipoContaBanco"},

        {"decimal", "never set", centro([](C::CentroResultado2&) {}), "", "Valor"},
        {"decimal", "zero",
         centro([](C::CentroResultado2& o) { o.SetValor(soaprt::TXSDecimal::Create("0")); }),
         "<ns1:Valor>0</ns1:Valor>", "Valor"},
        {"decimal", "value", centro([](C::CentroResultado2& o) {
             o.SetValor(soaprt::TXSDecimal::Create("1234567.8901"));
         }),
         "<ns1:Valor>1234567.8901</ns1:Valor>", "Valor"},
        {"decimal", "twice", centro([](C::CentroResultado2& o) {
             o.SetValor(soaprt::TXSDecimal::Create("1"));
             // The trailing zero must survive, so the decimal has to be written with the digits it
             // was created from and not by way of a double, which would give -0.1.
             o.SetValor(soaprt::TXSDecimal::Create("-0.10"));
         }),
         "<ns1:Valor>-0.10</ns1:Valor>", "Valor"},

        {"dateTime", "never set", cert([](P::Certificado2&) {}), "", "DataFim"},
        {"dateTime", "zero",
         cert([](P::Certificado2& o) { o.SetDataFim(std::make_unique<soaprt::TXSDateTime>()); }),
         "<ns1:DataFim>1899-12-30T00:00:00</ns1:DataFim>", "DataFim"},
        {"dateTime", "value", cert([](P::Certificado2& o) {
             // The offset is written back as given, with no conversion to UTC or local time. The
             // values without an offset in the next row gain none.
             o.SetDataFim(soaprt::TXSDateTime::FromXS("2025-12-31T23:59:59-03:00"));
         }),
         "<ns1:DataFim>2025-12-31T23:59:59-03:00</ns1:DataFim>", "DataFim"},
        {"dateTime", "twice", cert([](P::Certificado2& o) {
             o.SetDataFim(soaprt::TXSDateTime::FromXS("2025-12-31T23:59:59"));
             o.SetDataFim(soaprt::TXSDateTime::FromXS("2026-01-01T00:00:00"));
         }),
         "<ns1:DataFim>2026-01-01T00:00:00</ns1:DataFim>", "DataFim"},

        {"complex", "never set", dados([](P::DadosBancarios2&) {}), "", "Banco"},
        {"complex", "zero", dados([](P::DadosBancarios2& o) { o.SetBanco(nullptr); }),
         "<ns1:Banco xsi:nil=\"true\"/>", "Banco"},
        {"complex", "value", dados([](P::DadosBancarios2& o) { o.SetBanco(BancoCom("001")); }),
         "<ns1:Banco><ns1:CodigoBanco>001</ns1:CodigoBanco></ns1:Banco>", "Banco"},
        {"complex", "twice", dados([](P::DadosBancarios2& o) {
             o.SetBanco(BancoCom("001"));
             // An object with nothing set gives an empty element, whereas nullptr in the "zero"
             // row gives one marked nil. The first Banco is replaced, so 001 must not appear.
             o.SetBanco(std::make_unique<P::Banco2>());
         }),
         "<ns1:Banco/>", "Banco"},

        {"array", "never set", frete([](F::FreteValor2&) {}), "", "ComponentesAdicionais"},
        {"array", "zero", frete([](F::FreteValor2& o) { o.SetComponentesAdicionais({}); }),
         "<ns1:ComponentesAdicionais/>", "ComponentesAdicionais"},
        {"array", "value",
         frete([](F::FreteValor2& o) { o.SetComponentesAdicionais(Componentes(2)); }),
         "<ns1:ComponentesAdicionais><ns1:ComponenteAdicional><ns1:IncluirBaseCalculoICMS>true<"
         "/ns1:IncluirBaseCalculoICMS></ns1:ComponenteAdicional><ns1:ComponenteAdicional><ns1:"
         "IncluirBaseCalculoICMS>true</ns1:IncluirBaseCalculoICMS></ns1:ComponenteAdicional></"
         "ns1:ComponentesAdicionais>",
         "ComponentesAdicionais"},
        {"array", "twice", frete([](F::FreteValor2& o) {
             o.SetComponentesAdicionais(Componentes(2));
             // The new empty list replaces the two items rather than being added to them, and the
             // field is still written because it has been set.
             o.SetComponentesAdicionais({});
         }),
         "<ns1:ComponentesAdicionais/>", "ComponentesAdicionais"},
    };
}

TEST(FieldPresenceTest, EachKindWritesByWhatWasDoneToTheField) {
    for (const FieldCase& c : Cases()) {
        SCOPED_TRACE(std::string(c.kind) + ", " + c.action);
        const std::string xml = c.write();
        // An empty string is found at position 0 of any text, so the rows that expect nothing need
        // this branch. It searches for the opening of the field's tag without its end, which
        // catches the plain, the nil and the empty form alike.
        if (*c.expected == '\0') {
            EXPECT_EQ(xml.find(std::string("<ns1:") + c.field), std::string::npos) << xml;
        } else {
            EXPECT_NE(xml.find(c.expected), std::string::npos) << xml;
        }
    }
}

TEST(FieldPresenceTest, ANewObjectWritesNoFieldAndSettingOneWritesOnlyThatOne) {
    P::Pessoa2 pessoa;
    soaptest::RegisterReached(pessoa.ClassInfo());
    // The pattern is a field tag opening right after another tag has closed, which is how a first
    // child would appear.
    EXPECT_EQ(soaprt::WriteElement(pessoa, "Pessoa").find("><ns1:"), std::string::npos);
    // The value false is also what an unset boolean would hold, so this shows that the setter
    // call, not the value, gets the field written.
    pessoa.SetCliente(false);
    const std::string xml = soaprt::WriteElement(pessoa, "Pessoa");
    EXPECT_NE(xml.find("<ns1:Cliente>false</ns1:Cliente>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("<ns1:Fornecedor"), std::string::npos) << xml;
    EXPECT_TRUE(pessoa.Cliente_Specified());
    EXPECT_FALSE(pessoa.Fornecedor_Specified());
}

TEST(FieldPresenceTest, NoObjectInANonNillableFieldIsLeftOut) {
    C::CentroResultado2 centro;
    soaptest::RegisterReached(centro.ClassInfo());
    centro.SetValor(nullptr);
    // Being set and being written are separate: passing nullptr marks the field as specified, yet
    // the writer leaves it out because Valor is not nillable. Banco in the table above is written
    // as nil in the same situation.
    EXPECT_TRUE(centro.Valor_Specified());
    EXPECT_EQ(soaprt::WriteElement(centro, "C").find("<ns1:Valor"), std::string::npos);
}

TEST(FieldPresenceTest, AnElementClassWritesExactlyLikeItsTypeClass) {
    P::DadosBancarios elemento;
    P::DadosBancarios2 tipo;
    soaptest::RegisterReached(elemento.ClassInfo());
    // The cast gives both pointers the same type, which a braced list in a range-based for needs.
    // Both objects are then filled through the type class, so their contents cannot differ.
    for (P::DadosBancarios2* o : {static_cast<P::DadosBancarios2*>(&elemento), &tipo}) {
        o->SetAgencia("0001");
        o->SetBanco(BancoCom("237"));
        o->SetTipoContaBanco(soap::Embarcador_Enumeradores::TipoContaBanco::Corrente);
    }
    // Both are written under the same element name, so a difference could come only from the class
    // of the object.
    EXPECT_EQ(soaprt::WriteElement(elemento, "DadosBancarios"),
              soaprt::WriteElement(tipo, "DadosBancarios"));
}

TEST(FieldPresenceTest, AnUnregisteredTypeIsAnErrorNotASilentGuess) {
    soap::Embarcador_Usuarios::PerfilAcesso2 perfil; // nothing registers it in this test
    // Registration is shared across the process, so this holds only while no test that runs
    // earlier registers PerfilAcesso2, directly or through a type that reaches it.
    EXPECT_THROW(soaprt::WriteElement(perfil, "PerfilAcesso"), std::exception);
}

} // namespace
