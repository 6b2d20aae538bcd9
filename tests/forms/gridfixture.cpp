#include "gridfixture.h"

#include <sqlite3.h>

#include <atomic>
#include <stdexcept>
#include <unistd.h>

namespace formstest {

GridDatabase::GridDatabase(int rows) {
    Exec(R"sql(CREATE TABLE "QORDA.ITEM" (CODIGO INTEGER PRIMARY KEY, DESCRICAO VARCHAR2(40),
                                          PRECO NUMBER, DATA DATE))sql");
    Exec("BEGIN");
    for (int i = 1; i <= rows; ++i)
        Exec("INSERT INTO \"QORDA.ITEM\" VALUES (" + std::to_string(i) + ", 'Item " +
             std::to_string(i) + "', " + std::to_string(i * 1.5) + ", date('2024-01-01', '+" +
             std::to_string(i - 1) + " days'))");
    Exec("COMMIT");
    database_.SetHandle(file_.Handle());
}

GridDatabase::~GridDatabase() {
    database_.Close();
}

} // namespace formstest
