// The Morvelo mirror-invoice run on small fixtures: where every block lands, the rules that move
// or choose the lines, the print dialog and the error guard.

#include "fixture.h"

#include "mirror/execucao.h"
#include "mirror/recusas.h"

#include "app/application.h"
#include "db/dberror.h"
#include "db/query.h"
#include "rtl/exceptions.h"
#include "textprint/pagemodel.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

using mirrortest::At;
using mirrortest::HasText;
using mirrortest::MirrorFixture;
using mirrortest::Nota;
using mirrortest::Parametros;
using mirrortest::TextAt;
using textprint::Atributo::Cpp12;
using textprint::Atributo::Cpp17;
using textprint::Atributo::Expandido;

// A text, its place and its attributes. With attrs left at 0 the entry must be plain: an expected
// line fails if the page marks it as wide or condensed.
struct Expected {
    int line;
    int col;
    const char* text;
    unsigned attrs = 0;
};

// Compares by starting position and reports each mismatch with its line and column. A missing
// entry ends the comparison here but not the calling test.
void ExpectEntries(const textprint::Page& page, std::initializer_list<Expected> expected) {
    for (const Expected& e : expected) {
        const textprint::Entry* entry = At(page, e.line, e.col);
        ASSERT_NE(entry, nullptr) << "nothing at " << e.line << "," << e.col;
        EXPECT_EQ(entry->text, e.text) << "at " << e.line << "," << e.col;
        EXPECT_EQ(entry->attrs, e.attrs) << "at " << e.line << "," << e.col;
    }
}

class MorveloTest : public ::testing::TestWithParam<db::Target> {
protected:
    void SetUp() override {
        if (GetParam() == db::Target::PostgreSQL) {
            QORDA_NEED_POSTGRES(uri);
        }
        app::Application().EnsureWindow();
    }

    // Adds, selects and prints one invoice and returns its page. More than one page is reported
    // and the first is still returned; without a page it throws, because there is nothing to refer
    // to.
    const textprint::Page& RunOne(const Nota& nota) {
        fixture_.AddNota(nota);
        fixture_.Select({nota.sequencial});
        const textprint::Document& doc = fixture_.Run();
        EXPECT_EQ(doc.pages.size(), 1u);
        if (doc.pages.empty())
            throw std::runtime_error("no page printed");
        return doc.pages.front();
    }

    MirrorFixture fixture_{mirrortest::Available(GetParam())};
};

TEST_P(MorveloTest, HeaderBlockPositions) {
    fixture_.SetParametros({.utilizaSeloFiscal = 1});
    Nota nota;
    nota.numero = 1234;
    const auto& page = RunOne(nota);
    ExpectEntries(page, {
                            {6, 5, "MORVELO INDUSTRIA DE ALIMENTOS LTDA", Expandido},
                            {7, 5, "RODOVIA SC 390 KM 12"},
                            {7, 148, "001234", Expandido},
                            {8, 5, "ORLEANS - SC"},
                            {9, 5, "11222333000181"},
                            {10, 5, "254.123.456"},
                            {14, 5, "VENDA DE PRODUCAO DO ESTABELECIMENTO DEN", Cpp17},
                            {14, 48, "5.101"},
                            {17, 5, "CLIENTE 1"},
                            {17, 115, "12.345.678/0001-95"},
                            {17, 150, "01/01/2026"},
                            {19, 5, "RUA DO COMERCIO 45"},
                            {19, 85, "CENTRO"},
                            {19, 128, "88000-000"},
                            {19, 150, "02/01/2026"},
                            {21, 5, "FLORIANOPOLIS"},
                            {21, 70, "(48) 3222-1000"},
                            {21, 98, "SC"},
                            {21, 120, "ISENTO"},
                            {24, 9, "ESTA NF ACOMPANHA SELO FISCAL N. SF-77"},
                            {26, 65, "NCM"},
                        });
}

TEST_P(MorveloTest, FiscalSealLineOnlyWhenTheCompanyUsesIt) {
    const auto& page = RunOne(Nota{});
    EXPECT_EQ(At(page, 24, 9), nullptr);
}

