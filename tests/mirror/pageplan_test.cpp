// Page plans: a block bound to an open query prints what the same block prints when it reads
// the columns by name on every row.

#include "fixture.h"

#include "mirror/pageplan.h"

#include "db/dberror.h"
#include "db/query.h"
#include "textprint/trdprint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace mirror;

struct Placed {
    int line;
    int col;
    std::string text;
    unsigned attrs;
    bool operator==(const Placed&) const = default;
};

std::vector<Placed> Entries(const textprint::TRDprint& rd) {
    std::vector<Placed> placed;
    for (const textprint::Page& page : rd.UltimoDocumento().pages)
        for (const textprint::Entry& e : page.entries)
            placed.push_back({e.line, e.col, std::string(e.text), e.attrs});
    return placed;
}

// Entries of every kind: a mask, a cut, a padded number per layout, fixed texts around a value,
// a text without source, a null under a mask, a column named in another case.
constexpr Campo kCampos[] = {
    {0, 5, "CODIGO", "", "000"},
    {0, 10, "descricao", "", "", 6, Ajuste::Primeiros},
    {0, 20, "VALOR", "", "###,##0.00", 10, Ajuste::Completar, 0, Quando::SemIpi},
    {0, 20, "VALOR", "R$ ", "0.0", 0, Ajuste::Nenhum, textprint::Atributo::Cpp12, Quando::ComIpi,
     Formato::Texto, " !"},
    {0, 40, nullptr, "FIXO"},
    {0, 50, "VAZIO", "", "0.00"},
    {0, 60, "DESCRICAO", "", "", 12, Ajuste::Esquerda, 0, Quando::Sempre, Formato::Texto, "|"},
};

class PagePlan : public ::testing::TestWithParam<db::Target> {
protected:
    void SetUp() override {
        if (GetParam() == db::Target::PostgreSQL) {
            QORDA_NEED_POSTGRES(uri);
        }
    }
};

TEST_P(PagePlan, BoundBlockPrintsAsTheBlockReadingColumnsByName) {
    mirrortest::MirrorFixture fixture(mirrortest::Available(GetParam()));
    db::TQuery query(fixture.Name());
    query.SQL().SetText("SELECT 1 CODIGO, 'PICANHA BOVINA' DESCRICAO, 12.5 VALOR, NULL VAZIO "
                        "FROM DUAL UNION ALL SELECT 2, 'AÇÚCAR', 1234567.891, NULL FROM DUAL");
    query.Open();
    for (const bool ipi : {false, true}) {
        textprint::TRDprint byName;
        textprint::TRDprint bound;
        for (textprint::TRDprint* rd : {&byName, &bound}) {
            rd->PortaComunicacao = "/dev/null";
            rd->Abrir();
        }
        BlocoDaConsulta bloco(kCampos, query);
        int line = 1;
        for (query.First(); !query.Eof(); query.Next(), ++line) {
            ImprimirBloco(byName, kCampos, {&query, nullptr}, line, ipi);
            bloco.Imprimir(bound, line, ipi);
        }
        byName.Fechar();
        bound.Fechar();
        ASSERT_EQ(Entries(bound).size(), 12u) << "IPI " << ipi;
        EXPECT_EQ(Entries(bound), Entries(byName)) << "IPI " << ipi;
    }
}

TEST_P(PagePlan, BoundBlockRaisesForAMissingColumnOnlyWhenItPrints) {
    mirrortest::MirrorFixture fixture(mirrortest::Available(GetParam()));
    db::TQuery query(fixture.Name());
    query.SQL().SetText("SELECT 1 CODIGO FROM DUAL");
    query.Open();
    constexpr Campo kFalta[] = {{0, 1, "CODIGO"}, {0, 9, "NAO_EXISTE"}};
    BlocoDaConsulta bloco(kFalta, query); // binding finds what it can and raises nothing
    textprint::TRDprint rd;
    rd.PortaComunicacao = "/dev/null";
    rd.Abrir();
    EXPECT_THROW(bloco.Imprimir(rd, 1, false), db::EDatabaseError);
}

// What a block prints on its lines (the texts it writes in place or in its small buffer) is what
// the entry's text is when put together the long way, for texts and numbers of every kind: plain,
// accented, malformed, blank-padded, empty, null, longer than the buffer.
TEST_P(PagePlan, PrintedTextsAreTheEntriesTexts) {
    constexpr Campo kTodos[] = {
        {0, 1, "T"},
        {0, 2, "T", "", "", 6, Ajuste::Primeiros},
        {0, 3, "T", "", "", 10, Ajuste::Completar},
        {0, 4, "T", "", "", 200, Ajuste::Completar},
        {0, 5, "T", "", "", 10, Ajuste::Direita},
        {0, 6, "T", "", "", 10, Ajuste::Esquerda},
        {0, 7, "T", "<", "", 10, Ajuste::Completar},
        {0, 8, "N", "", "###,##0.00"},
        {0, 9, "N", "", "###,##0.00", 12, Ajuste::Completar},
        {0, 10, "N", "", "#,##0.000", 12, Ajuste::Direita},
        {0, 11, "N", "", "000000", 3, Ajuste::Primeiros},
        {0, 12, "N", "", "#.##", 200, Ajuste::Completar},
        {0, 13, "N", "", "0.00", 8, Ajuste::Completar, 0, Quando::Sempre, Formato::Texto, "%"},
        {0, 14, "N", "", "#,##0.00;(#,##0.00)", 14, Ajuste::Completar},
        {0, 15, "N"},
    };
    mirrortest::MirrorFixture fixture(mirrortest::Available(GetParam()));
    db::TQuery query(fixture.Name());
    query.SQL().SetText(
        "SELECT 'PICANHA BOVINA KG' T, 1234567.891 N FROM DUAL UNION ALL "
        "SELECT '  AÇÚCAR  ', -0.004 FROM DUAL UNION ALL "
        "SELECT 'ÇÃO' || CAST(X'FF' AS VARCHAR2(1)) || 'X', -98765.4321 FROM DUAL UNION ALL "
        "SELECT '', 0 FROM DUAL UNION ALL "
        "SELECT NULL, NULL FROM DUAL UNION ALL "
        "SELECT 'CARNE MOÍDA DE PRIMEIRA', 1e17 FROM DUAL");
    query.Open();
    textprint::TRDprint rd;
    rd.PortaComunicacao = "/dev/null";
    rd.Abrir();
    BlocoDaConsulta bloco(kTodos, query);
    std::vector<Placed> expected;
    int line = 1;
    for (query.First(); !query.Eof(); query.Next(), ++line) {
        bloco.Imprimir(rd, line);
        for (const Campo& campo : kTodos) {
            const std::string texto = TextoDoCampo(campo, {&query, nullptr});
            if (!texto.empty())
                expected.push_back({line, campo.coluna, texto, 0});
        }
    }
    rd.Fechar();
    EXPECT_EQ(Entries(rd), expected);
}

INSTANTIATE_TEST_SUITE_P(BothEngines, PagePlan,
                         ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),
                         mirrortest::BackendName);

} // namespace
