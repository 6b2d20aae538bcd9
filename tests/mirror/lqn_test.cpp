// The Lavrina, Quintavela and Nodim mirror-invoice runs on small fixtures: where each block lands
// on the two placements of their design, and the rules that decide what prints and where.

#include "fixture.h"

#include "mirror/U_ImprimirEspelhoLavrina.h"

#include "app/application.h"
#include "textprint/hooks.h"
#include "textprint/pagemodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using mirrortest::At;
using mirrortest::HasText;
using mirrortest::MirrorFixture;
using mirrortest::Nota;
using mirrortest::TextAt;
using textprint::Atributo::Cpp12;
using textprint::Atributo::Cpp17;
using textprint::Atributo::Expandido;

using FormRun = void (*)(TF_Espelho_Nota_Saida**);

// One text expected at an exact page position. Leaving attrs out is a claim too: the default 0
// means the entry must carry no attribute, not that its attributes are ignored.
struct Expected {
    int line;
    int col;
    // The pointer is borrowed. Passing c_str() of a temporary string works because the temporary
    // lives until the end of the full expression that calls ExpectEntries, so don't keep an
    // Expected built that way in a variable.
    const char* text;
    unsigned attrs = 0;
};

// Fails on a missing entry, a different text or different attributes. ASSERT_NE leaves only this
// helper, so after the first empty position the rest of the list goes unchecked while the calling
// test carries on. The function has to return void because the ASSERT macros do.
void ExpectEntries(const textprint::Page& page, const std::vector<Expected>& expected) {
    for (const Expected& e : expected) {
        const textprint::Entry* entry = At(page, e.line, e.col);
        ASSERT_NE(entry, nullptr) << "nothing at " << e.line << "," << e.col;
        EXPECT_EQ(entry->text, e.text) << "at " << e.line << "," << e.col;
        EXPECT_EQ(entry->attrs, e.attrs) << "at " << e.line << "," << e.col;
    }
}

// Counts entries whose whole text equals the argument, wherever they stand on the page. An entry
// that merely contains the text is not counted.
int CountText(const textprint::Page& page, const std::string& text) {
    return static_cast<int>(
        std::count_if(page.entries.begin(), page.entries.end(),
                      [&](const textprint::Entry& e) { return e.text == text; }));
}

// The fixture on one engine, passed by the suites below.
class LqnBase : public ::testing::Test {
protected:
    // GoogleTest constructs the test object before it calls SetUp, so the fixture already exists
    // when SetUp makes its PostgreSQL check.
    explicit LqnBase(db::Target backend)
        : backend_(backend), fixture_(mirrortest::Available(backend)) {}
    void SetUp() override {
        if (backend_ == db::Target::PostgreSQL) {
            QORDA_NEED_POSTGRES(uri);
        }
        app::Application().EnsureWindow();
    }

    // Runs a firm's form over the selection as the host does: the print dialog answers with a
    // discarded port, and the Nodim form gets the page length its plan needs.
    const textprint::Document& Print(FormRun run) {
        TF_Espelho_Nota_Saida& form = fixture_.Form();
        // Repeated for every Print and ahead of the form function, so Select has to come before
        // Print. Tests change rows between two runs on the same form and expect the second page to
        // show the change.
        form.AbrirConsultasDaSelecao(1);
        if (run == &ImprimirEspelhoNodim)
            form.RDprint.TamanhoQteLinhas = 84;
        // The handler must stay in scope until the run returns, since the form asks for the print
        // target during the run.
        const print::ScopedPrintDialog dialog(
            [](const print::PrintRequest&) -> std::optional<textprint::PrintTarget> {
                // A filled optional stands for an accepted dialog. The bytes go to /dev/null
                // because the tests read the pages back from UltimoDocumento, not from the port.
                return textprint::PrintTarget{{}, "/dev/null"};
            });
        // The form functions take the address of a form pointer, so a named local is needed to
        // point at.
        TF_Espelho_Nota_Saida* referencia = &form;
        run(&referencia);
        EXPECT_TRUE(form.RDprint.Erros().empty()) << "the plan left the page";
        // The document belongs to the form's RDprint. Don't count on a page taken from it after
        // the next Print; the tests below finish with one page before they run again.
        return form.RDprint.UltimoDocumento();
    }

