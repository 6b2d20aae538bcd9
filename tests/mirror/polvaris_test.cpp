// The Polvaris mirror-invoice run on small fixtures: the page geometry, the headers of the first
// and the continuation sheets, the item-row kinds, the sheets an invoice spreads over with its
// carried totals, the footer's exceptions and the fiscal classification list.

#include "fixture.h"

#include "mirror/U_ImprimirEspelhoPolvaris.h"

#include "app/application.h"
#include "db/dberror.h"
#include "db/query.h"
#include "textprint/hooks.h"
#include "textprint/pagemodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using mirrortest::At;
using mirrortest::MirrorFixture;
using mirrortest::Nota;
using mirrortest::TextAt;
using textprint::Atributo::Cpp12;
using textprint::Atributo::Cpp20;
using textprint::Atributo::Expandido;

// The whole label is compared, dots included, so its length has to follow the printed one exactly.
// This one stands under the last row of a sheet that another sheet follows.
constexpr const char* kTransportar = "A TRANSPORTAR...........................................";
constexpr const char* kTransporte = "DE TRANSPORTE...........................................";
// Ten asterisks stand where an amount would be in the footer boxes of a sheet that is not the
// invoice's last.
constexpr const char* kDezEstrelas = "**********";

// Leaving out attrs does not mean "any": it stays 0 and is compared, so an entry printed with an
// attribute such as Cpp12 fails unless the table names it.
struct Expected {
    int line;
    int col;
    std::string text;
    unsigned attrs = 0;
};

// Checks the listed positions and nothing else: further entries on the page go unnoticed, so a
// test that needs a position empty has to assert that At gives nullptr there.
void ExpectEntries(const textprint::Page& page, std::initializer_list<Expected> expected) {
    for (const Expected& e : expected) {
        const textprint::Entry* entry = At(page, e.line, e.col);
        // ASSERT leaves this helper and not the test that called it. The rest of the list is then
        // skipped, which keeps the null entry from being read below, and the test goes on with its
        // next statement.
        ASSERT_NE(entry, nullptr) << "nothing at " << e.line << "," << e.col;
        EXPECT_EQ(entry->text, e.text) << "at " << e.line << "," << e.col;
        EXPECT_EQ(entry->attrs, e.attrs) << "at " << e.line << "," << e.col;
    }
}

// The product code printed on an item row ("#####" right in 5).
std::string Codigo(int produto) {
    // The number may have at most five digits, since the padding is an unsigned difference. 101
    // has three, so two blanks go in front and the result is "  101".
    const std::string digits = std::to_string(produto);
    return std::string(5 - digits.size(), ' ') + digits;
}

// Lines of the page holding an entry at column 1 (product rows).
std::vector<int> LinhasDeProduto(const textprint::Page& page) {
    // Works because products are the rows that print at column 1, while texts, loads and boxes
    // start at column 2 or beyond. A line with two entries at column 1 would be listed twice and
    // fail the comparison with Intervalo.
    std::vector<int> linhas;
    for (const textprint::Entry& e : page.entries)
        if (e.col == 1)
            linhas.push_back(e.line);
    // Sorted so that the result compares with an ascending Intervalo whatever order the entries
    // were printed in.
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// Both ends belong to the range: 32 to 51 gives twenty lines, a full first sheet. When de is
// greater than ate the result is empty.
std::vector<int> Intervalo(int de, int ate) {
    std::vector<int> linhas;
    for (int l = de; l <= ate; ++l)
        linhas.push_back(l);
    return linhas;
}

// The fixture on one engine (the embedded one unless a derived suite passes the server).
class PolvarisBase : public ::testing::Test {
protected:
    // The database fixture is built here, in the constructor, and the check for the server comes
    // later, in SetUp.
    explicit PolvarisBase(db::Target backend = db::Target::SQLite)
        : backend_(backend), fixture_(mirrortest::Available(backend)) {}
    void SetUp() override {
        if (backend_ == db::Target::PostgreSQL) {
            QORDA_NEED_POSTGRES(uri);
        }
        app::Application().EnsureWindow();
    }

    // Tests prepare rows, parameters and selection first and call this last. The document belongs
    // to the form's RDprint and is handed out by reference, so read what you need from it before
    // running again.
    const textprint::Document& Run() {
        TF_Espelho_Nota_Saida& form = fixture_.Form();
        // The selection's queries are opened on each call, so a test can change rows between two
        // runs on one fixture and see the effect, as the freight test does.
        form.AbrirConsultasDaSelecao(1);
        // The handler answers the print dialog in place of a user and sends the output to
        // /dev/null. It is a named object because it has to stay alive until the print call below
        // has returned.
        const print::ScopedPrintDialog dialog(
            [](const print::PrintRequest&) -> std::optional<textprint::PrintTarget> {
                return textprint::PrintTarget{{}, "/dev/null"};
            });
        // The print routine takes the address of a form pointer, so a local pointer variable is
        // needed to point at.
        TF_Espelho_Nota_Saida* referencia = &form;
        ImprimirEspelhoPolvaris(&referencia);
        return form.RDprint.UltimoDocumento();
    }

    // Shortcut for a test with one invoice and no changes to its rows. A test that has to update
    // tables after AddNota calls AddNota, Select and Run itself.
    const textprint::Document& RunOne(const Nota& nota, std::size_t pages) {
        fixture_.AddNota(nota);
        fixture_.Select({nota.sequencial});
        const textprint::Document& doc = Run();
        EXPECT_EQ(doc.pages.size(), pages);
        // ASSERT cannot be used in a function that returns a value, so the mismatch is recorded by
        // EXPECT and the exception then ends the test. Without it the caller would index pages
        // that do not exist.
        if (doc.pages.size() != pages)
            throw std::runtime_error("unexpected page count");
        return doc;
    }

    db::Target backend_;
    MirrorFixture fixture_;
};

// Cases on both engines.
class PolvarisTest : public ::testing::WithParamInterface<db::Target>, public PolvarisBase {
protected:
    // GoogleTest sets the parameter before it creates the test object, so GetParam can already be
    // used while the base is being built.
    PolvarisTest() : PolvarisBase(GetParam()) {}
};

// A table of cases, each on both engines.
template <typename Case>
class PolvarisCases : public ::testing::WithParamInterface<std::tuple<Case, db::Target>>,
                      public PolvarisBase {
protected:
    // The base that declares GetParam depends on Case, so the name is found only through this->.
    // The second element of the tuple is the engine, the first is the case that TheCase hands out.
    PolvarisCases() : PolvarisBase(std::get<1>(this->GetParam())) {}
    const Case& TheCase() const { return std::get<0>(this->GetParam()); }
};

// Case needs a member called name made of letters, digits or underscores, as GoogleTest demands of
// test names. The engine suffix keeps the two runs of one case apart: zeroThenValued_SQLite and
// zeroThenValued_PostgreSQL.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Case, db::Target>>& info) {
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == db::Target::PostgreSQL ? "_PostgreSQL" : "_SQLite");
}