TEST_P(MorveloTest, ItemLinePositionsWithoutIpi) {
    const auto& page = RunOne(Nota{.itens = 2, .valorItem = 1234.5});
    ExpectEntries(page, {
                            {28, 5, "    101"},
                            {28, 15, "PRODUTO 101"},
                            {28, 60, "02013000"},
                            {28, 77, "      10,500"},
                            {28, 92, "000"},
                            {28, 97, "KG"},
                            {28, 105, "    004"},
                            {28, 121, "  1.234,50"},
                            {28, 147, "  1.234,50"},
                            {28, 159, "12,00"},
                            {29, 5, "    102"},
                        });
    // Positions are compared by where an entry starts: the total that begins at column 147 runs
    // across 148 but does not count as an entry there.
    EXPECT_EQ(At(page, 28, 148), nullptr); // no IPI rate
    EXPECT_EQ(At(page, 30, 5), nullptr);
}

TEST_P(MorveloTest, ItemLinePositionsWithIpi) {
    // Printing the IPI moves the columns from the weight onwards to the left, for example the
    // weight from 77 to 70 and the item total from 147 to 127, which makes room for the rate at
    // 148 and the amount at 154.
    fixture_.SetParametros({.imprimeIpiNota = 1});
    const auto& page = RunOne(Nota{.itens = 1});
    ExpectEntries(page, {
                            {28, 5, "    101"},
                            {28, 15, "PRODUTO 101"},
                            {28, 60, "02013000"},
                            {28, 70, "      10,500"},
                            {28, 86, "000"},
                            {28, 92, "KG"},
                            {28, 95, "    004"},
                            {28, 103, "    100,00"},
                            {28, 127, "    100,00"},
                            {28, 142, "12,00"},
                            {28, 148, "5,00"},
                            {28, 154, "    2,50"},
                        });
    // Columns 77 and 159 hold the weight and the ICMS rate in the layout without IPI; finding them
    // empty shows that the two layouts are not printed over each other.
    EXPECT_EQ(At(page, 28, 77), nullptr);
    EXPECT_EQ(At(page, 28, 159), nullptr);
}

TEST_P(MorveloTest, DiscountBlockPositionsAndAmount) {
    // A promotional discount of 10 % on products of 200,00 is 20,00.
    const auto& page = RunOne(Nota{.itens = 2, .valorItem = 100, .descontoPromocional = 10});
    ExpectEntries(page, {
                            {35, 121, "SUBTOTAL.........: "},
                            {35, 147, "    200,00"},
                            {36, 121, "DESCONTO (10,00%) :"},
                            {36, 147, "     20,00"},
                            {37, 147, "................. "},
                            {38, 121, "VALOR TOTAL......: "},
                            {38, 147, "    190,00"},
                        });
}

TEST_P(MorveloTest, ItemCountChoosesTheDiscountAndObservationLines) {
    struct Case {
        int itens;
        int desconto;
        // In the four cases this is the subtotal line plus four, directly below the total at plus
        // three.
        int observacao;
    };
    // With 10 items the lines follow where the items ended (line 38).
    const Case cases[] = {{9, 35, 39}, {10, 38, 42}, {11, 36, 40}, {13, 37, 41}};
    int sequencial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itens);
        ++sequencial;
        Nota nota{.sequencial = sequencial,
                  .numero = 2000 + sequencial,
                  .itens = c.itens,
                  .descontoPromocional = 5,
                  .observacoesCorpo = "CORPO"};
        fixture_.AddNota(nota);
        fixture_.Select({sequencial});
        const textprint::Document& doc = fixture_.Run();
        ASSERT_EQ(doc.pages.size(), 1u);
        const auto& page = doc.pages.front();
        // Long item lists run into the discount lines; both texts are placed.
        EXPECT_TRUE(HasText(page, c.desconto, 121, "SUBTOTAL.........: "));
        EXPECT_TRUE(HasText(page, c.desconto + 3, 121, "VALOR TOTAL......: "));
        // The subtotal must not appear one line higher, so the block is shown to start on this
        // line and not before it.
        EXPECT_FALSE(HasText(page, c.desconto - 1, 121, "SUBTOTAL.........: "));
        EXPECT_EQ(TextAt(page, c.observacao, 9), "CORPO");
    }
}

