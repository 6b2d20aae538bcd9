// qorda-host check-server on the test server: a demo made by init-db has everything; a database
// that lost an index the lookups rely on, or holds a table never analysed, is named for it.

#include "childprocess.h"
#include "scratchserver.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the real program as a child process, so the tests see its exit code and its printed lines
// just as a user would.
testsupport::ChildResult Host(const std::vector<std::string>& arguments) {
    return testsupport::RunProgram(QORDA_HOST_EXE, arguments);
}

TEST(CheckServer, NamesWhatTheLibraryNeedsAndMisses) {
    QORDA_NEED_POSTGRES(uri);
    peers::ScratchDatabase scratch(*uri);
    const auto created = Host({"init-db", "--db", scratch.Uri()});
    ASSERT_EQ(created.exitCode, 0) << created.out << created.err;

    const auto complete = Host({"check-server", "--db", scratch.Uri()});
    EXPECT_EQ(complete.exitCode, 0) << complete.out << complete.err;
    EXPECT_NE(complete.out.find("orafce: "), std::string::npos) << complete.out;
    EXPECT_NE(complete.out.find("Nothing missing."), std::string::npos) << complete.out;

    // Declared after the scratch database, so the connection is closed before that database is
    // torn down.
    const std::unique_ptr<PGconn, void (*)(PGconn*)> admin(PQconnectdb(scratch.Uri().c_str()),
                                                           PQfinish);
    // Each of the four statements causes one of the lines expected below: dropping the constraint
    // also drops the index behind it, the new table has never been analysed, and two functions go.
    peers::RunOnServer(admin.get(),
                       "ALTER TABLE qorda_ven.item_saida_produto DROP CONSTRAINT "
                       "item_saida_produto_sequencial_nota_saida_item_key; "
                       "CREATE TABLE qorda_ven.novidade (x integer); "
                       "DROP FUNCTION qorda_mat.pkg_saldo_estoque__ppl_saldo_estoque_atual; "
                       "DROP FUNCTION qorda.pkg_erro__mensagem_erro",
                       PGRES_COMMAND_OK);
    const auto lacking = Host({"check-server", "--db", scratch.Uri()});
    EXPECT_EQ(lacking.exitCode, 1) << lacking.out << lacking.err;
    // The closing count matters as much as the names: "4 missing" shows that nothing else was
    // reported besides these four.
    for (const char* missing :
         {"MISSING: index on qorda_ven.item_saida_produto (sequencial_nota_saida)",
          "MISSING: statistics of qorda_ven.novidade",
          "MISSING: server object qorda_mat.pkg_saldo_estoque__ppl_saldo_estoque_atual",
          "MISSING: server object qorda.pkg_erro__mensagem_erro", "4 missing"})
        EXPECT_NE(lacking.out.find(missing), std::string::npos) << missing << "\n" << lacking.out;

    // Exit code 2 is kept apart from 1, which means a check that ran and found gaps. Here no check
    // can run: the first call names no database, the second a file and not a server.
    EXPECT_EQ(Host({"check-server"}).exitCode, 2);
    EXPECT_EQ(Host({"check-server", "--db", "demo.db"}).exitCode, 2);
}

} // namespace