// Used directly by the suites whose parameter is the engine alone, and inside Combine by the
// suites that pair a table of cases with an engine.
const auto kBothEngines = ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL);

// The same geometry is read twice: from the form's RDprint after the run and from the page it
// produced. 96 lines at 8 per inch make 12 inches, and 175 columns at 20 per inch make 8.75.
TEST_P(PolvarisTest, GeometrySetBeforeOpeningAndKeptAfterTheRun) {
    const auto& doc = RunOne(Nota{.itens = 1}, 1);
    const textprint::TRDprint& rd = fixture_.Form().RDprint;
    EXPECT_EQ(rd.TamanhoQteLinhas, 96);
    EXPECT_EQ(rd.TamanhoQteColunas, 175);
    EXPECT_EQ(rd.TamanhoQteLPP, textprint::TTamanhoQteLPP::Oito);
    EXPECT_EQ(rd.FonteTamanhoPadrao, textprint::TFonteTamanhoPadrao::S20cpp);
    const textprint::Page& page = doc.pages.at(0);
    EXPECT_EQ(page.lines, 96);
    EXPECT_EQ(page.columns, 175);
    EXPECT_EQ(page.lpi, 8);
    EXPECT_EQ(page.cpi, 20);
}

TEST_P(PolvarisTest, FirstSheetHeader) {
    fixture_.Exec("INSERT INTO QORDA_FIS.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, "
                  "DESCRICAO_NATUREZA_OPERACAO, DESTACA_ICMS, OBSERVACAO) VALUES (' 6101 ', "
                  "'VENDA DE PRODUCAO DO ESTABELECIMENTO FORA DO ESTADO', 1, 'VENDA')");
    fixture_.AddNota(Nota{.numero = 4321, .itens = 1});
    // The code is stored with blanks around it, in both tables alike, to show that it still finds
    // its description and prints as "6.101".
    fixture_.Exec("UPDATE QORDA_VEN.NOTA_SAIDA SET CODIGO_NATUREZA_OPERACAO = ' 6101 '");
    fixture_.Select({1});
    const auto& page = Run().pages.at(0);
    // Shows cuts and padding as well as places: the description of the operation ends after 40
    // characters, in the middle of "FORA", and number 4321 is filled with zeros to six digits.
    ExpectEntries(page, {
                            {4, 5, "MORVELO INDUSTRIA DE ALIMENTOS LTDA", Expandido},
                            {5, 5, "RODOVIA SC 390 KM 12"},
                            {5, 148, "004321", Expandido},
                            {6, 5, "ORLEANS - SC"},
                            {7, 5, "11222333000181"},
                            {8, 5, "254.123.456"},
                            {11, 2, "VENDA DE PRODUCAO DO ESTABELECIMENTO FOR"},
                            {11, 62, "6.101"},
                            {15, 2, "CLIENTE 1"},
                            {15, 110, "12.345.678/0001-95"},
                            {15, 151, "01/01/2026"},
                            {17, 2, "RUA DO COMERCIO 45"},
                            {17, 90, "CENTRO"},
                            {17, 130, "88000-000"},
                            {17, 151, "02/01/2026"},
                            {20, 2, "FLORIANOPOLIS"},
                            {20, 75, "(48) 3222-1000"},
                            {20, 103, "SC"},
                            {20, 115, "ISENTO"},
                        });
    // The shape of the time is checked and not its value, so the test does not depend on the hour
    // it runs at. regex_match needs the whole text to fit, with nothing before or after.
    EXPECT_TRUE(std::regex_match(TextAt(page, 20, 152), std::regex(R"(\d\d:\d\d:\d\d)")))
        << TextAt(page, 20, 152);
    EXPECT_EQ(At(page, 4, 110), nullptr); // "XX" marks continuation sheets only
}

