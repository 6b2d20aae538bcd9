#include "testobjects.h"

#include "db/serverobjects.h"
#include "rtl/datetime.h"
#include "rtl/exceptions.h"

namespace dbtest {

void RegisterTestObjects() {
    static const bool registered = [] {
        db::AddServerFunction("QORDA.PKG_TESTE.GET_EMPRESA", 0, [](sqlite3* c, db::Args) {
            return db::ConnectionValue(c, "EMPRESA");
        });
        db::AddServerProcedure("qorda.pkg_teste.set_empresa", 1, [](sqlite3* c, db::Args a) {
            db::ConnectionValue(c, "EMPRESA") = rtl::Variant(a[0].AsInteger());
        });
        db::AddServerFunction("QORDA.PKG_TESTE.DOBRO", 1, [](sqlite3*, db::Args a) {
            return rtl::Variant(a[0].AsFloat() * 2);
        });
        db::AddServerProcedure("QORDA.PKG_TESTE.FALHA", 1,
                               [](sqlite3*, db::Args a) { throw rtl::Exception(a[0].AsString()); });
        db::AddServerProcedure("QORDA.PKG_TESTE.LIMPA", 0, [](sqlite3* c, db::Args) {
            sqlite3_exec(c, "DELETE FROM \"QORDA.CONFIG_QORDA\"", nullptr, nullptr, nullptr);
        });
        db::AddServerFunction("QORDA.TESTE_SOMA", 2, [](sqlite3*, db::Args a) {
            return rtl::Variant(a[0].AsInteger() + a[1].AsInteger());
        });
        db::TableFunction saldo;
        saldo.columns = {"PESO", "QUANTIDADE"};
        saldo.argCount = 4;
        saldo.rows = [](sqlite3*, db::Args a) {
            std::vector<db::Row> rows;
            if (a[2].AsFloat() != 0)
                rows.push_back({rtl::Variant(a[2].AsFloat() * 1.5),
                                rtl::Variant(a[0].AsInteger() + a[1].AsInteger())});
            return rows;
        };
        db::AddServerTableFunction("QORDA_MAT.PKG_TESTE.SALDO", saldo);
        return true;
    }();
    (void)registered;
}

void DbFixture::SetUp() {
    RegisterTestObjects();
    rtl::SetClock([] { return rtl::EncodeDateTime(2024, 3, 15, 10, 30, 0); });
    connection_ = db::OpenConnection(":memory:");
    database_ = std::make_unique<db::TDatabase>("Data_Base");
    database_->SetHandle(connection_.get());
    db::SetConnectionUser(connection_.get(), "TESTER");
    for (const char* ddl : {
             "CREATE TABLE QORDA.QORDA_SESSION (NAME VARCHAR2(60), C_VALUE VARCHAR2(200), "
             "N_VALUE NUMBER)",
             "CREATE TABLE QORDA_FIS.EMPRESA (CODIGO_EMPRESA NUMBER(4), RAZAO_SOCIAL "
             "VARCHAR2(60), LOGOTIPO BLOB, RAMO_ATIVIDADE VARCHAR2(30), FUNDACAO DATE)",
             "CREATE TABLE QORDA_VEN.PRODUTO (SEQUENCIAL_PRODUTO INTEGER, CODIGO_PRODUTO "
             "NUMBER, DESCRICAO VARCHAR2(60), PRECO NUMBER(12,4))",
             "CREATE TABLE QORDA.CONFIG_QORDA (CALCULO_FATURAMENTO VARCHAR2(1), TABELA_PAUTA "
             "NUMBER)",
             "INSERT INTO QORDA_FIS.EMPRESA VALUES (1, 'Frigorífico Um', X'89504E47', "
             "'FRIGORIFICO', 45366.5)",
             "INSERT INTO QORDA_FIS.EMPRESA VALUES (2, 'Distribuidora Dois', NULL, NULL, "
             "45366)",
             "INSERT INTO QORDA_VEN.PRODUTO VALUES (10, 101, 'PICANHA BOVINA KG', 59.9)",
             "INSERT INTO QORDA_VEN.PRODUTO VALUES (11, 102, 'ALCATRA KG', 42)",
             "INSERT INTO QORDA_VEN.PRODUTO VALUES (12, 103, 'COSTELA KG', 25.5)",
             "INSERT INTO QORDA.CONFIG_QORDA VALUES ('S', 7)",
         })
        Exec(ddl);
}

void DbFixture::TearDown() {
    database_.reset();
    connection_.reset();
    rtl::SetClock({});
}

std::unique_ptr<db::TQuery> DbFixture::Query(const std::string& sql, const ParamList& params) {
    auto q = std::make_unique<db::TQuery>("Data_Base");
    q->SQL().SetText(sql);
    for (const auto& [name, value] : params)
        q->ParamByName(name).SetValue(value);
    return q;
}

void DbFixture::Exec(const std::string& sql, const ParamList& params) {
    Query(sql, params)->ExecSQL();
}

Rows DbFixture::Select(const std::string& sql, const ParamList& params) {
    auto q = Query(sql, params);
    q->Open();
    Rows rows;
    for (; !q->Eof(); q->Next()) {
        rows.emplace_back();
        for (int i = 0; i < q->FieldCount(); ++i)
            rows.back().push_back(q->Fields(i).AsString());
    }
    return rows;
}

} // namespace dbtest