TEST_P(MorveloTest, ObservationsAreSlicedAndFlattened) {
    const std::string corpo(151, 'A');
    // The line break turns into a blank, and here that blank opens the second line, ahead of the
    // ten Cs. The next observation, "  D  ", loses its outer blanks and prints as "D".
    const std::string fiscal = std::string(139, 'B') + "\r\n" + std::string(10, 'C');
    const auto& page = RunOne(Nota{.observacoesCorpo = corpo, .observacoes = {fiscal, "  D  "}});
    ExpectEntries(page, {
                            {39, 9, std::string(150, 'A').c_str()},
                            {40, 9, "A"},
                            {41, 9, std::string(139, 'B').c_str()},
                            {42, 9, (" " + std::string(10, 'C')).c_str()},
                            {43, 9, "D"},
                        });
}

TEST_P(MorveloTest, FooterPositions) {
    // Two items of 617,25 add up to 1.234,50, and the tax of 148,14 is 12 % of it. The last weight
    // expected, 21,000, is twice the 10,500 of one item.
    Nota nota{.itens = 2, .valorItem = 617.25, .baseIcms = 1234.5, .impostoIcms = 148.14};
    const auto& page = RunOne(nota);
    ExpectEntries(page, {
                            {43, 45, "OBS DO RODAPE"},
                            {45, 26, "1.234,50"},
                            {45, 60, "148,14"},
                            {45, 85, "0,00"},
                            {45, 120, "4,50"},
                            {45, 148, "1.234,50"},
                            {47, 26, "0,00"},
                            {47, 60, "0,00"},
                            {47, 85, "2,00"},
                            {47, 120, "7,25"},
                            {47, 148, "1.234,50"},
                            {50, 9, "TRANSPORTES SERRA LTDA"},
                            {50, 94, "1"},
                            {50, 103, "MLV1A23", Cpp12},
                            {50, 138, "99888777000166"},
                            {52, 9, "RUA DAS CARGAS 10"},
                            {52, 79, "LAGES"},
                            {52, 124, "SC"},
                            {52, 138, "123456789"},
                            {54, 20, "12"},
                            {54, 34, "CAIXAS"},
                            {54, 130, "321,500"},
                            {54, 148, "21,000"},
                        });
}

TEST_P(MorveloTest, ImprimeIpiNotaMovesSubstitutionAndIpiTotals) {
    fixture_.SetParametros({.imprimeIpiNota = 1});
    const auto& page = RunOne(Nota{});
    // The flag moves these two amounts from column 120 to 116. The checks that follow make sure
    // they are not left at the old column as well.
    ExpectEntries(page, {{45, 116, "4,50"}, {47, 116, "7,25"}});
    EXPECT_EQ(At(page, 45, 120), nullptr);
    EXPECT_EQ(At(page, 47, 120), nullptr);
}

TEST_P(MorveloTest, IcmsIsSuppressedUnderSubstitutionOutsideTheSubstitutionBranch) {
    // The substitution base of 50 is what makes the rule apply; it prints as 50,00 at column 85,
    // while the ICMS base and amount turn to 0,00.
    fixture_.AddNota(Nota{.sequencial = 1, .numero = 1, .baseSubstituicao = 50});
    fixture_.Select({1});
    const auto& outside = fixture_.Run().pages.at(0);
    ExpectEntries(outside, {{45, 26, "0,00"}, {45, 60, "0,00"}, {45, 85, "50,00"}});
    EXPECT_EQ(At(outside, 62, 10), nullptr);

    fixture_.SetRamoAtividade("SOAP");
    const auto& inside = fixture_.Run().pages.at(0);
    ExpectEntries(
        inside,
        {
            {45, 26, "300,00"},
            {45, 60, "36,00"},
            {62, 10, "O DESTINATARIO DEVERA, COM RELACAO AS OPERACOES C/ MERCADORIAS RECEBIDAS"},
            {63, 10, "COM IMPOSTO RETIDO, ESCRITURAR O DOCUMENTO FISCAL NOS TERMOS DO ARTIGO 278"},
            {64, 10, "DO RICMS."},
        });
}