TEST_P(PolvarisTest, TwentyItemsFitOneSheetWithoutSheetNumbers) {
    const auto& page = RunOne(Nota{.itens = 20}, 1).pages.at(0);
    EXPECT_EQ(LinhasDeProduto(page), Intervalo(32, 51));
    EXPECT_EQ(TextAt(page, 32, 1), Codigo(101));
    EXPECT_EQ(TextAt(page, 51, 1), Codigo(120));
    // Neither a carried total below the rows nor a sheet number at the foot: both belong to
    // invoices of more than one sheet.
    EXPECT_EQ(At(page, 52, 8), nullptr);
    EXPECT_EQ(At(page, 89, 153), nullptr);
    // The totals follow from twenty items of 100,00 each, which make 2.000,00. The blanks in front
    // are part of each expected text, because amounts are padded to the width of their box.
    ExpectEntries(page, {
                            {60, 3, "    300,00"},
                            {60, 40, "     36,00"},
                            {60, 145, "  2.000,00"},
                            {63, 40, "      2,00"},
                            {63, 110, "      7,25"},
                            {63, 145, "  2.000,00"},
                            {67, 2, "TRANSPORTES SERRA LTDA"},
                            {67, 89, "1"},
                            {67, 105, "MLV1A23", Cpp12},
                            {69, 2, "RUA DAS CARGAS 10"},
                            {69, 75, "LAGES"},
                            {69, 124, "SC"},
                            {72, 6, "12"},
                            {72, 30, "CAIXAS"},
                            {72, 150, "    300,25"},
                            {77, 2, "0201-02013000"},
                        });
    EXPECT_EQ(At(page, 78, 2), nullptr);
}

TEST_P(PolvarisTest, FortyFiveItemsSpreadOverThreeSheetsWithCarriedTotals) {
    // Expected with six digits, as "000077", at the foot of the first sheet and in the header of
    // the second.
    fixture_.Form().NumeroContinuacao = 77;
    fixture_.AddNota(Nota{.itens = 45});
    fixture_.Exec("UPDATE QORDA_FIN.CLIENTE SET NOME_FANTASIA = 'MERCADO UM'");
    fixture_.Select({1});
    const auto& doc = Run();
    // Has to be an ASSERT: the references taken next would point past the end of the pages if
    // there were fewer than three.
    ASSERT_EQ(doc.pages.size(), 3u);
    const auto& primeira = doc.pages[0];
    const auto& segunda = doc.pages[1];
    const auto& terceira = doc.pages[2];

    // First sheet: rows 32 to 51, the total carried at 52, the starred bottom.
    EXPECT_EQ(LinhasDeProduto(primeira), Intervalo(32, 51));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(TextAt(primeira, 32 + i, 1), Codigo(101 + i)) << "line " << 32 + i;
    // Twenty items of 100,00 make the 2.000,00 carried. The footer boxes hold asterisks because
    // the real figures wait for the last sheet, while the sheet number and the customer's trade
    // name already print here.
    ExpectEntries(primeira, {
                                {52, 8, kTransportar, Cpp12},
                                {52, 66, " 2.000,00", Cpp12},
                                {60, 3, kDezEstrelas},
                                {60, 145, kDezEstrelas},
                                {63, 115, kDezEstrelas},
                                {67, 3, "********************"},
                                {67, 89, "**"},
                                {69, 75, "********************"},
                                {72, 3, "**"},
                                {72, 150, kDezEstrelas},
                                {89, 153, "01 / 03"},
                                {90, 117, "MERCADO UM"},
                                {90, 128, "MLV1A23"},
                                {90, 151, "000077"},
                            });
    EXPECT_EQ(At(primeira, 77, 2), nullptr);

    // Second sheet: continuation header, the total brought at 32, rows 33 to 52, carried at 53.
    EXPECT_EQ(LinhasDeProduto(segunda), Intervalo(33, 52));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(TextAt(segunda, 33 + i, 1), Codigo(121 + i)) << "line " << 33 + i;
    ExpectEntries(segunda, {
                               {4, 110, "XX"},
                               {4, 155, "000077"},
                               {15, 110, "12.345.678/0001-95"},
                               {20, 115, "ISENTO"},
                               {32, 8, kTransporte, Cpp12},
                               {32, 65, "  2.000,00", Cpp12},
                               {53, 8, kTransportar, Cpp12},
                               {53, 66, " 4.000,00", Cpp12},
                               {60, 3, kDezEstrelas},
                               {89, 153, "02 / 03"},
                           });
    EXPECT_EQ(At(segunda, 4, 5), nullptr); // no company block on continuation sheets
    EXPECT_TRUE(std::regex_match(TextAt(segunda, 20, 152), std::regex(R"(\d\d:\d\d:\d\d)")));

    // Third sheet: the total brought, five rows, the footer and the list one line lower.
    EXPECT_EQ(LinhasDeProduto(terceira), Intervalo(33, 37));
    EXPECT_EQ(TextAt(terceira, 37, 1), Codigo(145));
    // Five more items raise 4.000,00 to the 4.500,00 in the total box, and the real footer figures
    // replace the asterisks.
    ExpectEntries(terceira, {
                                {4, 110, "XX"},
                                {32, 8, kTransporte, Cpp12},
                                {32, 65, "  4.000,00", Cpp12},
                                {60, 3, "    300,00"},
                                {63, 145, "  4.500,00"},
                                {89, 153, "03 / 03"},
                                {78, 2, "0201-02013000"},
                            });
    EXPECT_EQ(At(terceira, 38, 8), nullptr);
    EXPECT_EQ(At(terceira, 77, 2), nullptr);
    EXPECT_EQ(At(terceira, 90, 151), nullptr);
}

