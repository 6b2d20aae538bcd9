#pragma once
// A small database of our own for the mirror-invoice runs: the schema, one issuing company with
// its sales parameters and freight rates, customers, a carrier, products and the invoices each
// test builds. The host's form and the library's data module both work on it, as they do when
// the host binds the library to its connection.

#include "mirror/U_Espelho_Nota_Saida.h"

#include "../support/scratchserver.h" // also built into the mirror benchmark
#include "db/database.h"
#include "db/dialect.h"
#include "db/target.h"
#include "rtl/variant.h"
#include "textprint/hooks.h"
#include "textprint/pagemodel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TDataModule_Library;

namespace mirrortest {

// One invoice to create; every field has a plain default.
struct Nota {
    int sequencial = 1;
    int numero = 1001;
    std::string origem = "S";
    std::string tipoPessoa = "J";
    std::string cgc = "12345678000195";
    std::string ufCliente = "SC";
    std::string ufNota = "SC";
    std::string tipoFrete = "C"; // 'C' or 'F'
    int itens = 3;
    double valorItem = 100; // TOTAL_ITEM of each item
    double descontoPromocional = 0;
    double frete = 0;
    double baseIcms = 300;
    double impostoIcms = 36;
    double baseSubstituicao = 0;
    std::optional<std::string> especie = "CAIXAS";
    std::optional<std::string> observacoesCorpo{};
    std::vector<std::string> observacoes{};
    std::string seloFiscal = "SF-77";
    double suframa = 0;
};

struct Parametros {
    int imprimeFreteNota = 0;
    double percentualBase = 0;
    int utilizaSeloFiscal = 0;
    int imprimeIpiNota = 0;
    int categoriaSerosa = 0;
    int calculaIcmsSobreFrete = 0;
};

// The engine a fixture is built on: the one asked for, or the embedded one when no test server
// runs (the test then skips or fails by QORDA_NEED_POSTGRES before using it).
db::Target Available(db::Target wanted);
std::string BackendName(const ::testing::TestParamInfo<db::Target>& info);

class MirrorFixture {
public:
    explicit MirrorFixture(db::Target backend = db::Target::SQLite);
    ~MirrorFixture();
    MirrorFixture(const MirrorFixture&) = delete;
    MirrorFixture& operator=(const MirrorFixture&) = delete;

    const std::string& Name() const { return database_.DatabaseName(); }

    void Exec(const std::string& sql, const std::vector<rtl::Variant>& values = {});
    bool OnServer() const { return scratch_.has_value(); }
    // A statement run natively on the connection (transaction control).
    void ExecNative(const char* sql);
    void SetParametros(const Parametros& p);
    void SetConfiguracao(const std::string& calculoFaturamento);
    void SetRamoAtividade(const std::string& ramo);
    void SetAliquotaFrete(double aliquota);
    void AddNota(const Nota& nota);
    void Select(const std::vector<int>& sequenciais);
    int SelectionCount();

    // The host form, built on the fixture and opened as the host opens it before a run.
    TF_Espelho_Nota_Saida& Form();
    // Opens the selection's queries on the host form, as the host does before each call.
    void OpenSelection();
    // Runs the Morvelo form over the selection the host form has open; the print dialog answers
    // with PortaImpressao, or cancels. Returns the document the run ended.
    const textprint::Document& Print(bool cancelar = false);
    // OpenSelection, then Print.
    const textprint::Document& Run(bool cancelar = false);

    // Where the print dialog sends the run: the null port unless a test wants the stream.
    std::string PortaImpressao = textprint::kPortaNula;

private:
    std::optional<peers::ScratchDatabase> scratch_;
    db::ConnectionPtr connection_;
    db::TDatabase database_;
    std::unique_ptr<TDataModule_Library> module_;
    std::unique_ptr<TF_Espelho_Nota_Saida> form_;
};

// The entry of a page at a position, or nullptr.
const textprint::Entry* At(const textprint::Page& page, int line, int col);
std::string TextAt(const textprint::Page& page, int line, int col);
// Whether some entry at the position holds the text (a crowded page may place several there).
bool HasText(const textprint::Page& page, int line, int col, const std::string& text);

} // namespace mirrortest