    // Adds one invoice, applies the optional statement, selects the invoice and prints it. The
    // update runs after the insert because it changes rows that AddNota creates, and statements
    // without an invoice key are fine while the fixture holds a single invoice.
    const textprint::Page& PrintOne(FormRun run, const Nota& nota, const char* update = nullptr) {
        fixture_.AddNota(nota);
        if (update != nullptr)
            fixture_.Exec(update);
        fixture_.Select({nota.sequencial});
        const textprint::Document& doc = Print(run);
        // Throws instead of using ASSERT, which cannot be used in a function that returns a value.
        // Going on without a page would call front() on an empty list.
        if (doc.pages.size() != 1u)
            throw std::runtime_error("expected one page");
        return doc.pages.front();
    }

    // An order with its agent, load, instalments and, when asked, the load's driver.
    void AddOrder(bool withDriver) {
        // The agent has both a name and a trade name so that the order block can show which one
        // prints: the expected line is "Representante CINCO REPRESENTACOES", the trade name.
        fixture_.Exec("INSERT INTO QORDA_FIN.AGENTE (CODIGO_AGENTE, NOME, NOME_FANTASIA, "
                      "TIPO_PESSOA) VALUES (5, 'AGENTE CINCO', 'CINCO REPRESENTACOES', 'F')");
        fixture_.Exec(
            "INSERT INTO QORDA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, "
            "CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_AGENTE, DATA_PEDIDO, PEDIDO_CLIENTE, "
            "SEQUENCIAL_ROMANEIO) VALUES (9, 4455, 1, 1, 5, TO_DATE('09/12/2025', 'DD/MM/YYYY'), "
            "'PC-1', 77)");
        fixture_.Exec("INSERT INTO QORDA_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, CODIGO_EMPRESA, NOME, "
                      "CPF) VALUES (3, 1, 'JOAO DA SILVA MOTORISTA', '12345678901')");
        // The driver is spliced in as SQL text, so the same statement can store either driver 3 or
        // a real NULL.
        fixture_.Exec(std::string("INSERT INTO QORDA_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, "
                                  "CODIGO_EMPRESA, DATA_ROMANEIO, CODIGO_MOTORISTA) VALUES "
                                  "(77, 1, TO_DATE('09/12/2025', 'DD/MM/YYYY'), ") +
                      (withDriver ? "3" : "NULL") + ")");
        fixture_.AddNota(Nota{.origem = "A", .itens = 1});
        // There is no WHERE clause: the fixture holds only the invoice added just above, and the
        // statement must follow that insert to have a row to link to order 9, load 77 and agent 5.
        fixture_.Exec("UPDATE QORDA_VEN.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = 9, "
                      "SEQUENCIAL_ROMANEIO = 77, CODIGO_AGENTE = 5");
        fixture_.Exec("INSERT INTO QORDA_FIN.PARCELA_NOTA_SAIDA VALUES (1, 1, "
                      "TO_DATE('31/01/2026', 'DD/MM/YYYY'), 150)");
        // The invoice is left selected, so callers go straight to Print.
        fixture_.Select({1});
    }

    db::Target backend_;
    MirrorFixture fixture_;
};

// Cases on both engines.
class LqnTest : public ::testing::WithParamInterface<db::Target>, public LqnBase {
protected:
    // GetParam is static and GoogleTest sets the parameter before it constructs the test, so it
    // can already be read here.
    LqnTest() : LqnBase(GetParam()) {}
};

const auto kBothEngines = ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL);

// Where a placement puts each block; Lavrina and Quintavela share theirs.
struct Placement {
    const char* name;
    FormRun run;
    std::vector<Expected> header; // invoice 1234
    // Entry 1 must stay the product description, because the test for the second item leaves that
    // column out by its index.
    std::vector<Expected> item;   // first item row (1234,50, 4 units, 10,5 kg)
    Expected secondItemCode;      // the second item, whose quantity is 0
    // The one column that stays empty when an item's quantity is 0.
    int quantityCol;
    // Entry 5 must stay the freight amount: FreightAmountRule finds its line and column by that
    // index.
    std::vector<Expected> footer;
    int h; // the summary heading line
    std::vector<Expected> order;
    // The driver prints at column 10 of this line, directly below the last line of the order
    // block.
    int driverLine;
};

// Builds names such as Lavrina_SQLite. GoogleTest requires them to be unique and made of letters,
// digits and underscores, which is why the two parts are joined by an underscore.
std::string PrintName(const ::testing::TestParamInfo<std::tuple<Placement, db::Target>>& info) {
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == db::Target::PostgreSQL ? "_PostgreSQL" : "_SQLite");
}

