// The filters text and device of a batch run.

#include "pricereport/LoteVEN119.h"
#include "pricereport/NumeroTabela.h"

#include "rtl/exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using pricereport::LerPedidoLote;

// The text mixes CRLF, LF and an empty line, and spaces surround one key and its value. Numbers
// are read through those spaces, but a table text keeps them: "TABELA1= 5 " must give " 5 ".
TEST(BatchRequestTest, ReadsEveryFilterAndKeepsTableTextsAsTyped) {
    const auto pedido =
        LerPedidoLote("empresa=3\r\nALMOXARIFADO = 0\nTABELA1= 5 \nTABELA7=x=y\n\nQUEBRA=1\n"
                      "ORDEM=1\nITENS_COM_ESTOQUE=1\nOCULTAR_ESTOQUE=1\nDUMP=/tmp/a b.json",
                      " pdf ", "out.pdf");
    EXPECT_EQ(pedido.Empresa, 3);
    EXPECT_EQ(pedido.Almoxarifado, 0);
    EXPECT_EQ(pedido.Filtros.Tabelas[0], " 5 ");
    // Only the first "=" splits key from value, so "TABELA7=x=y" gives "x=y". TABELA1 to TABELA7
    // fill indexes 0 to 6, and a table not named stays empty.
    EXPECT_EQ(pedido.Filtros.Tabelas[6], "x=y");
    EXPECT_EQ(pedido.Filtros.Tabelas[1], "");
    EXPECT_EQ(pedido.Filtros.Quebra, 1);
    EXPECT_EQ(pedido.Filtros.OrdemProduto, 1);
    EXPECT_TRUE(pedido.Filtros.ListarItensComEstoque);
    EXPECT_TRUE(pedido.Filtros.OcultarInformacaoEstoque);
    EXPECT_EQ(pedido.Dump, "/tmp/a b.json");
    EXPECT_EQ(pedido.Dispositivo, "PDF");
    EXPECT_EQ(pedido.Destino, "out.pdf");
}

// An empty filter text is a valid request. Company and warehouse come back without a value instead
// of as 0, because 0 is a warehouse a user can type, as the test above does.
TEST(BatchRequestTest, DefaultsLeaveCompanyAndWarehouseToTheSession) {
    const auto pedido = LerPedidoLote("", "PRINTER", "Laser");
    EXPECT_FALSE(pedido.Empresa.has_value());
    EXPECT_FALSE(pedido.Almoxarifado.has_value());
    EXPECT_EQ(pedido.Filtros.Quebra, 0);
    EXPECT_FALSE(pedido.Filtros.ListarItensComEstoque);
    EXPECT_TRUE(pedido.Dump.empty());
}

TEST(BatchRequestTest, RejectsWhatItCannotRun) {
    struct Caso {
        const char* filtros;
        const char* dispositivo;
        const char* destino;
        const char* mensagem;
    };
    // Each row has one fault, so the message shows which check fired. Company 0 is refused
    // although warehouse 0 is accepted, "1x" shows that trailing characters count, and a
    // destination of one space counts as empty.
    const Caso casos[] = {
        {"TABELA8=1", "PDF", "a.pdf", "Filtro desconhecido: \"TABELA8\""},
        {"TABELA1", "PDF", "a.pdf", "Filtro sem \"=\": \"TABELA1\""},
        {"QUEBRA=2", "PDF", "a.pdf", "Valor inválido para QUEBRA: \"2\""},
        {"ORDEM=um", "PDF", "a.pdf", "Valor inválido para ORDEM: \"um\""},
        {"EMPRESA=0", "PDF", "a.pdf", "Valor inválido para EMPRESA: \"0\""},
        {"ALMOXARIFADO=-1", "PDF", "a.pdf", "Valor inválido para ALMOXARIFADO: \"-1\""},
        {"ALMOXARIFADO=1x", "PDF", "a.pdf", "Valor inválido para ALMOXARIFADO: \"1x\""},
        {"ITENS_COM_ESTOQUE=", "PDF", "a.pdf", "Valor inválido para ITENS_COM_ESTOQUE: \"\""},
        {"", "SCREEN", "a.pdf", "Dispositivo desconhecido: \"SCREEN\" (PDF ou PRINTER)"},
        {"", "PDF", " ", "Informe o arquivo PDF."},
        {"", "PRINTER", "", "Informe o nome da impressora."},
    };
    for (const auto& c : casos) {
        try {
            LerPedidoLote(c.filtros, c.dispositivo, c.destino);
            // Reached only when nothing was thrown; without it an accepted bad request would pass
            // unnoticed. The loop still goes on to the remaining rows.
            ADD_FAILURE() << c.filtros << " was accepted";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.mensagem);
        }
    }
}

// The table a typed code names: a whole number as the database reads one, or none at all.
TEST(TableNumberTest, OnlyWholeNumbersNameATable) {
    // The value decides, not the spelling: "5.0" gives 5 and "5e1" gives 50. "1e300" is whole too,
    // but does not fit in 64 bits, so it names no table.
    const struct {
        const char* texto;
        std::optional<std::int64_t> numero;
    } casos[] = {
        {"5", 5},
        {" 5 ", 5},
        {"+5", 5},
        {"-3", -3},
        {"5.0", 5},
        {"5e1", 50},
        {"007", 7},
        {"5.5", std::nullopt},
        {"5x", std::nullopt},
        {"5' OR '1'='1", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"+", std::nullopt},
        {"5 6", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e300", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(pricereport::NumeroTabela(c.texto), c.numero) << '"' << c.texto << '"';
}

} // namespace