TEST_P(MorveloTest, BlankSpeciesPrintsDiversos) {
    // The species is not empty but three blanks, so the fallback has to look at the trimmed text.
    const auto& page = RunOne(Nota{.especie = "   "});
    EXPECT_EQ(TextAt(page, 54, 34), "DIVERSOS");
}

TEST_P(MorveloTest, FreightServiceBlockByStates) {
    struct Case {
        const char* ufNota;
        const char* tipoFrete;
        // Whether the base and the withheld tax print. Without them the line about who is
        // responsible moves up from 61 to 59.
        bool retido;
        // With freight type F a single blank is expected: the entry is still placed, it just names
        // nobody.
        const char* responsavel;
    };
    // The company's own state is SC. An invoice for PR prints the withheld tax, one for SC
    // doesn't, and the freight type decides only the responsible line.
    const Case cases[] = {
        {"PR", "C", true, "RESPONSAVEL PELO ICMS - MORVELO INDUSTRIA DE ALIMENTOS LTDA"},
        {"SC", "C", false, "RESPONSAVEL PELO ICMS - MORVELO INDUSTRIA DE ALIMENTOS LTDA"},
        {"PR", "F", true, " "},
    };
    // A base percentage of 20 turns the freight of 500,00 into a base of 100,00, and 12 % of that
    // gives the 12,00 to withhold.
    fixture_.SetParametros({.imprimeFreteNota = 1, .percentualBase = 20});
    int sequencial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ufNota) + c.tipoFrete);
        ++sequencial;
        fixture_.AddNota(Nota{.sequencial = sequencial,
                              .numero = sequencial,
                              .ufNota = c.ufNota,
                              .tipoFrete = c.tipoFrete,
                              .frete = 500});
        fixture_.Select({sequencial});
        const auto& page = fixture_.Run().pages.at(0);
        ExpectEntries(page, {
                                {57, 10, "SERVICO DE TRANSPORTE(CONV.ICMS No 25/90 CLAUSULA 2a)"},
                                {58, 10, "VALOR DA PRESTACAO R$              500,00"},
                            });
        if (c.retido) {
            ExpectEntries(page, {
                                    {59, 10, "BASE DE CALCULO    R$              100,00"},
                                    {60, 10, "ICMS A SER RETIDO  R$               12,00"},
                                    {61, 10, c.responsavel},
                                });
        } else {
            ExpectEntries(page, {{59, 10, c.responsavel}});
            EXPECT_EQ(At(page, 60, 10), nullptr);
        }
    }
}

TEST_P(MorveloTest, FreightServiceBlockNeedsTheFreightFlag) {
    // Percentage and freight are the same as in the test above, so the cleared flag alone accounts
    // for the missing block.
    fixture_.SetParametros({.imprimeFreteNota = 0, .percentualBase = 20});
    const auto& page = RunOne(Nota{.frete = 500});
    for (int line = 57; line <= 61; ++line)
        EXPECT_EQ(At(page, line, 10), nullptr) << line;
}

TEST_P(MorveloTest, IcmsSummaryFormWithAndWithoutFreight) {
    // Three items of 100,00 at 12 %: base 300,00 and ICMS 36,00 in one summary row.
    {
        const auto& page = RunOne(Nota{.frete = 50});
        ExpectEntries(
            page,
            {
                {57, 10, "Nat. Op. Base Calculo dos PRODUTOS   Valor do ICMS PRODUTOS  Aliquota"},
                {58, 10, "  5.101"},
                {58, 19, "      300,00"},
                {58, 32, "VENDA INTERNA         "},
                {58, 57, "       36,00"},
                {58, 74, "12,00"},
            });
        EXPECT_EQ(At(page, 59, 10), nullptr);
    }
    // The invoice is still selected from the first run, so only the flag differs. Of the 50,00
    // freight, 12 % is 6,00: the products keep 300,00 - 50,00 = 250,00 as base and 36,00 - 6,00 =
    // 30,00 as tax.
    fixture_.SetParametros({.imprimeFreteNota = 1});
    const auto& page = fixture_.Run().pages.at(0);
    // The freight leaves the products' base and its ICMS leaves the products' ICMS.
    ExpectEntries(page, {
                            {58, 19, "      250,00"},
                            {58, 57, "       30,00"},
                            {59, 10, "Base Cálculo FRETE:"},
                            {59, 30, "    50,00"},
                            {59, 42, "Valor ICMS Frete:"},
                            {59, 58, "     6,00"},
                            {59, 67, " Aliq:"},
                            {59, 74, "12,00"},
                        });
}