// The invoice number 1234 is padded to six digits. The operation's description stops in the middle
// of a word at 40 characters, so starting at column 5 it ends at 44, clear of the code at column
// 48.
const std::vector<Expected> kHeaderLQ = {
    {4, 5, "MORVELO INDUSTRIA DE ALIMENTOS LTDA", Expandido},
    {5, 5, "RODOVIA SC 390 KM 12"},
    {5, 148, "001234", Expandido},
    {6, 5, "ORLEANS - SC"},
    {7, 5, "11222333000181"},
    {8, 5, "254.123.456"},
    {11, 5, "VENDA DE PRODUCAO DO ESTABELECIMENTO DEN", Cpp17},
    {11, 48, "5.101"},
    {13, 5, "CLIENTE 1"},
    {13, 115, "12.345.678/0001-95"},
    {13, 150, "01/01/2026"},
    {15, 5, "RUA DO COMERCIO 45"},
    {15, 85, "CENTRO"},
    {15, 128, "88000-000"},
    {15, 150, "02/01/2026"},
    {17, 5, "FLORIANOPOLIS"},
    {17, 70, "(48) 3222-1000"},
    {17, 98, "SC"},
    {17, 120, "ISENTO"},
};

// Texts are compared with their padding, so the leading blanks are part of the expectation:
// product codes and quantities fill seven characters and the two money columns ten.
const std::vector<Expected> kItemLQ = {
    {21, 5, "    101"},      {21, 15, "PRODUTO 101"}, {21, 60, "    004"}, {21, 70, "0201"},
    {21, 76, "000"},         {21, 84, "KG"},          {21, 97, "  10,50"}, {21, 113, "  1.234,50"},
    {21, 135, "  1.234,50"}, {21, 149, "12,0"},
};

// The amounts belong to the invoice of FooterPositions: two items of 617,25 give 1.234,50, and
// 148,14 is 12 % of that.
const std::vector<Expected> kFooterLQ = {
    {43, 26, "1.234,50"},
    {43, 60, "148,14"},
    {43, 85, "0,00"},
    {43, 120, "4,50"},
    {43, 148, "1.234,50"},
    {45, 26, "0,00"},
    {45, 60, "0,00"},
    {45, 85, "2,00"},
    {45, 120, "7,25"},
    {45, 148, "1.234,50"},
    {48, 9, "TRANSPORTES SERRA LTDA"},
    {48, 94, "1"},
    {48, 103, "MLV1A23", Cpp12},
    {48, 138, "99888777000166"},
    {50, 9, "RUA DAS CARGAS 10"},
    {50, 79, "LAGES"},
    {50, 124, "SC"},
    {50, 138, "123456789"},
    {52, 20, "12"},
    {52, 34, "CAIXAS"},
    {52, 130, "321,50"},
    {52, 148, "300,25"},
};

const std::vector<Expected> kOrderLQ = {
    {59, 10, "Pedido 4455 PC-1"},
    {60, 10, "Romaneio 77"},
    {60, 30, "Vencimento 31/01/2026"},
    {61, 10, "Representante CINCO REPRESENTACOES"},
};

const std::vector<Expected> kHeaderN = {
    {1, 127, "001234", Expandido},
    {11, 12, "VENDA DE PRODUCAO DO ESTABELECIMENTO DEN", Cpp17},
    {11, 58, "5.101"},
    {15, 12, "CLIENTE 1"},
    {15, 110, "12.345.678/0001-95"},
    {15, 149, "01/01/2026"},
    {18, 12, "RUA DO COMERCIO 45"},
    {18, 86, "CENTRO"},
    {18, 120, "88000-000"},
    {18, 149, "02/01/2026"},
    {20, 12, "FLORIANOPOLIS"},
    {20, 66, "(48) 3222-1000"},
    {20, 97, "SC"},
    {20, 104, "ISENTO"},
};

const std::vector<Expected> kItemN = {
    {31, 11, "    101"},     {31, 20, "PRODUTO 101"}, {31, 79, "    004"},  {31, 86, "0201"},
    {31, 91, "000"},         {31, 99, "KG"},          {31, 109, "  10,50"}, {31, 124, "  1.234,50"},
    {31, 145, "  1.234,50"}, {31, 157, "12,0"},
};