// Forty items fill two sheets to the last row, and the footer goes on a third page. The printed
// count follows the rows, 40 / 20 = 2, so the document has three pages while the last two both
// read "02 / 02".
TEST_P(PolvarisTest, ExactlyFortyItemsEndWithAFooterSheetOfTheirOwn) {
    const auto& doc = RunOne(Nota{.itens = 40}, 3);
    EXPECT_EQ(TextAt(doc.pages[0], 89, 153), "01 / 02");
    EXPECT_EQ(LinhasDeProduto(doc.pages[1]), Intervalo(33, 52));
    ExpectEntries(doc.pages[1], {{53, 8, kTransportar, Cpp12}, {89, 153, "02 / 02"}});
    const auto& ultima = doc.pages[2];
    EXPECT_TRUE(LinhasDeProduto(ultima).empty());
    // The footer sheet brings forward what the sheet before carried, though no row follows.
    ExpectEntries(ultima, {
                              {4, 110, "XX"},
                              {32, 8, kTransporte, Cpp12},
                              {32, 65, "  4.000,00", Cpp12},
                              {15, 2, "CLIENTE 1"},
                              {60, 3, "    300,00"},
                              {63, 145, "  4.000,00"},
                              {89, 153, "02 / 02"},
                              {78, 2, "0201-02013000"},
                          });
}

// The amount brought to the top of a continuation sheet is the one carried at the foot of the
// sheet before, also when it is zero; the rows of the next sheet start below it.
struct TransporteCase {
    const char* name;
    // Has to lie between 21 and 39: the test expects two pages, and forty items would add a third
    // page for the footer.
    int itens;
    double valorPrimeiraFolha; // TOTAL_ITEM of the rows of the first sheet
    double valorDepois;        // TOTAL_ITEM of the later rows
    const char* carregado;     // "A TRANSPORTAR" amount, right in 9
    const char* trazido;       // "DE TRANSPORTE" amount, right in 10
};

class PolvarisTransporteTest : public PolvarisCases<TransporteCase> {};