TEST_P(MorveloTest, OrderBlockForInvoicesFromOrders) {
    // This line of business brings in the substitution notice, so the test can show where it goes
    // when an order block is printed too.
    fixture_.SetRamoAtividade("SOAP");
    fixture_.Exec("INSERT INTO QORDA_FIN.AGENTE (CODIGO_AGENTE, NOME, NOME_FANTASIA, TIPO_PESSOA) "
                  "VALUES (5, 'AGENTE CINCO', 'CINCO REPRESENTACOES', 'F')");
    fixture_.Exec(
        "INSERT INTO QORDA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
        "CODIGO_CLIENTE, CODIGO_AGENTE, DATA_PEDIDO, PEDIDO_CLIENTE, "
        "SEQUENCIAL_ROMANEIO) VALUES (9, 4455, 1, 1, 5, TO_DATE('09/12/2025', 'DD/MM/YYYY'), "
        "'PC-1', 77)");
    fixture_.AddNota(Nota{.origem = "A"});
    // Links the invoice to its order, load and agent. The statement has no WHERE clause and has to
    // follow AddNota, whose row is the only one it finds.
    fixture_.Exec(
        "UPDATE QORDA_VEN.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = 9, SEQUENCIAL_ROMANEIO = 77, "
        "CODIGO_AGENTE = 5");
    fixture_.Exec("INSERT INTO QORDA_FIN.PARCELA_NOTA_SAIDA VALUES (1, 1, TO_DATE('31/01/2026', "
                  "'DD/MM/YYYY'), "
                  "150)");
    // The second instalment shows that the due dates are joined on one line, separated by a blank,
    // in instalment order.
    fixture_.Exec("INSERT INTO QORDA_FIN.PARCELA_NOTA_SAIDA VALUES (1, 2, TO_DATE('02/03/2026', "
                  "'DD/MM/YYYY'), "
                  "150)");
    fixture_.Select({1});
    const auto& page = fixture_.Run().pages.at(0);
    ExpectEntries(
        page, {
                  {62, 10, "FAVOR DEVOLVER O CANHOTO CARIMBADO E ASSINADO POR EXTENSO E DATADO."},
                  {63, 10, "Pedido 4455 PC-1"},
                  {64, 10, "Romaneio 77"},
                  {65, 30, "Vencimento 31/01/2026 02/03/2026"},
                  {66, 10, "Representante CINCO REPRESENTACOES"},
              });
    // The substitution notice follows the order block.
    EXPECT_EQ(TextAt(page, 67, 10),
              "COM IMPOSTO RETIDO, ESCRITURAR O DOCUMENTO FISCAL NOS TERMOS DO ARTIGO 278");
    // Without an order the notice has these two lines on 63 and 64; the order block moves them
    // four lines down, to 67 and 68.
    EXPECT_EQ(TextAt(page, 68, 10), "DO RICMS.");
}

