// A binding object owns what it holds: destroying it destroys array items and value objects.

#include "soap/Embarcador_Frete.h"
#include "soap/Embarcador_Frota.h"
#include "soap/Embarcador_ICMS.h"
#include "soap/Embarcador_Pessoas.h"

#include <gtest/gtest.h>

namespace {

namespace F = soap::Embarcador_Frete;

TEST(OwnershipTest, DestroyingAnObjectDestroysItsArrayItemsAndValueObjects) {
    const long before = soaprt::TRemotable::LiveCount();
    {
        F::FreteValor2 frete;
        F::ArrayOfComponenteAdicional items;
        for (int i = 0; i < 3; ++i) {
            auto item = std::make_unique<F::ComponenteAdicional2>();
            item->SetValorComponente(soaprt::TXSDecimal::Create("10.00"));
            item->SetComponente(std::make_unique<F::Componente2>());
            items.push_back(std::move(item));
        }
        frete.SetComponentesAdicionais(std::move(items));
        frete.SetFreteProprio(soaprt::TXSDecimal::Create("1.5"));
        frete.SetICMS(std::make_unique<soap::Embarcador_ICMS::ICMS2>());
        // frete, 3 items each holding a decimal and a Componente, a decimal and an ICMS
        EXPECT_EQ(soaprt::TRemotable::LiveCount() - before, 1 + 3 * 3 + 2);
    }
    EXPECT_EQ(soaprt::TRemotable::LiveCount(), before);
}

TEST(OwnershipTest, ASetterTakesOverTheObjectAndReleasesTheOneItReplaces) {
    const long before = soaprt::TRemotable::LiveCount();
    {
        soap::Embarcador_Pessoas::Certificado2 certificado;
        certificado.SetDataInicio(soaprt::TXSDateTime::FromXS("2024-01-01T00:00:00"));
        certificado.SetDataInicio(soaprt::TXSDateTime::FromXS("2024-06-01T00:00:00"));
        EXPECT_EQ(soaprt::TRemotable::LiveCount() - before, 2);
        EXPECT_EQ(certificado.DataInicio()->NativeToXS(), "2024-06-01T00:00:00");
    }
    EXPECT_EQ(soaprt::TRemotable::LiveCount(), before);
}

TEST(OwnershipTest, NestedGraphsAreReleasedThroughEveryLevel) {
    const long before = soaprt::TRemotable::LiveCount();
    {
        auto veiculo = std::make_unique<soap::Embarcador_Frota::Veiculo2>();
        soap::Embarcador_Frota::ArrayOfVeiculo reboques;
        reboques.push_back(std::make_unique<soap::Embarcador_Frota::Veiculo2>());
        reboques.back()->SetProprietario(std::make_unique<soap::Embarcador_Frota::Proprietario2>());
        veiculo->SetReboques(std::move(reboques));
        soap::Embarcador_Frota::ArrayOfEquipamento equipamentos;
        equipamentos.push_back(std::make_unique<soap::Embarcador_Frota::Equipamento2>());
        equipamentos.back()->SetHodometro(soaprt::TXSDecimal::Create("100"));
        veiculo->SetEquipamentos(std::move(equipamentos));
        EXPECT_EQ(soaprt::TRemotable::LiveCount() - before, 5);
    }
    EXPECT_EQ(soaprt::TRemotable::LiveCount(), before);
}

} // namespace
