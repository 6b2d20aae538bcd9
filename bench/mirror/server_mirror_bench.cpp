// The Morvelo run of 1,000 invoices of 20 items each on a PostgreSQL server, against the bare
// execution, on the same connection, of the queries the run opens for each invoice: both sides
// time their turns in every iteration (BM_ServerMorveloRunOverBare reports the ratios), as
// bench_mirror does on the embedded file. The run writes its page dump to a file and its stream
// to the null port, as a dump-only run of qorda-host does.
//
// Needs a server: QORDA_BENCH_PG_URI (or QORDA_TEST_PG_URI) names a database with orafce; the
// benchmark works in a database of its own made from it, dropped at the end.

#include "db/connection.h"
#include "paired.h"
#include "scratchserver.h"

#include "app/application.h"
#include "database/serverdemo.h"
#include "datamodule/U_Datamodule_Library.h"
#include "db/database.h"
#include "db/query.h"
#include "mirror/U_ImprimirEspelhoMorvelo.h"
#include "textprint/hooks.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The SQL below repeats these two sizes as literals in generate_series(1, 1000) and (1, 20), so a
// change here must be made there too. The code reads kNotas for the page check and kItens for a
// reported counter.
constexpr int kNotas = 1000;
constexpr int kItens = 20;

// The company, its sales parameters and freight, and the invoices with their items, customers
// and products, as the embedded benchmark's fixture builds them, in bulk.
constexpr const char* kDados[] = {
    "INSERT INTO qorda.config_qorda (id_config, calculo_faturamento) VALUES (1, 'METODO_C')",
    "INSERT INTO qorda_fis.empresa (codigo_empresa, razao_social, cnpj, inscricao_estadual, "
    "endereco, cidade, uf, ramo_atividade) VALUES (1, 'MORVELO INDUSTRIA DE ALIMENTOS LTDA', "
    "'11222333000181', '254.123.456', 'RODOVIA SC 390 KM 12', 'ORLEANS', 'SC', 'FRIGORIFICO')",
    "INSERT INTO qorda_ven.parametros (codigo_empresa, imprime_frete_nota, percentual_base, "
    "utiliza_selo_fiscal) VALUES (1, 1, 20, 1)",
    "INSERT INTO qorda_fis.natureza_operacao (codigo_natureza_operacao, "
    "descricao_natureza_operacao, destaca_icms, observacao) VALUES ('5.101', "
    "'VENDA DE PRODUCAO DO ESTABELECIMENTO DENTRO DO ESTADO', 1, 'VENDA INTERNA')",
    "INSERT INTO qorda_fis.classificacao_fiscal VALUES (1, '0201', '02013000', 'CARNE BOVINA')",
    "INSERT INTO qorda_ven.transportadora VALUES (1, 'TRANSPORTES SERRA LTDA', '99888777000166', "
    "'123456789', 'RUA DAS CARGAS 10', 'LAGES', 'SC')",
    "INSERT INTO qorda_ven.tabela_frete VALUES (1, 'SC', 1, 12, 0.5), (1, 'PR', 1, 12, 0.5)",
    "INSERT INTO qorda_fin.cliente (codigo_cliente, nome_cliente, tipo_pessoa, cgc_cpf, "
    "inscricao_estadual, endereco, bairro, cep, cidade, uf, fone) SELECT g, 'CLIENTE ' || g, "
    "'J', '12345678000195', 'ISENTO', 'RUA DO COMERCIO 45', 'CENTRO', '88000-000', "
    "'FLORIANOPOLIS', 'SC', '(48) 3222-1000' FROM generate_series(1, 1000) g",
    "INSERT INTO qorda_ven.nota_saida (sequencial_nota_saida, nota_saida, serie, codigo_empresa, "
    "origem, codigo_natureza_operacao, codigo_cliente, codigo_transportadora, data_emissao, "
    "data_saida, uf, base_icms, imposto_icms, base_icms_substituicao, imposto_icms_substituicao, "
    "valor_total_ipi, total_produtos, desconto_promocional, frete, despesas_acessorias, "
    "valor_total, tipo_frete, placa_veiculo, quantidade_volumes, especie_volumes, peso_bruto, "
    "peso_liquido, observacoes_corpo, observacoes, selo_fiscal, valor_desconto_suframa) "
    "SELECT g, g, '1', 1, 'S', '5.101', g, 1, DATE '2026-01-01', DATE '2026-01-02', "
    "CASE WHEN g % 2 = 0 THEN 'PR' ELSE 'SC' END, 300, 36, 0, 4.5, 7.25, 2000, 2, 80, 2, 1998, "
    "'C', 'MLV1A23', 12, 'CAIXAS', 321.5, 300.25, 'ENTREGAR NA DOCA 3', 'OBS DO RODAPE', "
    "'SF-77', 0 FROM generate_series(1, 1000) g",
    "INSERT INTO qorda_ven.produto (sequencial_produto, codigo_produto, descricao, "
    "id_classificacao_fiscal, codigo_unidade_medida, codigo_situacao_tributaria, tipo_frete) "
    "SELECT n * 100 + i, n * 100 + i, 'PRODUTO ' || (n * 100 + i), 1, 'KG', '000', 1 "
    "FROM generate_series(1, 1000) n, generate_series(1, 20) i",
    "INSERT INTO qorda_ven.item_saida_produto (sequencial_item_saida, sequencial_nota_saida, "
    "item, sequencial_produto, codigo_natureza_operacao, quantidade, peso_liquido, "
    "valor_unitario, total_item, aliquota_icms, base_icms, valor_icms, aliquota_ipi, valor_ipi, "
    "codigo_situacao_tributaria, codigo_unidade_medida) SELECT n * 100 + i, n, i, n * 100 + i, "
    "'5.101', 4, 10.5, 100, 100, 12, 100, 12, 5, 2.5, '000', 'KG' "
    "FROM generate_series(1, 1000) n, generate_series(1, 20) i",
    "INSERT INTO qorda_ven.nota_saida_observacao SELECT g, 1, 'ICMS DIFERIDO CONFORME RICMS/SC' "
    "FROM generate_series(1, 1000) g",
    "ANALYZE",
};

