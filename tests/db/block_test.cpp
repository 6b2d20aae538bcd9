// Anonymous BEGIN ... END; blocks: procedure calls and DML run as one unit.

#include "testobjects.h"

#include "db/dberror.h"

namespace dbtest {
namespace {

// Runs whole blocks through TQuery on the shared fixture, whose data starts with one CONFIG_QORDA
// row and three products. ConfigCount can index [0][0] directly because COUNT(*) returns one row
// even for an empty table.
class Blocks : public DbFixture {
protected:
    std::string ConfigCount() { return Select("SELECT COUNT(*) FROM QORDA.CONFIG_QORDA")[0][0]; }
};

TEST_P(Blocks, StepsRunInOrderAndCountTheirRows) {
    auto q = Query("BEGIN\n"
                   "  INSERT INTO QORDA.CONFIG_QORDA (CALCULO_FATURAMENTO, TABELA_PAUTA) "
                   "VALUES ('N', :t);\n"
                   "  UPDATE QORDA.CONFIG_QORDA SET TABELA_PAUTA = TABELA_PAUTA + 1;\n"
                   "  QORDA.PKG_TESTE.SET_EMPRESA(:t * 2);\n"
                   "  NULL;\n"
                   "END;");
    // One value serves both uses of :t. The insert stores 4 and the update raises it to 5 and the
    // existing 7 to 8, while SET_EMPRESA receives 4 * 2 = 8. The row count is 1 inserted + 2
    // updated = 3; the call and NULL; add nothing.
    q->ParamByName("t").SetAsInteger(4);
    q->ExecSQL();
    EXPECT_EQ(q->RowsAffected(), 3);
    EXPECT_EQ(Select("SELECT TABELA_PAUTA FROM QORDA.CONFIG_QORDA ORDER BY 1"),
              (Rows{{"5"}, {"8"}}));
    EXPECT_EQ(Select("SELECT QORDA.PKG_TESTE.GET_EMPRESA FROM DUAL"), Rows{{"8"}});
}

TEST_P(Blocks, AFailingStepUndoesTheWholeBlock) {
    const std::string block = "BEGIN INSERT INTO QORDA.CONFIG_QORDA VALUES ('N', 1); "
                              "DELETE QORDA_VEN.PRODUTO WHERE CODIGO_PRODUTO > 0; "
                              "QORDA.PKG_TESTE.FALHA('ORA-20001: falhou'); END;";
    try {
        Exec(block);
        FAIL() << "no error";
    } catch (const db::EDatabaseError& e) {
        // The text passed to FALHA must arrive in the engine's message, as callers would see an
        // error raised by a procedure.
        EXPECT_NE(e.EngineMessage().find("ORA-20001: falhou"), std::string::npos) << e.what();
        EXPECT_EQ(e.Statement(), block + "\n"); // the statement lines as the query holds them
    }
    // Both steps before the failing call had worked, so one configuration row and three products
    // show that they were undone.
    EXPECT_EQ(ConfigCount(), "1");
    EXPECT_EQ(Select("SELECT COUNT(*) FROM QORDA_VEN.PRODUTO"), Rows{{"3"}});
}

TEST_P(Blocks, ProcedureWithoutArguments) {
    // Lower case and a call without parentheses are both accepted.
    Exec("begin qorda.pkg_teste.limpa; end;");
    EXPECT_EQ(ConfigCount(), "0");
}

TEST_P(Blocks, UnknownProcedureIsAnErrorNamingIt) {
    try {
        Exec("BEGIN QORDA.PKG_NENHUM.FAZ(1); END;");
        FAIL() << "no error";
    } catch (const db::EDatabaseError& e) {
        EXPECT_NE(e.EngineMessage().find("QORDA.PKG_NENHUM.FAZ"), std::string::npos) << e.what();
    }
}

QORDA_ON_BOTH_BACKENDS(Blocks);

} // namespace
} // namespace dbtest