// Both amounts are right-aligned to end at column 74: the carried one is 9 wide from column 66,
// the brought one 10 wide from column 65. That is why the same sum has one more blank in trazido
// than in carregado.
TEST_P(PolvarisTransporteTest, BroughtForwardAtTheTopWithTheAmountCarried) {
    const TransporteCase& c = TheCase();
    fixture_.AddNota(Nota{.itens = c.itens, .valorItem = c.valorPrimeiraFolha});
    // AddNota gives all items the first sheet's value, and this replaces it from item 21 on, the
    // first row of the second sheet. In valuedThenZero the first twenty items at 5 make the 100,00
    // carried, and the later row adds nothing.
    fixture_.Exec("UPDATE QORDA_VEN.ITEM_SAIDA_PRODUTO SET TOTAL_ITEM = :P1 WHERE ITEM > 20",
                  {rtl::Variant(c.valorDepois)});
    fixture_.Select({1});
    const auto& doc = Run();
    ASSERT_EQ(doc.pages.size(), 2u);
    ExpectEntries(doc.pages[0], {{52, 8, kTransportar, Cpp12}, {52, 66, c.carregado, Cpp12}});
    const auto& segunda = doc.pages[1];
    ExpectEntries(segunda, {{32, 8, kTransporte, Cpp12}, {32, 65, c.trazido, Cpp12}});
    EXPECT_EQ(LinhasDeProduto(segunda), Intervalo(33, 32 + c.itens - 20));
    // Exactly one carried line on the sheet: none further down among the rows.
    const auto transportes =
        std::count_if(segunda.entries.begin(), segunda.entries.end(),
                      [](const textprint::Entry& e) { return e.text == kTransporte; });
    EXPECT_EQ(transportes, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PolvarisTransporteTest,
    ::testing::Combine(
        ::testing::Values(TransporteCase{"zeroThenValued", 25, 0, 40, "     0,00", "      0,00"},
                          TransporteCase{"allZero", 23, 0, 0, "     0,00", "      0,00"},
                          TransporteCase{"valuedThenZero", 21, 5, 0, "   100,00", "    100,00"}),
        kBothEngines),
    CaseName<TransporteCase>);

// Validity of the Suframa registration against the emission date (46023).
struct SuframaCase {
    // The rate is left out when there is a registration and its validity is not before the
    // emission date. The last day still counts, 46023 against 46023. A registration without a date
    // does not hold, and a date without a registration has no effect.
    const char* name;
    const char* suframa; // nullptr: none
    int validade;        // 0: none
    bool aliquota;       // the ICMS rate prints
};

class PolvarisSuframaTest : public PolvarisCases<SuframaCase> {};

TEST_P(PolvarisSuframaTest, IcmsRateLeftOutWhileTheRegistrationHolds) {
    const SuframaCase& c = TheCase();
    fixture_.AddNota(Nota{.itens = 1});
    // The two absent values, nullptr and 0, become null columns. Both branches are wrapped in
    // Variant because the conditional operator needs one common type.
    fixture_.Exec("UPDATE QORDA_FIN.CLIENTE SET SUFRAMA = :P1, DATA_VALIDADE_SUFRAMA = :P2",
                  {c.suframa ? rtl::Variant(std::string(c.suframa)) : rtl::Variant(),
                   c.validade ? rtl::Variant(rtl::TDateTime(c.validade)) : rtl::Variant()});
    fixture_.Select({1});
    const auto& page = Run().pages.at(0);
    if (c.aliquota)
        EXPECT_EQ(TextAt(page, 32, 160), "12");
    else
        EXPECT_EQ(At(page, 32, 160), nullptr);
    // The item's total prints in every case, so a registration that holds takes away the rate and
    // not the rest of the row.
    EXPECT_EQ(TextAt(page, 32, 145), "    100,00");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PolvarisSuframaTest,
    ::testing::Combine(::testing::Values(SuframaCase{"valid", "200012345", 46100, false},
                                         SuframaCase{"lastDay", "200012345", 46023, false},
                                         SuframaCase{"expired", "200012345", 46000, true},
                                         SuframaCase{"noDate", "200012345", 0, true},
                                         SuframaCase{"none", nullptr, 46100, true}),
                       kBothEngines),
    CaseName<SuframaCase>);

TEST_P(PolvarisTest, TwoInvoicesNumberTheirSheetsAndCarryTheirTotalsAfresh) {
    fixture_.AddNota(Nota{.sequencial = 1, .numero = 2001, .itens = 25, .valorItem = 10});
    fixture_.AddNota(Nota{.sequencial = 2, .numero = 2002, .itens = 21, .valorItem = 50});
    // Customer 1 alone gets a registration, valid beyond the emission date. The rate is then
    // missing on the first invoice and back on the second, which shows that the exemption of one
    // customer does not reach the next invoice.
    fixture_.Exec(
        "UPDATE QORDA_FIN.CLIENTE SET SUFRAMA = '200012345', "
        "DATA_VALIDADE_SUFRAMA = TO_DATE('19/03/2026', 'DD/MM/YYYY') WHERE CODIGO_CLIENTE = 1");
    fixture_.Select({1, 2});
    const auto& doc = Run();
    ASSERT_EQ(doc.pages.size(), 4u);
    // Twenty items at 10 make the 200,00 carried here. The second invoice carries 20 x 50 =
    // 1.000,00, and it would read 1.250,00 if the first invoice's 25 items were still in the sum.
    ExpectEntries(doc.pages[0], {{52, 66, "   200,00", Cpp12}, {89, 153, "01 / 02"}});
    EXPECT_EQ(At(doc.pages[0], 32, 160), nullptr); // Suframa customer
    ExpectEntries(doc.pages[1], {{32, 65, "    200,00", Cpp12}, {89, 153, "02 / 02"}});

    // The second invoice starts on a sheet of its own, from sheet 1, from a zero total.
    const auto& segunda = doc.pages[2];
    // Product codes run from 201 in the second invoice, so the first row also tells which invoice
    // the sheet belongs to. Its item 21, code 221, opens the rows of the last page.
    ExpectEntries(segunda, {
                               {5, 148, "002002", Expandido},
                               {32, 1, Codigo(201)},
                               {32, 160, "12"},
                               {52, 66, " 1.000,00", Cpp12},
                               {89, 153, "01 / 02"},
                           });
    // No total is brought forward here: although it is the third page of the document, it is the
    // first sheet of its invoice.
    EXPECT_EQ(At(segunda, 32, 8), nullptr);
    ExpectEntries(doc.pages[3], {{32, 65, "  1.000,00", Cpp12}, {33, 1, Codigo(221)}});
}

TEST_P(PolvarisTest, ForeignCustomerPrintsFixedTaxNumberExemptionAndGrossWeight) {
    // 21 items are the fewest that give both a first sheet and a continuation sheet, whose fixed
    // tax numbers differ in text. The gross weight is expected on the second page, because that is
    // where the real footer prints.
    const auto& doc = RunOne(Nota{.tipoPessoa = "E", .itens = 21}, 2);
    ExpectEntries(doc.pages[0], {{15, 110, "00.000.000/0000-0        0"}, {20, 115, "ISENTO"}});
    ExpectEntries(doc.pages[1], {
                                    {15, 110, "00.000.000/0000-00"},
                                    {20, 115, "ISENTO"},
                                    {72, 90, "    321,50"},
                                });
}

TEST_P(PolvarisTest, OtherCustomersPrintNoGrossWeight) {
    fixture_.AddNota(Nota{.itens = 1});
    // A registration of its own, so that the test can tell a value read from the customer from the
    // word "ISENTO".
    fixture_.Exec("UPDATE QORDA_FIN.CLIENTE SET INSCRICAO_ESTADUAL = '987.654.321'");
    fixture_.Select({1});
    const auto& page = Run().pages.at(0);
    EXPECT_EQ(TextAt(page, 20, 115), "987.654.321");
    EXPECT_EQ(At(page, 72, 90), nullptr);
}

// The carrier's tax number and state registration print unless they hold a placeholder.
struct TransportadoraCase {
    const char* name;
    const char* cgc;
    const char* inscricao;         // nullptr: null
    const char* cgcImpresso;       // nullptr: nothing printed
    const char* inscricaoImpressa; // nullptr: nothing printed
};

class PolvarisTransportadoraTest : public PolvarisCases<TransportadoraCase> {};

// A single dot as tax number and a "0" or null as registration print nothing. Two dots do print,
// so the tax number is compared with "." as a whole and not searched for dots. Each field is
// judged apart: one left out does not remove the other.
TEST_P(PolvarisTransportadoraTest, PlaceholdersAreLeftOut) {
    const TransportadoraCase& c = TheCase();
    fixture_.AddNota(Nota{.itens = 1});
    fixture_.Exec("UPDATE QORDA_VEN.TRANSPORTADORA SET CGC = :P1, INSCRICAO_ESTADUAL = :P2",
                  {std::string(c.cgc),
                   c.inscricao ? rtl::Variant(std::string(c.inscricao)) : rtl::Variant()});
    fixture_.Select({1});
    const auto& page = Run().pages.at(0);
    if (c.cgcImpresso)
        EXPECT_EQ(TextAt(page, 67, 135), c.cgcImpresso);
    else
        EXPECT_EQ(At(page, 67, 135), nullptr);
    if (c.inscricaoImpressa)
        EXPECT_EQ(TextAt(page, 69, 135), c.inscricaoImpressa);
    else
        EXPECT_EQ(At(page, 69, 135), nullptr);
    EXPECT_EQ(TextAt(page, 67, 2), "TRANSPORTES SERRA LTDA");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PolvarisTransportadoraTest,
    ::testing::Combine(
        ::testing::Values(TransportadoraCase{"filled", "99888777000166", "123456789",
                                             "99888777000166", "123456789"},
                          TransportadoraCase{"dot", ".", "123456789", nullptr, "123456789"},
                          TransportadoraCase{"zeroRegistration", "99888777000166", "0",
                                             "99888777000166", nullptr},
                          TransportadoraCase{"noRegistration", "..", nullptr, "..", nullptr}),
        kBothEngines),
    CaseName<TransportadoraCase>);

// The freight box shows the invoice's freight when the company prints it or the destination's
// rate has freight type 1; otherwise zero.
TEST_P(PolvarisTest, FreightBoxFollowsParametersAndFreightType) {
    // Three runs on one invoice, each changing one condition, so their order matters: the last run
    // shows the company's parameter bringing the freight back while both freight types are still
    // 2.
    fixture_.AddNota(Nota{.itens = 1, .frete = 45.5});
    fixture_.Select({1});
    EXPECT_EQ(TextAt(Run().pages.at(0), 63, 3), "     45,50"); // the rate has freight type 1

    // The type is changed on the rate and on the product, so that neither is left at 1 and zero is
    // expected.
    fixture_.Exec("UPDATE QORDA_VEN.TABELA_FRETE SET TIPO_FRETE = 2");
    fixture_.Exec("UPDATE QORDA_VEN.PRODUTO SET TIPO_FRETE = 2");
    EXPECT_EQ(TextAt(Run().pages.at(0), 63, 3), "      0,00");

    fixture_.SetParametros({.imprimeFreteNota = 1});
    EXPECT_EQ(TextAt(Run().pages.at(0), 63, 3), "     45,50");
}

// Item rows of every kind, from an item SQL of the test's own: the rows come from a table of
// the test, made in SQL both engines take as it is.
class PolvarisLinhasTest : public PolvarisTest {
protected:
    void SetUp() override {
        PolvarisTest::SetUp();
        // A skip in the base SetUp returns from that function alone. Without this check the
        // statements below would still run for a test already marked as skipped.
        if (IsSkipped())
            return;
        fixture_.ExecNative(
            "CREATE TABLE LINHAS_TESTE (SEQ INTEGER, ORDEM INTEGER, CODIGO_PRODUTO INTEGER, "
            "DESCRICAO TEXT, QUANTIDADE DOUBLE PRECISION, PESO_LIQUIDO DOUBLE PRECISION, "
            "VALOR_UNITARIO DOUBLE PRECISION, TOTAL_ITEM DOUBLE PRECISION, "
            "ALIQUOTA_ICMS DOUBLE PRECISION, CODIGO_SITUACAO_TRIBUTARIA TEXT, "
            "CODIGO_UNIDADE_MEDIDA TEXT, TIPO_FRETE INTEGER, CODIGO_CLASSIFICACAO TEXT, "
            "DESCONTO_SUFRAMA DOUBLE PRECISION, TIPO TEXT, OBSERVACAO_CORPO TEXT)");
        // There is no column list, so the values follow the order of CREATE TABLE. SEQ is 1
        // throughout, the invoice's sequence. The rows are, in order: a product, a Suframa text
        // with a discount, one without, a load line of type '3', a bare text, a text with an
        // amount, and a last product that shows where the rows end up.
        fixture_.ExecNative(
            "INSERT INTO LINHAS_TESTE VALUES "
            "(1, 1, 7, 'PRODUTO COM UM NOME LONGO DEMAIS', 3, 1234.5, 12.5, 37.5, 7, '000', "
            "'KGS1', 1, '02013000', 0, 'P', NULL),"
            "(1, 2, NULL, 'X', 0, 0, 0, 0, 0, NULL, NULL, 1, NULL, 15, 'S', "
            "'Desconto Referente ICMS Suframa'),"
            "(1, 3, NULL, 'X', 0, 0, 0, 0, 0, NULL, NULL, 1, NULL, 0, 'S', 'SEM DESCONTO'),"
            "(1, 4, NULL, 'CARGA DO PRIMEIRO PEDIDO DA ORDEM DE CARREGAMENTO', 0, 0, 0, 50, 0, "
            "NULL, NULL, 1, NULL, 0, '3', NULL),"
            "(1, 5, NULL, 'LINHA AVULSA', 0, 0, 0, 0, 0, NULL, NULL, 1, NULL, 0, 'P', NULL),"
            "(1, 6, NULL, 'LINHA COM VALOR', 0, 0, 0, 8, 0, NULL, NULL, 1, NULL, 0, 'P', NULL),"
            "(1, 7, 8, 'ULTIMO', 1, 1, 1, 1, 12, '000', 'KG', 1, '0201', 0, 'P', NULL)");
        fixture_.AddNota(Nota{.itens = 1});
        // Orders 10 and 11 of load 7, first and second in its loading order.
        for (const int ordem : {1, 2})
            fixture_.Exec("INSERT INTO QORDA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, "
                          "CODIGO_EMPRESA, CODIGO_CLIENTE, DATA_PEDIDO, SEQUENCIAL_ROMANEIO, "
                          "ORDEM_CARREGAMENTO) VALUES (:P1, :P2, 1, 1, :P3, 7, :P4)",
                          {9 + ordem, 9 + ordem, rtl::TDateTime(46023), ordem});
        fixture_.Select({1});
        // The form's own item query is replaced before Run opens it. The parameter keeps its name
        // and ties the rows to the invoice, and ORDER BY fixes the row order that the expected
        // line numbers rely on.
        db::TQuery& servico = fixture_.Form().Q_Item_Nota_Servico;
        servico.SQL().Clear();
        servico.SQL().Add("SELECT * FROM LINHAS_TESTE WHERE SEQ = :SEQUENCIAL_NOTA_SAIDA");
        servico.SQL().Add(" ORDER BY ORDEM");
    }

    // Ties the invoice to load 7 and to one of its orders: 10 loads first, 11 second. There is no
    // WHERE, as the test has a single invoice. Call it before Run.
    void Pedido(int sequencialPedido) {
        fixture_.Exec("UPDATE QORDA_VEN.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = :P1, "
                      "SEQUENCIAL_ROMANEIO = 7",
                      {sequencialPedido});
    }
};

TEST_P(PolvarisLinhasTest, EveryRowKindOnTheFirstLoadingOrder) {
    Pedido(10);
    const auto& page = Run().pages.at(0);
    ExpectEntries(page, {
                            {32, 1, "    7"},
                            {32, 11, "PRODUTO COM UM NOME LONGO D"},
                            {32, 69, "   1.234,500"},
                            {32, 87, "0201"},
                            {32, 93, "000"},
                            {32, 100, "KGS"},
                            {32, 103, "       3,000"},
                            {32, 122, "    12,50"},
                            {32, 145, "     37,50"},
                            {32, 160, " 7"},
                            {33, 2, "Desconto Referente ICMS Suframa", Cpp20},
                            {33, 65, "     15,00"},
                            {34, 2, "SEM DESCONTO", Cpp20},
                            {35, 11, "CARGA DO PRIMEIRO PEDIDO DA ORDEM DE CAR"},
                            {35, 65, "     50,00"},
                            {36, 2, "LINHA AVULSA"},
                            {37, 2, "LINHA COM VALOR"},
                            {37, 65, "      8,00"},
                            {38, 1, "    8"},
                        });
    EXPECT_EQ(At(page, 34, 65), nullptr); // no discount
    EXPECT_EQ(At(page, 36, 65), nullptr); // no amount
}

TEST_P(PolvarisLinhasTest, LoadLineOfALaterLoadingOrderKeepsItsLineEmpty) {
    Pedido(11);
    const auto& page = Run().pages.at(0);
    for (const textprint::Entry& e : page.entries)
        EXPECT_NE(e.line, 35) << "at column " << e.col << ": " << e.text;
    EXPECT_EQ(TextAt(page, 36, 2), "LINHA AVULSA");
    EXPECT_EQ(TextAt(page, 38, 1), "    8");
}

TEST_P(PolvarisTest, FiscalClassificationListStopsAtEightEntries) {
    // Ids 2 to 10 are added here. With the update below, ten items point to ten different
    // classifications, two more than the list has lines for.
    for (int i = 2; i <= 10; ++i)
        fixture_.Exec("INSERT INTO QORDA_FIS.CLASSIFICACAO_FISCAL VALUES (:P1, :P2, :P3, 'X')",
                      {i, "C" + std::to_string(i), "NCM" + std::to_string(i)});
    fixture_.AddNota(Nota{.itens = 10});
    fixture_.Exec("UPDATE QORDA_VEN.PRODUTO SET ID_CLASSIFICACAO_FISCAL = "
                  "SEQUENCIAL_PRODUTO - 100");
    fixture_.Select({1});
    const auto& page = Run().pages.at(0);
    int listadas = 0;
    for (const textprint::Entry& e : page.entries) {
        if (e.col != 2 || e.line < 77)
            continue;
        EXPECT_LE(e.line, 84) << e.text;
        ++listadas;
    }
    EXPECT_EQ(listadas, 8);
}

TEST_P(PolvarisTest, FailureOfTheClassificationQueryEndsTheDocumentAndReachesTheCaller) {
    fixture_.AddNota(Nota{.itens = 2});
    fixture_.Select({1});
    db::TQuery& servico = fixture_.Form().Q_Item_Nota_Servico;
    servico.SQL().Clear();
    // This item query does without the classification table, which is dropped next. Otherwise the
    // items themselves would fail to open and the error would come before any row was printed.
    servico.SQL().Add("SELECT ITEM.*, 101 CODIGO_PRODUTO, 'P' DESCRICAO, 1 TIPO_FRETE, "
                      "NULL CODIGO_CLASSIFICACAO, 0 DESCONTO_SUFRAMA, 'P' TIPO, "
                      "NULL OBSERVACAO_CORPO FROM QORDA_VEN.ITEM_SAIDA_PRODUTO ITEM "
                      "WHERE ITEM.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA");
    // On the embedded engine the schema and table name form one quoted identifier with a dot in
    // it. On the server they are a schema and a table, and CASCADE also drops what depends on the
    // table.
    fixture_.ExecNative(fixture_.OnServer() ? "DROP TABLE QORDA_FIS.CLASSIFICACAO_FISCAL CASCADE"
                                            : "DROP TABLE \"QORDA_FIS.CLASSIFICACAO_FISCAL\"");
    EXPECT_THROW(Run(), db::EDatabaseError);
    // Run threw and returned nothing, so the document is fetched from the form. It was closed with
    // what had been printed up to the failure: the rows and the footer boxes, which come before
    // the classification list.
    const textprint::Document& doc = fixture_.Form().RDprint.UltimoDocumento();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(TextAt(doc.pages[0], 32, 1), Codigo(101));
    EXPECT_EQ(TextAt(doc.pages[0], 60, 3), "    300,00");
}

// The pages come out as PDF too, one per sheet (the file stays in the test's temporary folder).
TEST_P(PolvarisTest, ThreeSheetInvoiceAsPdf) {
    const std::string pdf = ::testing::TempDir() + "mirror_polvaris.pdf";
    // Removes a file left by an earlier run, which would otherwise let the test pass even if no
    // PDF were written now.
    std::remove(pdf.c_str());
    fixture_.Form().RDprint.ArquivoPdf = pdf;
    fixture_.Form().NumeroContinuacao = 1234;
    fixture_.AddNota(Nota{.itens = 45});
    fixture_.Exec("UPDATE QORDA_FIN.CLIENTE SET NOME_FANTASIA = 'MERCADO UM'");
    fixture_.Select({1});
    ASSERT_EQ(Run().pages.size(), 3u);
    std::ifstream file(pdf, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as the
    // declaration of a function.
    const std::string content((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    ASSERT_GE(content.size(), 5u);
    EXPECT_EQ(content.substr(0, 5), "%PDF-");
}

// Rows divided by twenty and rounded up: 20 gives 1, 21 gives 2, and none gives 0. It needs no
// database, so it is a plain TEST and runs once.
TEST(PolvarisSheets, SheetCountPerTwentyRows) {
    using mirror::polvaris::NumeroDeFolhas;
    EXPECT_EQ(NumeroDeFolhas(0), 0);
    EXPECT_EQ(NumeroDeFolhas(1), 1);
    EXPECT_EQ(NumeroDeFolhas(20), 1);
    EXPECT_EQ(NumeroDeFolhas(21), 2);
    EXPECT_EQ(NumeroDeFolhas(45), 3);
}

INSTANTIATE_TEST_SUITE_P(BothEngines, PolvarisTest, kBothEngines, mirrortest::BackendName);
// Deriving from PolvarisTest does not bring its instantiation along: a suite of parameterised
// tests needs one of its own, or its tests would not run.
INSTANTIATE_TEST_SUITE_P(BothEngines, PolvarisLinhasTest, kBothEngines, mirrortest::BackendName);

} // namespace