// The first variable that is set and not empty wins, so QORDA_BENCH_PG_URI set to "" falls through
// to QORDA_TEST_PG_URI. With neither, the result is empty and main builds no fixture.
std::string ServerUri() {
    for (const char* name : {"QORDA_BENCH_PG_URI", "QORDA_TEST_PG_URI"})
        if (const char* uri = std::getenv(name); uri != nullptr && *uri != '\0')
            return uri;
    return {};
}

// Sends the text to libpq as it stands. The error text belongs to the result, so it is copied
// before PQclear frees it. Both success statuses pass, so a statement that returns rows is
// accepted too; on failure the first 60 characters of the SQL identify the statement.
void Native(PGconn* connection, const char* sql) {
    PGresult* result = PQexec(connection, sql);
    const auto status = PQresultStatus(result);
    const std::string error = PQresultErrorMessage(result);
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(std::string(sql).substr(0, 60) + ": " + error);
}

class ServerFixture {
public:
    // The order matters: the database opens on the scratch URI, the schema precedes the rows, the
    // library module gets the server handle, and the form comes last, built on the database's
    // name.
    explicit ServerFixture(const std::string& uri)
        : scratch_(uri), module_(std::make_unique<TDataModule_Library>()) {
        database_.SetParam("SERVER NAME", scratch_.Uri());
        database_.Open();
        PGconn* server = database_.ServerHandle();
        // The rows load inside one transaction, so the inserts share a single commit. The closing
        // ANALYZE of kDados may run here, because PostgreSQL allows it inside a transaction block.
        // A failing statement throws before COMMIT is reached.
        Native(server, "BEGIN");
        qordadb::CreateServerSchema(database_.Engine());
        for (const char* sql : kDados)
            Native(server, sql);
        Native(server, "COMMIT");
        // The global is a plain pointer; module_ keeps the ownership, and the destructor clears
        // the global before freeing the module.
        DataModule_Library = module_.get();
        module_->Database1.SetServerHandle(server);
        // This goes through Run and not Native: PostgreSQL does not accept an anonymous BEGIN ...
        // END; block as a plain statement, so the text has to pass through the program's own query
        // class.
        Run("BEGIN QORDA.PKG_QORDA.SET_EMPRESA(1); END;");
        // The host's selection, through the name the host writes it under.
        Run("INSERT INTO QORDA.CLAUSULA_IN (CHAVE, NUMERO) SELECT 1, SEQUENCIAL_NOTA_SAIDA "
            "FROM QORDA_VEN.NOTA_SAIDA");
        form_ = std::make_unique<TF_Espelho_Nota_Saida>(database_.DatabaseName());
        form_->RDprint.ArquivoDump = DumpPath().string();
    }
    // Takes things down in the reverse of their building: the form, the module's use of the
    // handle, the global and the module, then the connection itself. scratch_ goes after this
    // body, when the connection is closed, because PostgreSQL refuses to drop a database that
    // still has sessions.
    ~ServerFixture() {
        form_.reset();
        module_->Database1.Close();
        DataModule_Library = nullptr;
        module_.reset();
        database_.Close();
        std::filesystem::remove(DumpPath());
    }
    ServerFixture(const ServerFixture&) = delete;
    ServerFixture& operator=(const ServerFixture&) = delete;

