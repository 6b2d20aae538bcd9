// The multiple price tables report on 20,000 products priced in 7 tables, stock by entry lots
// ('F'): the statement alone, and the whole batch report (statement, layout, PDF) in one run,
// written by the kit's PDF writer and, for comparison, painted on a QPdfWriter.
// Before the runs it prints the engine's query plan of the statement.

#include "db/sqliteengine.h"
#include "pricereport/Q_Relatorio.h"
#include "pricereport/RelatorioVEN119.h"

#include "database/schema.h"
#include "db/database.h"
#include "db/dialect.h"
#include "db/rewriter.h"
#include "report/devices.h"
#include "report/paint.h"
#include "report/report.h"
#include "report/textshapes.h"
#include "report/units.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// Fill's SQL repeats this number as the literal 20000 in its modulo and key arithmetic, so the two
// must change together.
constexpr int kProdutos = 20000;
// Filtros lists the tables by number, "1" to "7", and has to follow a change here.
constexpr int kTabelas = 7;
// The name that ties the reports to the data: Database registers its connection under it and each
// report is constructed with it.
constexpr const char* kBanco = "VEN119_BENCH";

// sqlite3_exec runs several statements separated by semicolons, which Fill relies on. SQLite
// allocates the message, so it is copied and freed before the throw; "?" stands in when SQLite
// gives none.
void Exec(sqlite3* connection, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error != nullptr ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// Runs `sql` once for each i in [0, count), binding i to ?1.
void Repeat(sqlite3* connection, const char* sql, int count) {
    sqlite3_stmt* raw = nullptr;
    // Compiled once and run `count` times, which spares parsing the same INSERT up to 60,000
    // times.
    if (sqlite3_prepare_v2(connection, sql, -1, &raw, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(connection));
    }
    // Finalizes the statement on the throwing paths as well as at the normal end.
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, sqlite3_finalize);
    for (int i = 0; i < count; ++i) {
        sqlite3_bind_int(raw, 1, i);
        // An INSERT without RETURNING yields no rows, so anything but SQLITE_DONE is a failure.
        if (sqlite3_step(raw) != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(connection));
        }
        // SQLite rejects a bind on a statement that has been stepped and not reset, so without
        // this the next turn's value would not be taken.
        sqlite3_reset(raw);
    }
}

void Fill(sqlite3* c) {
    // One transaction for the whole load; otherwise SQLite would commit after every inserted row,
    // which is far slower on a file.
    Exec(c, "BEGIN");
    Exec(c, R"sql(
INSERT INTO "QORDA_FIS.EMPRESA" (CODIGO_EMPRESA, RAZAO_SOCIAL, CNPJ)
  VALUES (1, 'FRIGORIFICO BENCH LTDA', '11222333000181');
INSERT INTO "QORDA_VEN.PARAMETROS" (CODIGO_EMPRESA, ALMOXARIFADO_PADRAO, FORMA_ESTOQUE_COMERCIAL)
  VALUES (1, 0, 'F');
INSERT INTO "QORDA_MAT.ALMOXARIFADO" (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, NOME)
  VALUES (10, 1, 'CAMARA 1'), (11, 1, 'CAMARA 2');
INSERT INTO "QORDA_MAT.MARCA" VALUES (1, 'MARCA A'), (2, 'MARCA B');
)sql");
    Repeat(c, R"(INSERT INTO "QORDA_VEN.LINHA_PRODUTO" VALUES (?1 + 1, 'LINHA ' || (?1 + 1)))", 20);
    Repeat(c, R"(INSERT INTO "QORDA_MAT.FAMILIA" VALUES (?1 + 1, 'FAMILIA ' || (?1 + 1)))", 10);
    // Group ?1 + 1 belongs to family ?1 % 10 + 1. The products below repeat this rule so that
    // their family and group agree.
    Repeat(c, R"(INSERT INTO "QORDA_MAT.GRUPO" VALUES (?1 + 1, ?1 % 10 + 1, 'GRUPO ' || (?1 + 1)))",
           50);
    // For ?1 = 1234 the group is 1234 % 50 + 1 = 35 and the family 34 % 10 + 1 = 5, the same
    // family that group 35 has. As 7919 shares no factor with 20000, the descriptions are distinct
    // but out of key order: ?1 = 3 gives 'PRODUTO 3757'. Every 25th product gets ATIVO 'B'.
    Repeat(c, R"sql(INSERT INTO "QORDA_VEN.PRODUTO" (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO,
                 CODIGO_MATERIAL, CODIGO_MARCA, CODIGO_LINHA, CODIGO_FAMILIA, CODIGO_GRUPO,
                 CODIGO_UNIDADE_MEDIDA, ATIVO)
               VALUES (?1 + 1, 1000 + ?1, 'PRODUTO ' || ((?1 * 7919) % 20000), 5000 + ?1,
                       ?1 % 3 + 1, ?1 % 20 + 1, ?1 % 50 % 10 + 1, ?1 % 50 + 1, 'KG',
                       CASE WHEN ?1 % 25 = 0 THEN 'B' ELSE 'D' END))sql",
           kProdutos);
    Repeat(c, R"sql(INSERT INTO "QORDA_VEN.TABELA_PRECO" (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA,
                 CODIGO_EMPRESA, DESCRICAO, SITUACAO, CANCELADO, TIPO_PRECO)
               VALUES (?1 + 1, ?1 + 1, 1, 'TABELA ' || (?1 + 1), 'F', 0, 'UN'))sql",
           kTabelas);
    // Each table prices most products (table n leaves out every (n+2)-th).
    Repeat(c, R"sql(INSERT INTO "QORDA_VEN.ITEM_PRECO" (SEQUENCIAL_ITEM_PRECO,
                 SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO)
               SELECT ?1 * 20000 + P.SEQUENCIAL_PRODUTO, ?1 + 1, P.SEQUENCIAL_PRODUTO,
                      10 + P.SEQUENCIAL_PRODUTO % 97 + ?1
                 FROM "QORDA_VEN.PRODUTO" P WHERE P.SEQUENCIAL_PRODUTO % (?1 + 3) <> 0)sql",
           kTabelas);
    // Three lots for each product, since ?1 % 20000 comes round three times. ?1 = 5, 20005 and
    // 40005 all go to product 6 with weights 15, 35 and 25, and all to store 11, because 20000 is
    // even. One lot in 17 is marked cancelled.
    Repeat(c, R"sql(INSERT INTO "QORDA_PCP.LOTE_ENTRADA" (SEQUENCIAL_LOTE, CODIGO_EMPRESA,
                 CODIGO_ALMOXARIFADO, SEQUENCIAL_PRODUTO, DATA_ENTRADA, PESO, QUANTIDADE,
                 CANCELADO, EXPEDIDO)
               VALUES (?1 + 1, 1, 10 + ?1 % 2, ?1 % 20000 + 1, 45000, 10 + ?1 % 30, 1,
                       CASE WHEN ?1 % 17 = 0 THEN 1 ELSE 0 END, 0))sql",
           3 * kProdutos);
    Exec(c, "COMMIT");
    // Gathers the statistics SQLite's planner uses, so it has to follow the rows; both the printed
    // plan and the timed runs depend on it.
    Exec(c, "ANALYZE");
}