// Holds the same texts in the same order as kFooterLQ at other positions. Keep the order, since
// the freight amount is taken from entry 5 of both lists.
const std::vector<Expected> kFooterN = {
    {58, 23, "1.234,50"},
    {58, 52, "148,14"},
    {58, 83, "0,00"},
    {58, 111, "4,50"},
    {58, 141, "1.234,50"},
    {61, 23, "0,00"},
    {61, 52, "0,00"},
    {61, 83, "2,00"},
    {61, 111, "7,25"},
    {61, 141, "1.234,50"},
    {65, 12, "TRANSPORTES SERRA LTDA"},
    {65, 101, "1"},
    {65, 106, "MLV1A23", Cpp12},
    {65, 133, "99888777000166"},
    {67, 12, "RUA DAS CARGAS 10"},
    {67, 87, "LAGES"},
    {67, 127, "SC"},
    {67, 133, "123456789"},
    {70, 15, "12"},
    {70, 25, "CAIXAS"},
    {70, 120, "321,50"},
    {70, 141, "300,25"},
};

const std::vector<Expected> kOrderN = {
    {80, 10, "Pedido 4455 PC-1"},
    {81, 10, "Romaneio 77"},
    {82, 30, "Vencimento 31/01/2026"},
    {83, 10, "Representante CINCO REPRESENTACOES"},
};

// The values follow the field order of Placement. The array copies the vectors above when it is
// initialised, so it must stay below them in the file.
const Placement kPlacements[] = {
    {"Lavrina",
     &ImprimirEspelhoLavrina,
     kHeaderLQ,
     kItemLQ,
     {22, 5, "    102"},
     60,
     kFooterLQ,
     54,
     kOrderLQ,
     62},
    {"Quintavela",
     &ImprimirEspelhoQuintavela,
     kHeaderLQ,
     kItemLQ,
     {22, 5, "    102"},
     60,
     kFooterLQ,
     54,
     kOrderLQ,
     62},
    {"Nodim",
     &ImprimirEspelhoNodim,
     kHeaderN,
     kItemN,
     {32, 11, "    102"},
     79,
     kFooterN,
     75,
     kOrderN,
     84},
};

class LqnPlacementTest : public ::testing::WithParamInterface<std::tuple<Placement, db::Target>>,
                         public LqnBase {
protected:
    LqnPlacementTest() : LqnBase(std::get<1>(GetParam())) {}
    const Placement& ThePlacement() const { return std::get<0>(GetParam()); }
};

TEST_P(LqnPlacementTest, HeaderPositions) {
    const Placement& p = ThePlacement();
    ExpectEntries(PrintOne(p.run, Nota{.numero = 1234}), p.header);
}

TEST_P(LqnPlacementTest, ItemPositionsAndQuantityZeroLeavesOnlyTheQuantityOut) {
    const Placement& p = ThePlacement();
    // Both items start out equal apart from their product; the update then sets only the second
    // one's quantity to 0, so a difference in another column can't come from the data.
    const auto& page =
        PrintOne(p.run, Nota{.itens = 2, .valorItem = 1234.5},
                 "UPDATE QORDA_VEN.ITEM_SAIDA_PRODUTO SET QUANTIDADE = 0 WHERE ITEM = 2");
    ExpectEntries(page, p.item);
    const int second = p.secondItemCode.line;
    ExpectEntries(page, {p.secondItemCode});
    EXPECT_EQ(At(page, second, p.quantityCol), nullptr);
    // Every other column of the second item prints as on the first.
    for (const Expected& e : p.item) {
        // Code and description are left out because they name another product, 102 instead of 101,
        // and the quantity because it must be missing.
        if (e.col != p.quantityCol && e.col != p.secondItemCode.col && e.col != p.item[1].col) {
            EXPECT_EQ(TextAt(page, second, e.col), e.text) << "column " << e.col;
        }
    }
}

TEST_P(LqnPlacementTest, FooterPositions) {
    const Placement& p = ThePlacement();
    ExpectEntries(
        PrintOne(p.run,
                 Nota{.itens = 2, .valorItem = 617.25, .baseIcms = 1234.5, .impostoIcms = 148.14}),
        p.footer);
}

