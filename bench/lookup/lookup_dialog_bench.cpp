// TF_PesquisaGlobal5 over 100,000 rows with "Contendo": the time from the call (or from F3) until
// the grid has painted its first rows, against the same statements run bare by a TQuery on the
// same connection. Compare DialogOpenAndSearch with BareOpenAndSearch, DialogSearch with
// BareSearch.
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/SearchPanel.h"

#include "app/application.h"
#include "app/messages.h"
#include "app/modal.h"
#include "db/database.h"
#include "db/dialect.h"
#include "db/query.h"
#include "forms/DataGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

constexpr int kRows = 100000;
constexpr const char* kList = "SELECT CODIGO, DESCRICAO FROM PRODUTO ORDER BY CODIGO";
constexpr const char* kSearchText = "bovino 7"; // about one row in ten

using Clock = std::chrono::steady_clock;

class BenchDatabase {
public:
    BenchDatabase()
        : path_(std::filesystem::temp_directory_path() /
                ("qorda-lookup-bench-" + std::to_string(getpid()) + ".db")),
          connection_(db::OpenConnection(path_.string(), true)) {
        Exec("CREATE TABLE PRODUTO (CODIGO INTEGER PRIMARY KEY, DESCRICAO VARCHAR2(60))");
        // One transaction around all the inserts; otherwise SQLite would commit each of the
        // 100,000 rows separately.
        Exec("BEGIN");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(connection_.get(), "INSERT INTO PRODUTO VALUES (?, ?)", -1, &insert,
                           nullptr);
        const char* kinds[] = {"BOVINO", "SUINO", "FRANGO", "OVINO", "PEIXE"};
        // The kind comes from i % 5 and the number from i % 97. Row 395 has remainders 0 and 7,
        // giving "CORTE BOVINO 7 PECA 395", which kSearchText matches once case is ignored; a
        // BOVINO row with a remainder of 70 to 79 matches too.
        for (int i = 1; i <= kRows; ++i) {
            const std::string text = "CORTE " + std::string(kinds[i % 5]) + " " +
                                     std::to_string(i % 97) + " PECA " + std::to_string(i);
            sqlite3_bind_int(insert, 1, i);
            // SQLITE_TRANSIENT makes SQLite take its own copy: text dies at the end of each turn,
            // while a binding survives sqlite3_reset.
            sqlite3_bind_text(insert, 2, text.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        Exec("COMMIT");
        database_.SetHandle(connection_.get());
    }
    ~BenchDatabase() {
        // The order matters: the database lets go of the handle, then the connection closes, and
        // only then is the file removed. The error_code overload keeps a failed removal from
        // throwing out of the destructor.
        database_.Close();
        connection_.reset();
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

private:
    void Exec(const char* sql) {
        if (sqlite3_exec(connection_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(connection_.get()));
        }
    }
    // Must stay declared before connection_, whose initialiser reads it; members are initialised
    // in order of declaration.
    std::filesystem::path path_;
    db::ConnectionPtr connection_;
    db::TDatabase database_{"Data_Base"};
};

BenchDatabase& Database() {
    static BenchDatabase database;
    return database;
}

// Made by main after the Qt application and destroyed before it.
TF_PesquisaGlobal5* dialogInstance = nullptr;

// Valid only while main holds the dialog; the pointer is null before and after that, and is not
// checked here.
TF_PesquisaGlobal5& Dialog() {
    return *dialogInstance;
}

// Paints the grid now, as the screen would show it.
void PaintGrid(TF_PesquisaGlobal5& dialog) {
    // repaint() paints before it returns, whereas update() would only queue the work and leave it
    // out of the measured time.
    dialog.DBGrid1->viewport()->repaint();
}

// Times the opening and the search together. The script plays the user inside the modal call: it
// presses F3, paints the grid, notes the time in shown and cancels, which lets Open return to the
// loop.
void BM_DialogOpenAndSearch(benchmark::State& state) {
    Database();
    auto& dialog = Dialog();
    dialog.Panel1->Word_Search->setText(kSearchText);
    Clock::time_point shown;
    int rows = 0;
    app::ModalScript script([&](QDialog& window) {
        QTest::keyClick(&window, Qt::Key_F3);
        PaintGrid(dialog);
        shown = Clock::now();
        rows = dialog.DBGrid1->RowCount();
        return app::mrCancel;
    });
    for (auto _ : state) {
        const auto start = Clock::now();
        dialog.Open(kList, 1, 2, 3, pgWordSearch);
        // Measured up to shown and not to the present moment, so closing the dialog is left out.
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
    state.counters["rows"] = rows;
}

// Times the search alone. The benchmark loop runs inside the script, so the dialog is opened once
// and every iteration is just F3 and the painting that follows.
void BM_DialogSearch(benchmark::State& state) {
    Database();
    auto& dialog = Dialog();
    dialog.Panel1->Word_Search->setText(kSearchText);
    app::ModalScript script([&](QDialog& window) {
        for (auto _ : state) {
            const auto start = Clock::now();
            QTest::keyClick(&window, Qt::Key_F3);
            PaintGrid(dialog);
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        }
        state.counters["rows"] = dialog.DBGrid1->RowCount();
        return app::mrCancel;
    });
    // This call sets the loop above going, so the script has to be in place before it.
    dialog.Open(kList, 1, 2, 3, pgWordSearch);
}

// The statements the dialog runs, run bare: the whole list, then the list with the condition.
void OpenBare(db::TQuery& query, bool withCondition) {
    // The list becomes a subquery so that the condition can be added outside it, whatever clauses
    // it ends with. UPPER on both sides lets "%bovino 7%" match "BOVINO 7".
    query.SQL().SetText(
        std::string("SELECT * FROM (\n") + kList + "\n)\n/* Clausula WHERE */\n" +
        (withCondition ? "WHERE UPPER(\"DESCRICAO\") LIKE UPPER(:PG_VALOR)\n" : "") +
        "/* Clausula ORDER BY */\n");
    // The parameter exists in the text only when the condition does, so it is set only then.
    if (withCondition) {
        query.ParamByName("PG_VALOR").SetAsString(std::string("%") + kSearchText + "%");
    }
    query.Open();
}

void BM_BareOpenAndSearch(benchmark::State& state) {
    Database();
    db::TQuery query("Data_Base");
    for (auto _ : state) {
        const auto start = Clock::now();
        OpenBare(query, false);
        OpenBare(query, true);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        // Counted after the iteration's time is set, so that neither the count nor the Close below
        // is charged to the query.
        state.counters["rows"] = query.RecordCount();
        query.Close();
    }
}

void BM_BareSearch(benchmark::State& state) {
    Database();
    db::TQuery query("Data_Base");
    for (auto _ : state) {
        const auto start = Clock::now();
        OpenBare(query, true);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["rows"] = query.RecordCount();
        query.Close();
    }
}

// With manual time the report uses what SetIterationTime was given. The count is fixed at 10
// iterations for all four, so each side of a comparison does the same number of searches.
BENCHMARK(BM_DialogOpenAndSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BareOpenAndSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DialogSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BareSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which chooses its platform when constructed; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    app::Application().EnsureWindow();
    // A search that finds several rows ends with the silent abort, which shows nothing.
    app::Application().SetOnException([](const std::exception&) {});
    const auto dialog = std::make_unique<TF_PesquisaGlobal5>();
    dialogInstance = dialog.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    dialogInstance = nullptr;
    benchmark::Shutdown();
    return 0;
}