class Database {
public:
    // The process id in the file name keeps simultaneous runs apart. The handle is given to
    // database_ only after the schema and the rows are in place.
    Database()
        : path_(std::filesystem::temp_directory_path() /
                ("qorda-ven119-bench-" + std::to_string(getpid()) + ".db")),
          connection_(db::OpenConnection(path_.string(), true)), database_(kBanco) {
        db::SqliteConnection file(connection_.get(), db::SqliteConnection::Hold::View);
        qordadb::CreateSchema(file);
        Fill(connection_.get());
        database_.SetHandle(connection_.get());
    }
    // The named database lets go of the handle before the connection closes, and the file is
    // removed after that. The error_code overload keeps a failed removal from throwing out of the
    // destructor.
    ~Database() {
        database_.Close();
        connection_.reset();
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    sqlite3* Handle() const { return connection_.get(); }

private:
    // The connection is opened from path_ in the initializer list, so path_ must stay declared
    // before it.
    std::filesystem::path path_;
    db::ConnectionPtr connection_;
    db::TDatabase database_;
};

pricereport::FiltrosVEN119 Filtros() {
    pricereport::FiltrosVEN119 f;
    f.CodigoEmpresa = 1;
    f.Tabelas = {"1", "2", "3", "4", "5", "6", "7"};
    return f;
}

// The report's text goes through db::Rewrite first, and the plan is that of the first statement it
// yields. EXPLAIN QUERY PLAN describes the statement without running it, so no parameter is bound.
void PrintPlan(sqlite3* connection) {
    const db::Rewritten rewritten = db::Rewrite(pricereport::TextoQ_Relatorio());
    const std::string sql = "EXPLAIN QUERY PLAN " + rewritten.statements.front();
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(connection));
    }
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, sqlite3_finalize);
    std::printf("Query plan of Q_Relatorio:\n");
    while (sqlite3_step(raw) == SQLITE_ROW) {
        // Columns 0, 1 and 3 are the step's id, its parent's id and the description; the parent id
        // lets a reader rebuild the tree.
        std::printf("  %3d %3d  %s\n", sqlite3_column_int(raw, 0), sqlite3_column_int(raw, 1),
                    reinterpret_cast<const char*>(sqlite3_column_text(raw, 3)));
    }
}

