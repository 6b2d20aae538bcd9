// ppRelatorio laid out over the fixture: positions on the page, the stock columns shown and
// hidden, the bands of each grouping option, the logo loaded once.

#include "fixture.h"

#include "pricereport/RelatorioVEN119.h"

#include "db/dialect.h"
#include "report/devices.h"
#include "report/page.h"
#include "report/pagedump.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using pricereport::FiltrosVEN119;
using pricereport::RelatorioVEN119;

constexpr double kMargem = 6.35;

struct Colocado {
    std::string banda;
    double left = 0, top = 0, width = 0, height = 0;
    std::string texto;
};

// The elements of the first page by name (the first placement of each name), read back from the
// page dump as a user of the dump would read it.
std::map<std::string, Colocado> PrimeiraPagina(const report::Document& documento) {
    const auto json = QJsonDocument::fromJson(report::PageDumpJson(documento)).object();
    std::map<std::string, Colocado> elementos;
    const auto pages = json["pages"].toArray();
    if (pages.isEmpty()) {
        return elementos;
    }
    for (const auto& valor : pages[0].toObject()["elements"].toArray()) {
        const auto e = valor.toObject();
        const std::string nome = e["name"].toString().toStdString();
        if (elementos.count(nome) == 0) {
            elementos[nome] = {e["band"].toString().toStdString(),
                               e["left"].toDouble(),
                               e["top"].toDouble(),
                               e["width"].toDouble(),
                               e["height"].toDouble(),
                               e["text"].toString().toStdString()};
        }
    }
    return elementos;
}

class LayoutTest : public ::testing::TestWithParam<db::Target> {
protected:
    void SetUp() override {
        if (GetParam() == db::Target::PostgreSQL) {
            QORDA_NEED_POSTGRES(uri);
        }
    }
    FiltrosVEN119 Filtros() const {
        FiltrosVEN119 f;
        f.CodigoEmpresa = 1;
        f.Tabelas = {"5", "6", "7", "", "", "", ""};
        return f;
    }
    std::map<std::string, Colocado> Pagina(const FiltrosVEN119& filtros) {
        relatorio_.Abrir(filtros);
        return PrimeiraPagina(relatorio_.ppRelatorio.Generate());
    }

    // The server's session user is its login; the file's is told to the connection.
    ven119test::BancoVEN119 banco_{"VEN119_LAYOUT", GetParam(), "vendas"};
    int cargasLogo_ = 0;
    RelatorioVEN119 relatorio_{banco_.Name(), [this] {
                                   ++cargasLogo_;
                                   auto logo =
                                       std::make_unique<QImage>(40, 10, QImage::Format_RGB32);
                                   logo->fill(Qt::red);
                                   return logo;
                               }};
};

void ExpectAt(const std::map<std::string, Colocado>& pagina, const std::string& nome, double left,
              double width) {
    ASSERT_TRUE(pagina.count(nome)) << nome;
    EXPECT_NEAR(pagina.at(nome).left, left + kMargem, 0.02) << nome;
    EXPECT_NEAR(pagina.at(nome).width, width, 0.02) << nome;
}

TEST_P(LayoutTest, PageHeaderAndDetailSitWhereTheReportPutsThem) {
    const auto p = Pagina(Filtros());
    EXPECT_EQ(p.at("ppLabel5").texto, "Relatório Múltiplas Tabelas Preço");
    // Right aligned, ending where the title box ends (190.2 + 88.6).
    EXPECT_NEAR(p.at("ppLabel5").left + p.at("ppLabel5").width, 278.8 + kMargem, 0.02);
    EXPECT_NEAR(p.at("ppLabel5").top, 9.8 + kMargem, 0.02);
    EXPECT_EQ(p.at("ppLabel792").texto, "VEN119");
    EXPECT_NEAR(p.at("ppShape40").left, 268.0 + kMargem, 0.02);
    EXPECT_EQ(p.at("ppDBText1").texto, "1 - FRIGORIFICO TESTE LTDA");
    EXPECT_NEAR(p.at("ppDBText1").top, 22.8 + kMargem, 0.02);
    EXPECT_EQ(p.at("ppDBText2").texto, "5");
    EXPECT_EQ(p.at("ppDBText12").texto, "6");
    EXPECT_EQ(p.at("ppDBText13").texto, "7");
    EXPECT_EQ(p.at("ppDBText14").texto, "");
    const double boxes[] = {164.3, 181.3, 198.5, 215.7, 232.9, 250.1, 267.3};
    const char* names[] = {"ppShape7",  "ppShape8",  "ppShape9", "ppShape10",
                           "ppShape11", "ppShape12", "ppShape13"};
    for (int i = 0; i < 7; ++i) {
        ExpectAt(p, names[i], boxes[i], 17.5);
        EXPECT_NEAR(p.at(names[i]).top, 36.0 + kMargem, 0.02);
    }

    // First detail line: below the page header (40.5) and the line header (5.8).
    const double topo = kMargem + 40.5 + 5.8;
    EXPECT_EQ(p.at("ppDBTextLinha").texto, "1 - BOVINOS");
    EXPECT_EQ(p.at("ppDBText3").texto, "101");
    EXPECT_NEAR(p.at("ppDBText3").top, topo + 0.3, 0.02);
    EXPECT_EQ(p.at("ppDBText4").texto, "PICANHA BOVINA KG");
    EXPECT_EQ(p.at("ppDBText9").texto, "45,9000");
    EXPECT_EQ(p.at("ppDBText10").texto, "43,0000");
    EXPECT_EQ(p.at("ppDBText6").texto, "125,000"); // every warehouse
    EXPECT_EQ(p.at("ppDBText5").texto, "3");
    ExpectAt(p, "ppDBText21", 267.8, 15.1);
    ExpectAt(p, "ppLine15", 284.7, p.at("ppLine15").width);
    EXPECT_NEAR(p.at("ppLine15").height, 4.0, 0.02);
}