// The same load is printed first with a driver and then without one. The order lines must not move
// in the second run, and only the driver line may go.
TEST_P(LqnPlacementTest, OrderBlockAndDriverLineOnlyWhenTheLoadHasADriver) {
    const Placement& p = ThePlacement();
    AddOrder(true);
    {
        // The page lives in its own block so that it can't be used after the second run. at(0)
        // throws if the document has no page.
        const auto& page = Print(p.run).pages.at(0);
        ExpectEntries(page, p.order);
        ExpectEntries(page, {{p.driverLine, 10, "Motorista: JOAO DA SILVA MOTORISTA"}});
    }
    fixture_.Exec("UPDATE QORDA_VEN.ROMANEIO SET CODIGO_MOTORISTA = NULL");
    const auto& page = Print(p.run).pages.at(0);
    ExpectEntries(page, p.order);
    EXPECT_EQ(At(page, p.driverLine, 10), nullptr);
}

TEST_P(LqnPlacementTest, NoOrderBlockForDirectSales) {
    const Placement& p = ThePlacement();
    const auto& page = PrintOne(p.run, Nota{.origem = "S"});
    for (const Expected& e : p.order)
        EXPECT_EQ(At(page, e.line, e.col), nullptr) << e.line << "," << e.col;
    EXPECT_EQ(CountText(page, "Pauta Fiscal:"), 0);
}

// Fifteen order items at 10,00 with list prices of 20,00, but the first one's at 5,00: fourteen
// are above their list price, twelve of them are listed in three groups of four.
TEST_P(LqnPlacementTest, FiscalPriceListAndIcmsSummary) {
    const Placement& p = ThePlacement();
    // Chooses price table 3, so the rows inserted below with table 3 are the ones to compare with.
    fixture_.Exec("UPDATE QORDA.CONFIG_QORDA SET TABELA_PAUTA = 3");
    fixture_.AddNota(Nota{.origem = "A", .itens = 15, .valorItem = 10});
    for (int produto = 101; produto <= 115; ++produto)
        fixture_.Exec("INSERT INTO QORDA_VEN.ITEM_PRECO VALUES (:P1, 3, :P1, :P2)",
                      {produto, produto == 101 ? 5.0 : 20.0});
    // With the table ignored, product 101 would be found at 50,00, above its 10,00, and would take
    // the first place in the list, which the loop below expects for 102.
    fixture_.Exec("INSERT INTO QORDA_VEN.ITEM_PRECO VALUES (999, 4, 101, 50)"); // another table
    fixture_.Select({1});
    const auto& page = Print(p.run).pages.at(0);

    EXPECT_EQ(CountText(page, "Pauta Fiscal:"), 1);
    EXPECT_TRUE(HasText(page, p.h - 1, 10, "Pauta Fiscal:"));
    EXPECT_EQ(CountText(page, "Produto   Valor Pauta"), 3);
    for (int k = 0; k < 12; ++k) {
        const int line = p.h + 1 + k % 4;
        const int offset = 24 * (k / 4);
        SCOPED_TRACE("listed product " + std::to_string(k + 1));
        if (k % 4 == 0) {
            EXPECT_TRUE(HasText(page, p.h, 10 + offset, "Produto   Valor Pauta"));
        }
        EXPECT_EQ(TextAt(page, line, 10 + offset), "    " + std::to_string(102 + k));
        EXPECT_EQ(TextAt(page, line, 19 + offset), "       20,00");
    }
    // Products 102 to 115 are above their price but only 102 to 113 are listed; a group for 114
    // and 115 would start at column 10 + 72 = 82.
    for (int line = p.h; line <= p.h + 4; ++line)
        EXPECT_EQ(At(page, line, 10 + 72), nullptr) << "a fourth group at line " << line;

    EXPECT_TRUE(HasText(page, p.h, 85,
                        "Nat. Op. Base Calculo ICMS                     Valor do ICMS  Aliquota"));
    // Fifteen items of 10,00 make a base of 150,00, and 12 % of it is the 18,00 of tax.
    ExpectEntries(page, {
                            {p.h + 1, 86, "  5.101"},
                            {p.h + 1, 95, "      150,00"},
                            {p.h + 1, 108, "VENDA INTERNA         "},
                            {p.h + 1, 133, "       18,00"},
                            {p.h + 1, 150, "12,00"},
                        });

    // A company with a base percentage prints no summary; the price list stays.
    fixture_.SetParametros({.percentualBase = 20});
    const auto& again = Print(p.run).pages.at(0);
    EXPECT_EQ(At(again, p.h, 85), nullptr);
    EXPECT_EQ(At(again, p.h + 1, 86), nullptr);
    EXPECT_TRUE(HasText(again, p.h - 1, 10, "Pauta Fiscal:"));
}

