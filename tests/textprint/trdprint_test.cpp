// The component's document: positions accepted and refused, sorting, pages and their geometry.
#include "textprint/trdprint.h"

#include "testsupport.h"

#include <gtest/gtest.h>

namespace textprint {
namespace {

// A component whose Fechar goes to a recording spooler, so the document can be examined.
class TRDprintDocument : public ::testing::Test {
protected:
    // The component prints to the one printer the spooler knows. The 72 by 170 grid at 20 cpi is
    // the starting point that the limits and geometries expected below are worked out from.
    TRDprintDocument() {
        spooler_->printers = {"MATRICIAL"};
        rd_.NomeImpressora = "MATRICIAL";
        rd_.TamanhoQteLinhas = 72;
        rd_.TamanhoQteColunas = 170;
        rd_.FonteTamanhoPadrao = TFonteTamanhoPadrao::S20cpp;
    }

    // Closing comes first because the tests look at the finished document, with its entries
    // already sorted, and not at the one still being filled.
    const Document& close() {
        rd_.Fechar();
        return rd_.UltimoDocumento();
    }

    // The order of these members matters. useSpooler_ is built from spooler_, so it must follow
    // it, and as members are destroyed in reverse, rd_ goes first, while the recording spooler is
    // still installed.
    ScopedHooks hooks_;
    std::shared_ptr<testing::RecordingSpooler> spooler_ =
        std::make_shared<testing::RecordingSpooler>();
    print::ScopedSpooler useSpooler_{spooler_};
    TRDprint rd_;
};

struct Position {
    int line;
    int col;
    bool accepted;
};

// The two directions have different limits. A line may go past the 72 of the grid, up to 999,
// while a column must stay within the 170 set for the page. So 73 and 999 are accepted as lines,
// and 171 is refused as a column.
TEST_F(TRDprintDocument, RefusesPositionsOutsideTheGridAndGoesOn) {
    const std::vector<Position> positions = {
        {0, 5, false},  {-3, 5, false}, {5, 0, false},  {5, -1, false},  {1000, 5, false},
        {999, 5, true}, {73, 5, true},  {5, 170, true}, {5, 171, false}, {1, 1, true},
    };
    std::vector<TRDprintErro> reported;
    rd_.AoErro = [&](const TRDprintErro& e) { reported.push_back(e); };
    rd_.Abrir();
    rd_.NovaPagina();
    for (const Position& p : positions) {
        rd_.Imp(p.line, p.col, "T" + std::to_string(p.line) + "/" + std::to_string(p.col));
    }
    const Document& doc = close();

    // NovaPagina directly after Abrir leaves the first page empty but still in the document, so
    // the texts are on index 1 and the errors name page 2, counted from 1.
    std::vector<std::string> placed;
    for (const Entry& e : doc.pages.at(1).entries) {
        placed.emplace_back(e.text);
    }
    std::vector<std::string> refused;
    for (const TRDprintErro& e : reported) {
        refused.push_back(e.texto);
        EXPECT_EQ(e.pagina, 2);
        EXPECT_NE(e.mensagem.find(std::to_string(e.coluna)), std::string::npos) << e.mensagem;
    }
    // Accepted texts come back in line and column order, refused ones in the order of the calls.
    EXPECT_EQ(placed, (std::vector<std::string>{"T1/1", "T5/170", "T73/5", "T999/5"}));
    EXPECT_EQ(refused,
              (std::vector<std::string>{"T0/5", "T-3/5", "T5/0", "T5/-1", "T1000/5", "T5/171"}));
    ASSERT_EQ(rd_.Erros().size(), reported.size());
    // Index 4 is the fifth refusal, "T1000/5".
    EXPECT_EQ(rd_.Erros()[4].linha, 1000);
}

// With 1200 columns the grid itself would allow column 1000, so this pins the separate upper bound
// of 999.
TEST_F(TRDprintDocument, ColumnOf1000IsRefusedEvenOnAWiderGrid) {
    rd_.TamanhoQteColunas = 1200;
    rd_.Abrir();
    rd_.Imp(1, 999, "a");
    rd_.Imp(1, 1000, "b");
    const Document& doc = close();
    ASSERT_EQ(doc.pages.at(0).entries.size(), 1U);
    EXPECT_EQ(doc.pages[0].entries[0].col, 999);
    ASSERT_EQ(rd_.Erros().size(), 1U);
    EXPECT_EQ(rd_.Erros()[0].coluna, 1000);
}

TEST_F(TRDprintDocument, EntriesAreSortedByLineThenColumnKeepingCallOrderAtOnePlace) {
    rd_.Abrir();
    rd_.Imp(30, 5, "c");
    rd_.ImpF(7, 148, "001234", Atributo::Expandido);
    rd_.Imp(7, 5, "a");
    rd_.Imp(30, 5, "d");
    rd_.Imp(2, 90, "z");
    const Document& doc = close();
    std::vector<std::tuple<int, int, std::string, unsigned>> got;
    for (const Entry& e : doc.pages.at(0).entries) {
        got.emplace_back(e.line, e.col, e.text, e.attrs);
    }
    const decltype(got) expected = {
        {2, 90, "z", 0}, {7, 5, "a", 0}, {7, 148, "001234", 8}, {30, 5, "c", 0}, {30, 5, "d", 0}};
    EXPECT_EQ(got, expected);
}

// Position 0/0 would be refused for a real text. With an empty one no error is recorded, so
// emptiness has to be tested before the position.
TEST_F(TRDprintDocument, EmptyTextPlacesNothingAndIsNoError) {
    rd_.Abrir();
    rd_.Imp(5, 5, "");
    rd_.ImpF(0, 0, "", Atributo::Negrito);
    rd_.Imp(5, 6, "x");
    const Document& doc = close();
    EXPECT_EQ(doc.pages.at(0).entries.size(), 1U);
    EXPECT_TRUE(rd_.Erros().empty());
}

// Settings changed while a page is open must not touch that page; they apply from the next
// NovaPagina. Column 175 is accepted on the second page only because its grid is 175 wide, not
// 170.
TEST_F(TRDprintDocument, EachPageKeepsTheGeometrySetWhenItStarted) {
    rd_.Abrir();
    rd_.Imp(1, 1, "first");
    rd_.TamanhoQteLinhas = 96;
    rd_.TamanhoQteColunas = 175;
    rd_.TamanhoQteLPP = TTamanhoQteLPP::Oito;
    rd_.FonteTamanhoPadrao = TFonteTamanhoPadrao::S12cpp;
    rd_.NovaPagina();
    rd_.Imp(90, 175, "second");
    const Document& doc = close();
    ASSERT_EQ(doc.pages.size(), 2U);
    const Page& a = doc.pages[0];
    const Page& b = doc.pages[1];
    EXPECT_EQ(std::tie(a.lines, a.columns, a.lpi, a.cpi), std::make_tuple(72, 170, 6, 20));
    EXPECT_EQ(std::tie(b.lines, b.columns, b.lpi, b.cpi), std::make_tuple(96, 175, 8, 12));
    EXPECT_EQ(b.entries.at(0).text, "second");
}

// The numeric values follow the order of the list and not the pitch: S15cpp comes last with value
// 5, after S20cpp with value 4. Reordering the enumerators by size would break this.
TEST(TRDprintFonts, DefaultPitchValuesComeInTheirListedOrder) {
    const std::vector<std::pair<TFonteTamanhoPadrao, int>> pitches = {
        {TFonteTamanhoPadrao::S05cpp, 5},  {TFonteTamanhoPadrao::S10cpp, 10},
        {TFonteTamanhoPadrao::S12cpp, 12}, {TFonteTamanhoPadrao::S17cpp, 17},
        {TFonteTamanhoPadrao::S20cpp, 20}, {TFonteTamanhoPadrao::S15cpp, 15}};
    for (std::size_t i = 0; i < pitches.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(pitches[i].first), i);
        EXPECT_EQ(CppDe(pitches[i].first), pitches[i].second);
    }
    EXPECT_EQ(LppDe(TTamanhoQteLPP::Seis), 6);
    EXPECT_EQ(LppDe(TTamanhoQteLPP::Oito), 8);
}

// Abrir alone must not leave a blank page behind, and without pages no job may reach the spooler.
TEST_F(TRDprintDocument, NothingPlacedIsAnEmptyDocumentAndPrintsNothing) {
    rd_.Abrir();
    const Document& doc = close();
    EXPECT_TRUE(doc.pages.empty());
    EXPECT_TRUE(spooler_->jobs.empty());
}

// After Fechar, a late Imp is recorded as an error with its text, while a late NovaPagina or
// Fechar adds neither an error nor a job. The next Abrir clears the error list.
TEST_F(TRDprintDocument, FecharEndsTheDocumentAndLaterCallsAreReported) {
    rd_.Abrir();
    rd_.Imp(1, 1, "x");
    rd_.Fechar();
    EXPECT_FALSE(rd_.Aberto());
    ASSERT_EQ(spooler_->jobs.size(), 1U);

    rd_.Imp(2, 2, "late");
    rd_.NovaPagina();
    rd_.Fechar(); // a second Fechar does nothing
    EXPECT_EQ(spooler_->jobs.size(), 1U);
    ASSERT_EQ(rd_.Erros().size(), 1U);
    EXPECT_EQ(rd_.Erros()[0].texto, "late");

    rd_.Abrir(); // free for the next document
    EXPECT_TRUE(rd_.Erros().empty());
    rd_.Imp(3, 3, "next");
    const Document& doc = close();
    ASSERT_EQ(doc.pages.size(), 1U);
    EXPECT_EQ(doc.pages[0].entries.at(0).text, "next");
}

// The open document had reached a second page, so a count of one page shows that both its pages
// and its position are gone.
TEST_F(TRDprintDocument, AbrirDropsADocumentLeftOpen) {
    rd_.Abrir();
    rd_.Imp(1, 1, "dropped");
    rd_.NovaPagina();
    rd_.Abrir();
    rd_.Imp(1, 1, "kept");
    const Document& doc = close();
    ASSERT_EQ(doc.pages.size(), 1U);
    EXPECT_EQ(doc.pages[0].entries.at(0).text, "kept");
}

// The exception from AoErro passes through Imp to the caller. The document must stay open and
// usable after it, with only the refused text left out.
TEST_F(TRDprintDocument, AnErrorChannelThatThrowsStopsTheCallerButNotTheComponent) {
    rd_.AoErro = [](const TRDprintErro& e) { throw std::runtime_error(e.mensagem); };
    rd_.Abrir();
    EXPECT_THROW(rd_.Imp(0, 1, "x"), std::runtime_error);
    rd_.Imp(1, 1, "y");
    const Document& doc = close();
    EXPECT_EQ(doc.pages.at(0).entries.size(), 1U);
}

} // namespace
} // namespace textprint
