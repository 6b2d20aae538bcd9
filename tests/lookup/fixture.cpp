#include "fixture.h"

#include "app/application.h"

#include <sqlite3.h>

#include <atomic>
#include <stdexcept>
#include <unistd.h>

namespace lookuptest {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE PRODUTO (CODIGO INTEGER PRIMARY KEY, DESCRICAO VARCHAR2(60), ATIVO INTEGER,
                      SEL INTEGER);
INSERT INTO PRODUTO VALUES (1, 'PICANHA BOVINA KG', 1, 0);
INSERT INTO PRODUTO VALUES (2, 'ALCATRA BOVINA KG', 1, 0);
INSERT INTO PRODUTO VALUES (3, 'COSTELA SUINA KG', 0, 0);
INSERT INTO PRODUTO VALUES (4, 'FRANGO INTEIRO', 1, 0);
INSERT INTO PRODUTO VALUES (5, 'LINGUICA D''AGUA', 1, 0);
INSERT INTO PRODUTO VALUES (6, 'CARNE 100% MAGRA', 1, 0);
INSERT INTO PRODUTO VALUES (7, 'CARNE_MOIDA', 1, 0);
INSERT INTO PRODUTO VALUES (8, NULL, 1, 0);
INSERT INTO PRODUTO VALUES (9, 'CARNE MOIDA', 0, 0);
)sql";

} // namespace

LookupFixture::LookupFixture() {
    Exec(kSchema);
    database_.SetHandle(file_.Handle());
    app::Application().EnsureWindow();
    app::Application().SetOnException(
        [this](const std::exception& e) { errors_.push_back(app::ExceptionMessage(e)); });
}

LookupFixture::~LookupFixture() {
    app::Application().SetOnException({});
    database_.Close();
}

} // namespace lookuptest