TEST_P(LayoutTest, StockColumnsShownAndHidden) {
    const char* estoque[] = {"ppShape3",  "ppShape5", "ppShape6", "ppShape1",  "ppLabel9",
                             "ppLabel6",  "ppLabel7", "ppLabel8", "ppDBText5", "ppDBText6",
                             "ppDBText8", "ppLine4",  "ppLine5",  "ppLine7"};
    auto f = Filtros();
    const auto visivel = Pagina(f);
    for (const char* nome : estoque) {
        EXPECT_TRUE(visivel.count(nome)) << nome;
    }
    ExpectAt(visivel, "ppDBText4", 17.73, 65.35);
    ExpectAt(visivel, "ppLabel3", 17.73, 65.35);
    ExpectAt(visivel, "ppDBText7", 86.52, 24.34);
    ExpectAt(visivel, "ppLabel4", 86.52, 24.34);
    ExpectAt(visivel, "ppLine18", 116.95, 167.75);
    ExpectAt(visivel, "ppLine4", 116.9, visivel.at("ppLine4").width);

    f.OcultarInformacaoEstoque = true;
    const auto oculto = Pagina(f);
    for (const char* nome : estoque) {
        EXPECT_FALSE(oculto.count(nome)) << nome;
    }
    ExpectAt(oculto, "ppDBText4", 17.73, 86.82);
    ExpectAt(oculto, "ppLabel3", 17.73, 86.82);
    ExpectAt(oculto, "ppDBText7", 107.72, 55.08);
    ExpectAt(oculto, "ppLabel4", 107.72, 55.08);
    ExpectAt(oculto, "ppLine18", 164.31, 120.31);
    // The price block does not move.
    ExpectAt(oculto, "ppDBText9", 164.9, 14.8);

    // And back again on the next run.
    f.OcultarInformacaoEstoque = false;
    ExpectAt(Pagina(f), "ppDBText7", 86.52, 24.34);
}

TEST_P(LayoutTest, TheGroupingOptionPicksTheBands) {
    auto f = Filtros();
    const auto linha = Pagina(f);
    EXPECT_TRUE(linha.count("ppLabelLinha"));
    EXPECT_TRUE(linha.count("ppLine19"));
    EXPECT_FALSE(linha.count("ppLabelFamilia"));
    EXPECT_FALSE(linha.count("ppLine20"));

    f.Quebra = 1;
    const auto familia = Pagina(f);
    EXPECT_FALSE(familia.count("ppLabelLinha"));
    EXPECT_FALSE(familia.count("ppLine19"));
    ASSERT_TRUE(familia.count("ppDBTextFamilia"));
    EXPECT_EQ(familia.at("ppDBTextFamilia").texto, "1 - CARNES");
    EXPECT_EQ(familia.at("ppDBTextGrupo").texto, "11 - CORTES");
    EXPECT_EQ(familia.at("ppDBTextFamilia").banda, "groupHeader");
    EXPECT_NEAR(familia.at("ppDBTextGrupo").left, 107.4 + kMargem, 0.02);
    EXPECT_TRUE(familia.count("ppLine20"));
    // First detail line below the page header and the family header (8.5).
    EXPECT_NEAR(familia.at("ppDBText3").top, kMargem + 40.5 + 8.5 + 0.3, 0.02);
}