    TF_Espelho_Nota_Saida& Form() { return *form_; }

    // The host opens the selection's queries, then calls the entry point; the print dialog
    // answers with the null port.
    std::size_t Print() {
        // The 1 is the CHAVE under which the constructor stored the selection, 1,000 invoice
        // numbers in CLAUSULA_IN.
        form_->AbrirConsultasDaSelecao(1);
        // The dialog object must stay in scope until the entry point returns, since its answer is
        // what sends the stream to the null port.
        const print::ScopedPrintDialog dialog(
            [](const print::PrintRequest&) -> std::optional<textprint::PrintTarget> {
                return textprint::PrintTarget{{}, textprint::kPortaNula};
            });
        // The entry point takes the address of a form pointer, so it gets a local copy and form_
        // itself stays out of its reach.
        TF_Espelho_Nota_Saida* reference = form_.get();
        ImprimirEspelhoMorvelo(&reference);
        return form_->RDprint.UltimoDocumento().pages.size();
    }

private:
    // Kept in one place so that the constructor, which sets the dump file, and the destructor,
    // which removes it, agree on the path.
    static std::filesystem::path DumpPath() {
        return std::filesystem::temp_directory_path() / "qorda-bench-server-mirror.json";
    }
    void Run(const char* sql) {
        db::TQuery query(database_.DatabaseName());
        query.SQL().Add(sql);
        query.ExecSQL();
    }

    // Members are destroyed from the last to the first, so scratch_ must stay the first one
    // declared, to outlive the connection and the objects that use it.
    peers::ScratchDatabase scratch_;
    db::TDatabase database_{"Bench_Server_Mirror"};
    std::unique_ptr<TDataModule_Library> module_;
    std::unique_ptr<TF_Espelho_Nota_Saida> form_;
};

// Holds null until main fills it, which is how the benchmark learns that no server was named.
std::unique_ptr<ServerFixture>& Shared() {
    static std::unique_ptr<ServerFixture> fixture;
    return fixture;
}

void BM_ServerMorveloRunOverBare(benchmark::State& state) {
    if (!Shared()) {
        state.SkipWithError("no server: set QORDA_BENCH_PG_URI");
        return;
    }
    ServerFixture& fixture = *Shared();
    mirrorbench::Tally run;
    mirrorbench::Tally bare;
    std::size_t pages = 0;
    // The whole of Print is timed, the opening of the selection's queries included.
    const auto timeRun = [&] { run.Time([&] { pages = fixture.Print(); }); };
    // Here the opening of the selection stays outside the timer, so the bare side counts
    // BareQueries alone.
    const auto timeBare = [&] {
        fixture.Form().AbrirConsultasDaSelecao(1);
        bare.Time([&] { mirrorbench::BareQueries(fixture.Form()); });
    };
    // One untimed round of each first: statements parsed, the server's caches warm.
    timeRun();
    timeBare();
    // Every invoice takes at least one page, so fewer than 1,000 pages means the run did not print
    // the whole selection and its time cannot be compared.
    if (pages < static_cast<std::size_t>(kNotas)) {
        state.SkipWithError("the run printed fewer pages than invoices");
        return;
    }
    // Drops the warm-up times. The lambdas hold the tallies by reference, so they go on adding to
    // these same objects.
    run = bare = mirrorbench::Tally{};
    mirrorbench::InTurn(state, timeRun, timeBare);
    const double n = static_cast<double>(state.iterations());
    state.counters["run_ms"] = run.wall.count() / n;
    state.counters["bare_ms"] = bare.wall.count() / n;
    // A ratio of the totals, not a mean of the ratios per iteration: totals of 1,500 and 1,200 ms
    // give 1.25.
    state.counters["wall_ratio"] = run.wall / bare.wall;
    state.counters["cpu_ratio"] = run.cpu / bare.cpu;
    state.counters["items"] = kItens;
}

BENCHMARK(BM_ServerMorveloRunOverBare)->Iterations(6)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a platform the caller has already chosen. It must come before
    // QApplication, which reads the variable when constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    app::Application().EnsureWindow();
    benchmark::Initialize(&argc, argv);
    if (const std::string uri = ServerUri(); !uri.empty())
        Shared() = std::make_unique<ServerFixture>(uri);
    benchmark::RunSpecifiedBenchmarks();
    // Released here, while the QApplication still exists; left to the static's own destruction,
    // the form would go after main had returned.
    Shared().reset();
    benchmark::Shutdown();
    return 0;
}