TEST_P(MorveloTest, ConfigurationTextChoosesTheItemSql) {
    struct Case {
        const char* configuracao;
        const char* origem;
        // A pointer to member, so the table can name one of the form's queries before the form is
        // at hand; it is applied to the fixture's form when the SQL is compared.
        db::TQuery TF_Espelho_Nota_Saida::*fonte; // nullptr: the item query keeps its own SQL
    };
    // With METODO_C or METODO_F an invoice of origin A takes its items from Q_Item_Nota_MetodoC.
    // Origin S under METODO_C uses Q_Item_Nota_Servico instead, and METODO_B leaves the item query
    // alone.
    const Case cases[] = {
        {"METODO_C", "A", &TF_Espelho_Nota_Saida::Q_Item_Nota_MetodoC},
        {"METODO_F", "A", &TF_Espelho_Nota_Saida::Q_Item_Nota_MetodoC},
        {"METODO_C", "S", &TF_Espelho_Nota_Saida::Q_Item_Nota_Servico},
        {"METODO_B", "A", nullptr},
        {"", "S", nullptr},
    };
    int sequencial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.configuracao) + "/" + c.origem);
        ++sequencial;
        fixture_.SetConfiguracao(c.configuracao);
        fixture_.AddNota(Nota{.sequencial = sequencial, .numero = sequencial, .origem = c.origem});
        fixture_.Select({sequencial});
        // A second form on the same database, made just to read the item query's SQL as designed,
        // independent of what earlier runs did to the fixture's form.
        TF_Espelho_Nota_Saida fresh(fixture_.Name());
        const std::string design = fresh.Q_Item_Nota.SQL().Text();
        const auto& page = fixture_.Run().pages.at(0);
        // Whichever SQL was chosen must return this invoice's own items: invoice 3 prints "PRODUTO
        // 301" on its first item line.
        EXPECT_EQ(TextAt(page, 28, 15), "PRODUTO " + std::to_string(sequencial * 100 + 1));
        const std::string expected =
            c.fonte == nullptr ? design : (fixture_.Form().*c.fonte).SQL().Text();
        EXPECT_EQ(fixture_.Form().Q_Item_Nota.SQL().Text(), expected);
        // Whatever the query's SQL, it stays open on the last invoice.
        EXPECT_TRUE(fixture_.Form().Q_Item_Nota.Active());
        // Keep the next case's form starting from its design.
        fixture_.Form().Q_Item_Nota.SQL().SetText(design);
    }
}

TEST_P(MorveloTest, SuframaRowOfOrderItemsPrintsAsALineWithoutCode) {
    fixture_.AddNota(Nota{.origem = "A", .itens = 2, .suframa = 15});
    fixture_.Select({1});
    const auto& page = fixture_.Run().pages.at(0);
    EXPECT_EQ(TextAt(page, 29, 5), "    102");
    EXPECT_EQ(TextAt(page, 30, 5), "       "); // a null product code prints seven blanks
}

TEST_P(MorveloTest, TaxNumberFormats) {
    struct Case {
        const char* tipo;
        const char* cgc;
        const char* esperado;
    };
    // Type J takes the 14-digit company mask and type F the 11-digit personal one. The separators
    // are placed whatever digits there are, so the last two cases print a bare mask.
    const Case cases[] = {
        {"J", "12345678000195", "12.345.678/0001-95"},
        {"F", "12345678909", "123.456.789-09"},
        {"J", "", "../-"},
        {"F", "", "..-"},
    };
    int sequencial = 0;
    for (const Case& c : cases) {
        ++sequencial;
        fixture_.AddNota(Nota{
            .sequencial = sequencial, .numero = sequencial, .tipoPessoa = c.tipo, .cgc = c.cgc});
        fixture_.Select({sequencial});
        EXPECT_EQ(TextAt(fixture_.Run().pages.at(0), 17, 115), c.esperado) << c.tipo << c.cgc;
    }
}

TEST_P(MorveloTest, InvoicesPrintInNumberOrderOnePerPageAndLeaveTheFormAsDocumented) {
    // The invoice numbers run in another order than the internal ones, so pages sorted by internal
    // number would come out as 30, 10, 20.
    fixture_.AddNota(Nota{.sequencial = 1, .numero = 30});
    fixture_.AddNota(Nota{.sequencial = 2, .numero = 10});
    fixture_.AddNota(Nota{.sequencial = 3, .numero = 20});
    fixture_.Select({1, 2, 3});
    const auto& doc = fixture_.Run();
    ASSERT_EQ(doc.pages.size(), 3u);
    EXPECT_EQ(TextAt(doc.pages[0], 7, 148), "000010");
    EXPECT_EQ(TextAt(doc.pages[1], 7, 148), "000020");
    EXPECT_EQ(TextAt(doc.pages[2], 7, 148), "000030");

    TF_Espelho_Nota_Saida& form = fixture_.Form();
    // The query that drives the run is closed at the end, while the queries it used for details,
    // listed below, stay open.
    EXPECT_FALSE(form.Q_Imprime_Nota.Active());
    const auto& sql = form.Q_Imprime_Nota.SQL();
    // The run appends its selection and order lines to the query and leaves them there. The count
    // is asserted first because the next two lines index from the end.
    ASSERT_GE(sql.Count(), 2);
    EXPECT_EQ(sql[sql.Count() - 2], mirror::kLinhaSelecao);
    EXPECT_EQ(sql[sql.Count() - 1], mirror::kLinhaOrdem);
    for (const db::TQuery* q : {&form.Q_Item_Nota, &form.Q_Observacao, &form.Q_Parametros,
                                &form.Q_Frete, &form.Q_PesoNota, &form.Q_PesquisaEmpresa})
        EXPECT_TRUE(q->Active());
    EXPECT_FALSE(form.RDprint.Aberto());
    EXPECT_EQ(fixture_.SelectionCount(), 3); // the selection is left as the host wrote it
}

