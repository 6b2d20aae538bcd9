#include "gridfixture.h"

namespace formstest {

GridDatabase::GridDatabase(int rows, db::Target backend) : database_(kDatabase, backend) {
    Exec("CREATE TABLE QORDA.ITEM (CODIGO INTEGER PRIMARY KEY, DESCRICAO VARCHAR2(40), "
         "PRECO NUMBER, DATA DATE)");
    if (rows == 0)
        return;
    // One statement for all rows: a round trip each would dominate the server's cases.
    std::string insert = "INSERT INTO QORDA.ITEM (CODIGO, DESCRICAO, PRECO, DATA) VALUES ";
    for (int i = 1; i <= rows; ++i) {
        const std::string n = std::to_string(i);
        insert += (i > 1 ? ", (" : "(") + n + ", 'Item " + n + "', " + n + " * 1.5, " +
                  "TO_DATE('2024-01-01', 'YYYY-MM-DD') + " + std::to_string(i - 1) + ")";
    }
    Exec(insert);
}

} // namespace formstest