void BM_Statement(benchmark::State& state) {
    // Built once outside the loop, so the time covers opening the query and counting its records,
    // not constructing the report.
    pricereport::RelatorioVEN119 relatorio(kBanco, [] { return nullptr; });
    for (auto _ : state) {
        relatorio.Abrir(Filtros());
        benchmark::DoNotOptimize(relatorio.Q_Relatorio.RecordCount());
    }
    state.counters["rows"] = relatorio.Q_Relatorio.RecordCount();
}
BENCHMARK(BM_Statement)->Unit(benchmark::kMillisecond)->Iterations(3);

// The pages laid out in memory, not painted: separates the layout from the PDF writing.
void BM_StatementAndLayout(benchmark::State& state) {
    std::size_t paginas = 0;
    for (auto _ : state) {
        // Unlike in BM_Statement, a new report is made in each iteration, so its construction and
        // destruction are timed too. The two PDF benchmarks do the same, which keeps the three
        // comparable.
        pricereport::RelatorioVEN119 relatorio(kBanco, [] { return nullptr; });
        relatorio.Abrir(Filtros());
        paginas = relatorio.ppRelatorio.Generate().Pages.size();
    }
    state.counters["pages"] = static_cast<double>(paginas);
}
BENCHMARK(BM_StatementAndLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BatchReportToPdf(benchmark::State& state) {
    const auto pdf = std::filesystem::temp_directory_path() /
                     ("qorda-ven119-bench-" + std::to_string(getpid()) + ".pdf");
    for (auto _ : state) {
        pricereport::RelatorioVEN119 relatorio(kBanco, [] { return nullptr; });
        relatorio.Abrir(Filtros());
        // The device and the file name have to be set before Print, which takes no arguments of
        // its own.
        relatorio.ppRelatorio.SetDeviceType(report::dtPDFFile);
        relatorio.ppRelatorio.SetTextFileName(pdf.string());
        relatorio.ppRelatorio.Print();
    }
    // Each iteration writes to the same path, so this is the size of the last file. It is read
    // outside the timed loop.
    state.counters["pdf_kb"] = static_cast<double>(std::filesystem::file_size(pdf)) / 1024.0;
    std::error_code ignored;
    std::filesystem::remove(pdf, ignored);
}
BENCHMARK(BM_BatchReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same run painted through QPainter on a QPdfWriter, page by page, as the kit wrote its PDF
// files before it had a writer of its own: the reference for the writer's gain.
class QPdfWriterSink : public report::PageSink {
public:
    QPdfWriterSink(const QString& file, const report::PaperSize& paper) : writer_(file) {
        writer_.setResolution(report::kReferencePdfDpi);
        // QPageSize takes the portrait size and the layout turns it: paper of 297 x 210 mm is
        // passed as 210 x 297 with Landscape. The margins are zero so that page coordinates start
        // at the paper's edge.
        const bool landscape = paper.Width > paper.Height;
        const QSizeF portrait(std::min(paper.Width, paper.Height),
                              std::max(paper.Width, paper.Height));
        writer_.setPageLayout(
            QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                        landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    }
    void AddPage(report::Page page) override {
        // Beginning the painter already opens the first page, so newPage is called from the second
        // one on; calling it every time would leave a blank page in front.
        if (!painter_.isActive()) {
            painter_.begin(&writer_);
        } else {
            writer_.newPage();
        }
        // Resolution over millimetres per inch gives dots per millimetre. It must use the same
        // resolution the constructor gave the writer, or the page would come out at another scale.
        report::PaintPage(painter_, page, report::kReferencePdfDpi / report::kMmPerInch, {},
                          shapes_);
    }
    // To be called after the last page: ending the painter completes the PDF.
    void Finish() { painter_.end(); }

private:
    // Declared before painter_, and so destroyed after it: a QPainter must not outlive the device
    // it paints on.
    QPdfWriter writer_;
    QPainter painter_;
    report::TextShapeCache shapes_;
};

void BM_BatchReportToPdfThroughQPainter(benchmark::State& state) {
    const auto pdf = std::filesystem::temp_directory_path() /
                     ("qorda-ven119-bench-qt-" + std::to_string(getpid()) + ".pdf");
    for (auto _ : state) {
        pricereport::RelatorioVEN119 relatorio(kBanco, [] { return nullptr; });
        relatorio.Abrir(Filtros());
        // The sink needs the paper size when it is constructed, before any page arrives, so it
        // comes from the printer setup.
        const auto& setup = relatorio.ppRelatorio.PrinterSetup();
        QPdfWriterSink sink(QString::fromStdString(pdf.string()),
                            {setup.PaperWidth, setup.PaperHeight});
        relatorio.ppRelatorio.Generate(sink);
        sink.Finish();
    }
    state.counters["pdf_kb"] = static_cast<double>(std::filesystem::file_size(pdf)) / 1024.0;
    std::error_code ignored;
    std::filesystem::remove(pdf, ignored);
}
BENCHMARK(BM_BatchReportToPdfThroughQPainter)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Must exist before the plan and the benchmarks, which find it by handle or by name. It is
    // destroyed before the application, closing and removing the file.
    Database database;
    PrintPlan(database.Handle());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