TEST_P(MorveloTest, CancelledPrintDialogOpensNothing) {
    fixture_.AddNota(Nota{});
    fixture_.Select({1});
    TF_Espelho_Nota_Saida& form = fixture_.Form();
    // Taken before the run, because a completed run leaves two more lines in this query; after a
    // cancel the text must be unchanged.
    const std::string design = form.Q_Imprime_Nota.SQL().Text();
    const auto& doc = fixture_.Run(/*cancelar=*/true);
    EXPECT_TRUE(doc.pages.empty());
    EXPECT_FALSE(form.RDprint.Aberto());
    EXPECT_FALSE(form.Q_Imprime_Nota.Active());
    EXPECT_EQ(form.Q_Imprime_Nota.SQL().Text(), design);
    EXPECT_FALSE(form.Q_Item_Nota.Active());
}

TEST_P(MorveloTest, PreviewSkipsThePrintDialog) {
    fixture_.AddNota(Nota{});
    fixture_.Select({1});
    TF_Espelho_Nota_Saida& form = fixture_.Form();
    form.RDprint.OpcoesPreview.Preview = true;
    // Replaces the preview window with a counter, so the run neither opens a window nor waits for
    // one. The hook must be in place before Run.
    textprint::ScopedHooks outer;
    int previews = 0;
    outer.current().showPreview = [&](textprint::TextPreviewWindow&) { ++previews; };
    // A cancel would stop the run: with the preview on the dialog is never asked.
    const auto& doc = fixture_.Run(/*cancelar=*/true);
    EXPECT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(previews, 1);
}

TEST_P(MorveloTest, EmptySelectionGivesAnEmptyDocument) {
    fixture_.AddNota(Nota{});
    fixture_.Select({});
    // At this level an empty selection is not an error: the run returns a document without pages.
    // It is the host command that turns such a document into exit code 1.
    const auto& doc = fixture_.Run();
    EXPECT_TRUE(doc.pages.empty());
    EXPECT_FALSE(fixture_.Form().RDprint.Aberto());
}

TEST_P(MorveloTest, ErrorOnTheSecondOfThreeInvoicesEndsTheDocumentAndReachesTheHost) {
    // Invoices from orders take their items from a source the database refuses.
    fixture_.AddNota(Nota{.sequencial = 1, .numero = 1});
    // The only invoice of origin A, so the only one whose items come from the query broken below;
    // invoices 1 and 3 can print.
    fixture_.AddNota(Nota{.sequencial = 2, .numero = 2, .origem = "A"});
    fixture_.AddNota(Nota{.sequencial = 3, .numero = 3});
    fixture_.Select({1, 2, 3});
    TF_Espelho_Nota_Saida& form = fixture_.Form();
    // The statement keeps its parameter, so the run can bind it as usual and the failure comes
    // from the table that doesn't exist.
    form.Q_Item_Nota_MetodoC.SQL().SetText(
        "SELECT * FROM QORDA_VEN.ITEM_INEXISTENTE WHERE SEQUENCIAL_NOTA_SAIDA = "
        ":SEQUENCIAL_NOTA_SAIDA");
    EXPECT_THROW(fixture_.Run(), db::EDatabaseError);

    const auto& doc = form.RDprint.UltimoDocumento();
    ASSERT_EQ(doc.pages.size(), 2u); // the first invoice and what the second placed
    EXPECT_EQ(TextAt(doc.pages[0], 7, 148), "000001");
    EXPECT_NE(At(doc.pages[0], 54, 34), nullptr);
    EXPECT_EQ(TextAt(doc.pages[1], 7, 148), "000002");
    EXPECT_EQ(At(doc.pages[1], 28, 5), nullptr);
    EXPECT_FALSE(form.RDprint.Aberto());

    // The kit is free: the next run prints again.
    form.Q_Item_Nota_MetodoC.SQL().SetText(form.Q_Item_Nota_Servico.SQL().Text());
    // All three invoices print once the item query is valid again, so the failed run left neither
    // the document open nor the form locked.
    EXPECT_EQ(fixture_.Run().pages.size(), 3u);
}