TEST_P(LqnPlacementTest, FreightAmountRule) {
    const Placement& p = ThePlacement();
    fixture_.AddNota(Nota{.frete = 50});
    fixture_.Select({1});
    // Entry 5 of the footer is the freight amount in each placement.
    const int line = p.footer[5].line;
    const int col = p.footer[5].col;
    struct Case {
        int imprimeFreteNota;
        int tipoFreteProduto; // 1 has a freight rate, 2 none
        const char* printed;
    };
    // The freight prints when the company flag is set or the product's freight type has a rate;
    // with neither, the amount is 0,00 although the invoice carries 50.
    const Case cases[] = {{0, 1, "50,00"}, {0, 2, "0,00"}, {1, 2, "50,00"}, {1, 1, "50,00"}};
    for (const Case& c : cases) {
        fixture_.SetParametros({.imprimeFreteNota = c.imprimeFreteNota});
        // Flag and freight type are both written again for each case, so no case depends on the
        // one before it.
        fixture_.Exec("UPDATE QORDA_VEN.PRODUTO SET TIPO_FRETE = :P1", {c.tipoFreteProduto});
        EXPECT_EQ(TextAt(Print(p.run).pages.at(0), line, col), c.printed)
            << c.imprimeFreteNota << " " << c.tipoFreteProduto;
    }
}

// Three placements on two engines give six instances of each test in the suite.
INSTANTIATE_TEST_SUITE_P(Forms, LqnPlacementTest,
                         ::testing::Combine(::testing::ValuesIn(kPlacements), kBothEngines),
                         PrintName);

TEST_P(LqnTest, NodimPrintsNoCompanyBlock) {
    const auto& page = PrintOne(&ImprimirEspelhoNodim, Nota{.numero = 1234});
    ExpectEntries(page, {{1, 127, "001234", Expandido}});
    for (const char* text : {"MORVELO INDUSTRIA DE ALIMENTOS LTDA", "RODOVIA SC 390 KM 12",
                             "ORLEANS - SC", "11222333000181", "254.123.456"})
        EXPECT_EQ(CountText(page, text), 0) << text;
    for (const textprint::Entry& e : page.entries)
        EXPECT_TRUE(e.line == 1 || e.line >= 11) << "at line " << e.line << ": " << e.text;
}

TEST_P(LqnTest, BodyObservationWithLineBreaksPrintsOnTwoLinesAndTheNextTextBelow) {
    const auto& page = PrintOne(&ImprimirEspelhoQuintavela,
                                Nota{.itens = 3,
                                     .observacoesCorpo = "PRIMEIRA LINHA\r\nSEGUNDA LINHA ÁGUA",
                                     .observacoes = {"OBSERVACAO FISCAL"}});
    // Items at 21 to 23, one line down after the discounts, then the observations.
    ExpectEntries(page, {
                            {25, 9, "PRIMEIRA LINHA"},
                            {26, 9, "SEGUNDA LINHA AGUA"},
                            {27, 9, "OBSERVACAO FISCAL"},
                        });
    // The body text is split at its line breaks. A CR or LF left inside an entry would move the
    // printer by itself and shift whatever follows.
    for (const textprint::Entry& e : page.entries)
        EXPECT_EQ(e.text.find_first_of("\r\n"), std::string::npos) << e.line << "," << e.col;
}

TEST_P(LqnTest, LongBodyAndTaxObservationsPrintInSlicesOf140) {
    const std::string body = std::string(140, 'A') + std::string(10, 'B');
    // The line break becomes a single blank, so the flattened text has 146 characters: the first
    // 140 fill one line and the blank with the five Ds goes to the next.
    const std::string tax = std::string(140, 'C') + "\r\n" + std::string(5, 'D');
    const auto& page = PrintOne(&ImprimirEspelhoNodim,
                                Nota{.itens = 1, .observacoesCorpo = body, .observacoes = {tax}});
    // One item at 31, discounts leave line 33 for the first observation.
    ExpectEntries(page, {
                            {33, 9, std::string(140, 'A').c_str()},
                            {34, 9, "BBBBBBBBBB"},
                            {35, 9, std::string(140, 'C').c_str()},
                        });
    // The flattened tax text joins its lines with a blank.
    EXPECT_EQ(TextAt(page, 36, 9), " DDDDD");
}

