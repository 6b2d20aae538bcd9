// Takes the screenshot of the search dialog listing price tables and warehouses with long
// descriptions, offscreen with QWidget::grab, and writes it as a PNG file into the folder given as
// the first argument. The dialog reads a small database made in a temporary file.

#include "lookup/C_PesquisaGlobal5.h"

#include "app/application.h"
#include "app/modal.h"
#include "db/database.h"
#include "db/dialect.h"
#include "db/script.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

constexpr const char* kSampleData = R"sql(
CREATE TABLE TABELA (NUMERO INTEGER PRIMARY KEY, DESCRICAO VARCHAR2(60), SITUACAO VARCHAR2(1));
INSERT INTO TABELA VALUES
 (1, 'TABELA REDUZIDA ATACADO REGIONAL SUL', 'F'),
 (2, 'TABELA VAREJO CAPITAL E REGIAO METROPOLITANA', 'F'),
 (3, 'CAMARA FRIGORIFICA 2 - CONGELADOS', 'F'),
 (4, 'CAMARA FRIGORIFICA 1 - RESFRIADOS', 'A'),
 (5, 'TABELA PROMOCIONAL FIM DE SEMANA', 'F'),
 (6, 'TABELA EXPORTACAO MERCOSUL', 'A');
)sql";

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lookup_screenshots FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir folder;
    const auto connection = db::OpenConnection(folder.filePath("lookup.db").toStdString(), true);
    db::TDatabase database("Data_Base");
    database.SetHandle(connection.get());
    try {
        db::ExecScript(database, kSampleData);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the sample data could not be written: %s\n", e.what());
        return 1;
    }
    app::Application().EnsureWindow();

    auto dialog = std::make_unique<TF_PesquisaGlobal5>();
    bool saved = false;
    app::ModalScript script([&](QDialog& window) {
        window.resize(640, 300);
        QTest::keyClick(&window, Qt::Key_F3); // every row
        QApplication::processEvents();
        saved = window.grab().save(out.filePath("lookup_pesquisaglobal5.png"));
        return int(QDialog::Rejected);
    });
    dialog->Open("SELECT NUMERO, DESCRICAO, SITUACAO FROM TABELA ORDER BY NUMERO", 1, 2, 3,
                 pgWordSearch);
    database.Close();
    return saved ? 0 : 1;
}