TEST_P(MorveloTest, TextsThePageRefusesEndTheRunWithTheirPlacesAfterPrintingTheRest) {
    // 975 items from line 28 run past line 999, the last line a page can hold.
    fixture_.AddNota(Nota{.itens = 975});
    fixture_.Select({1});
    const QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // A real file instead of a discarded port, because the test checks at the end that bytes were
    // written in spite of the refusals.
    fixture_.PortaImpressao = pasta.filePath(QStringLiteral("espelho.prn")).toStdString();

    std::string mensagem;
    try {
        fixture_.Run();
    } catch (const rtl::Exception& e) {
        // Stays empty when nothing is thrown, and the assertion below then fails the test. The
        // text is kept because its wording is checked piece by piece.
        mensagem = e.what();
    }
    ASSERT_FALSE(mensagem.empty()) << "the run passed for complete";
    TF_Espelho_Nota_Saida& form = fixture_.Form();
    const auto& recusas = form.RDprint.Erros();
    ASSERT_FALSE(recusas.empty());
    for (const auto& recusa : recusas)
        EXPECT_GE(recusa.linha, 1000);
    EXPECT_EQ(recusas.front().linha, 1000);
    EXPECT_EQ(recusas.back().linha, 1002);
    // Searching backwards from position 0 is a prefix test: the message has to begin with the
    // number of refused texts.
    EXPECT_EQ(mensagem.rfind(std::to_string(recusas.size()) + " textos", 0), 0u) << mensagem;
    EXPECT_NE(mensagem.find("Página 1, linha 1000, coluna 5: \"   1073\""), std::string::npos)
        << mensagem;
    // The message lists the first kRecusasListadas refusals with their places and gives the
    // remainder as a number, so its length stays bounded.
    EXPECT_NE(mensagem.find("e mais " + std::to_string(recusas.size() - mirror::kRecusasListadas)),
              std::string::npos)
        << mensagem;

    // Everything the page could hold was printed: the last item that fits and the footer.
    const auto& pagina = form.RDprint.UltimoDocumento().pages.at(0);
    EXPECT_NE(At(pagina, 999, 5), nullptr);
    EXPECT_NE(At(pagina, 54, 34), nullptr);
    EXPECT_GT(QFileInfo(QString::fromStdString(fixture_.PortaImpressao)).size(), 0);
    EXPECT_FALSE(form.RDprint.Aberto());
}

TEST_P(MorveloTest, MissingColumnIsAFieldErrorAfterThePagesSoFar) {
    fixture_.AddNota(Nota{});
    fixture_.Select({1});
    TF_Espelho_Nota_Saida& form = fixture_.Form();
    // The query runs and returns a row but has only the product code, so the error comes when a
    // missing field is read and not when the query opens.
    form.Q_Item_Nota.SQL().SetText(
        "SELECT 1 CODIGO_PRODUTO FROM DUAL WHERE :SEQUENCIAL_NOTA_SAIDA > 0");
    // This setting leaves the item query with its own SQL; one that chooses another source would
    // replace the statement set above.
    fixture_.SetConfiguracao("OUTRO");
    EXPECT_THROW(fixture_.Run(), db::EDatabaseError);
    // The page begun before the failure is kept in the document, and the document is closed in
    // spite of the exception.
    ASSERT_EQ(form.RDprint.UltimoDocumento().pages.size(), 1u);
    EXPECT_FALSE(form.RDprint.Aberto());
}

INSTANTIATE_TEST_SUITE_P(BothEngines, MorveloTest,
                         ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),
                         mirrortest::BackendName);

} // namespace