TEST_P(LqnTest, DiscountLinesPromotionalThenGranted) {
    const auto& page =
        PrintOne(&ImprimirEspelhoQuintavela,
                 Nota{.itens = 3, .descontoPromocional = 10, .observacoes = {"OBSERVACAO FISCAL"}},
                 "UPDATE QORDA_VEN.NOTA_SAIDA SET DESCONTO_CONCEDIDO = 5");
    // Both percentages apply to the full 300,00 of products: 10 % is 30,00 and 5 % is 15,00, not 5
    // % of what the first discount leaves. The two discount lines push the observation from 25 to
    // 27.
    ExpectEntries(page, {
                            {25, 9, "DESCONTO (10,00%) :"},
                            {25, 135, "     30,00"},
                            {26, 9, "DESCONTO (5,00%) :"},
                            {26, 135, "     15,00"},
                            {27, 9, "OBSERVACAO FISCAL"},
                        });
}

TEST_P(LqnTest, LavrinaCifLineFollowsTheUsedLines) {
    struct Case {
        std::optional<std::string> body;
        double frete;
        int line; // 0: no CIF line
    };
    const Case cases[] = {
        {std::nullopt, 50, 25}, // two items used two lines
        {"A\r\nB", 50, 27},     // and the two observation lines two more
        {std::nullopt, 0, 0},
    };
    const std::string cif =
        "VENDA SOB. CLAUSULA CIF. FRETE INCLUSO NO VALOR DA MERCADORIA......FRETE R$ 50,00";
    int sequencial = 0;
    for (const Case& c : cases) {
        // Invoices pile up in the fixture, so each case gets its own number and selects only that
        // one.
        ++sequencial;
        fixture_.AddNota(Nota{.sequencial = sequencial,
                              .numero = 1000 + sequencial,
                              .itens = 2,
                              .frete = c.frete,
                              .observacoesCorpo = c.body});
        fixture_.Select({sequencial});
        const auto& page = Print(&ImprimirEspelhoLavrina).pages.at(0);
        if (c.line == 0) {
            // Looks for the opening words rather than the whole sentence, because a line printed
            // for freight 0 would end in another amount.
            EXPECT_EQ(std::count_if(page.entries.begin(), page.entries.end(),
                                    [](const textprint::Entry& e) {
                                        return e.text.starts_with("VENDA SOB.");
                                    }),
                      0);
        } else {
            EXPECT_TRUE(HasText(page, c.line, 9, cif)) << "case " << sequencial;
        }
    }
    // Quintavela prints no CIF line.
    fixture_.Select({1});
    // Invoice 1 carries freight 50 and printed the sentence on the Lavrina form, so its absence
    // here comes from the form and not from the data.
    EXPECT_EQ(CountText(Print(&ImprimirEspelhoQuintavela).pages.at(0), cif), 0);
}

TEST_P(LqnTest, LavrinaSuframaRowAndBillingUnitQuantity) {
    fixture_.AddNota(Nota{.origem = "A", .itens = 2, .suframa = 15});
    // Only item 1 gets the billing unit CX, so item 2 shows on the same page that the weight stays
    // in the column otherwise.
    fixture_.Exec("UPDATE QORDA_VEN.ITEM_SAIDA_PRODUTO SET CODIGO_UNIDADE_MEDIDA_FATURAM = 'CX' "
                  "WHERE ITEM = 1");
    fixture_.Select({1});
    {
        const auto& page = Print(&ImprimirEspelhoLavrina).pages.at(0);
        ExpectEntries(page, {
                                {21, 97, "    004"}, // the quantity in the weight column
                                {22, 97, "  10,50"},
                                {23, 9, "Desconto Referente ICMS Suframa"},
                                {23, 140, "     15,00"},
                            });
        EXPECT_EQ(At(page, 23, 5), nullptr); // no item columns on the Suframa row
    }
    // The same invoice on the other form: item 1 keeps its weight despite the CX unit, and the
    // Suframa amount is not printed.
    const auto& page = Print(&ImprimirEspelhoQuintavela).pages.at(0);
    EXPECT_EQ(TextAt(page, 21, 97), "  10,50");
    EXPECT_EQ(At(page, 23, 140), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothEngines, LqnTest, kBothEngines, mirrortest::BackendName);

} // namespace