TEST_P(LayoutTest, TheLogoIsLoadedOnceAndAFailureIsNotRetried) {
    relatorio_.Abrir(Filtros());
    relatorio_.ppRelatorio.Generate();
    relatorio_.ppRelatorio.Generate();
    EXPECT_EQ(cargasLogo_, 1);
    EXPECT_EQ(relatorio_.ppRelatorio.Get<report::Image>("ppImage1").Picture().width(), 40);

    int tentativas = 0;
    RelatorioVEN119 falha(banco_.Name(), [&]() -> std::unique_ptr<QImage> {
        ++tentativas;
        throw std::runtime_error("logo corrompido");
    });
    falha.Abrir(Filtros());
    EXPECT_NO_THROW(falha.ppRelatorio.Generate());
    EXPECT_NO_THROW(falha.ppRelatorio.Generate());
    EXPECT_EQ(tentativas, 1);
    EXPECT_TRUE(falha.ppRelatorio.Get<report::Image>("ppImage1").Picture().isNull());

    // Not tried while the image is hidden; tried at the first print where it shows.
    int escondida = 0;
    RelatorioVEN119 oculta(banco_.Name(), [&] {
        ++escondida;
        return std::unique_ptr<QImage>();
    });
    oculta.ppRelatorio.Get<report::Image>("ppImage1").SetVisible(false);
    oculta.Abrir(Filtros());
    oculta.ppRelatorio.Generate();
    EXPECT_EQ(escondida, 0);
    oculta.ppRelatorio.Get<report::Image>("ppImage1").SetVisible(true);
    oculta.ppRelatorio.Generate();
    EXPECT_EQ(escondida, 1);
}

TEST_P(LayoutTest, FooterCarriesUserAndPageAndTheSummaryRuleEndsTheReport) {
    if (!banco_.OnServer())
        db::SetConnectionUser(banco_.Handle(), "VENDAS");
    relatorio_.Abrir(Filtros());
    const auto documento = relatorio_.ppRelatorio.Generate();
    ASSERT_EQ(documento.Pages.size(), 1u);
    EXPECT_NEAR(documento.Paper.Width, 297.1, 0.01);
    EXPECT_NEAR(documento.Paper.Height, 210.1, 0.01);
    const auto p = PrimeiraPagina(documento);
    EXPECT_EQ(p.at("ppDBText22").texto, "VENDAS");
    EXPECT_EQ(p.at("ppSystemVariable2").texto, "1");
    EXPECT_EQ(p.at("ppLabel30").texto, "Pagina");
    // The page footer sits on the bottom margin.
    EXPECT_NEAR(p.at("ppLine6").top, 210.1 - 8.89 - 4.2, 0.02);
    EXPECT_TRUE(p.count("ppLine16"));
}

// A price column runs from the rule before it (164.3 mm) to 179.7 mm, 1.5 mm short of the next
// rule. Prices of any size stay between the two rules: a thousand or more at full size, larger
// ones shrunk so that they never reach the next column (they used to grow over the rule and run
// into the neighbouring price).
TEST_P(LayoutTest, PricesOfAnySizeStayInsideTheirColumn) {
    const struct {
        double preco;
        const char* texto;
    } casos[] = {
        {1234.5678, "1.234,5678"},
        {10000.0, "10.000,0000"},
        {100000.0, "100.000,0000"},
        {123456789.9877, "123.456.789,9877"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        banco_.Exec("UPDATE \"QORDA_VEN.ITEM_PRECO\" SET PRECO = " + std::to_string(c.preco) +
                    " WHERE SEQUENCIAL_TABELA_PRECO = 1 AND SEQUENCIAL_PRODUTO = 1");
        relatorio_.Abrir(Filtros());
        const auto documento = relatorio_.ppRelatorio.Generate();
        const auto p = PrimeiraPagina(documento);
        const Colocado& preco = p.at("ppDBText9");
        ASSERT_EQ(preco.texto, c.texto);
        EXPECT_NEAR(preco.left, kMargem + 164.9, 0.01);
        EXPECT_NEAR(preco.width, 14.8, 0.01);

        constexpr double kDpi = 254.0; // ten pixels to the millimetre
        const QImage pagina = report::RenderPage(documento, 0, kDpi);
        auto tinta = [&](double esquerda, double direita) {
            for (int y = static_cast<int>(preco.top * 10);
                 y < static_cast<int>((preco.top + 3.4) * 10); ++y) {
                for (int x = static_cast<int>(esquerda * 10); x < static_cast<int>(direita * 10);
                     ++x) {
                    if (qGray(pagina.pixel(x, y)) < 128) {
                        return true;
                    }
                }
            }
            return false;
        };
        // Between the rule before the column (0.75 pt wide) and the box, and between the box
        // and the next rule: nothing.
        EXPECT_FALSE(tinta(kMargem + 164.3 + 0.35, preco.left - 0.05));
        EXPECT_FALSE(tinta(preco.left + preco.width + 0.1, kMargem + 181.2 - 0.05));
        EXPECT_TRUE(tinta(preco.left, preco.left + preco.width));
    }
}

INSTANTIATE_TEST_SUITE_P(BothEngines, LayoutTest,
                         ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),
                         ven119test::BackendName);

} // namespace
