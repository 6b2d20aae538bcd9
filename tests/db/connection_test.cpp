// The connection interface both engines implement, as the package objects, the schema builder and
// the demo loader use it: statements with binds and bytes, the bulk load, savepoints.

#include "testobjects.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/transaction.h"
#include "rtl/datetime.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dbtest {
namespace {

// These tests use the engine's connection directly, so statements are not translated: placeholders
// are $1 on the server and ?1 on the file, and table names must come from Empresa(). Results are
// often read back through Select or Query, which do take Oracle text.
class Connections : public DbFixture {
protected:
    db::Connection& Engine() { return database_->Engine(); }
    // Engine text as it stands: the file and the server name the schema's table differently.
    std::string Empresa() const {
        return OnServer() ? "QORDA_FIS.EMPRESA" : "\"QORDA_FIS.EMPRESA\"";
    }
    // Lists the company codes in order, each followed by a space. The fixture starts with "1 2 ".
    std::string Codes() {
        std::string codes;
        for (const auto& row : Select("SELECT CODIGO_EMPRESA FROM QORDA_FIS.EMPRESA ORDER BY 1"))
            codes += row[0] + " ";
        return codes;
    }
};

TEST_P(Connections, AStatementBindsStepsAndReads) {
    auto insert =
        Engine().Prepare("INSERT INTO " + Empresa() + " (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (" +
                         (OnServer() ? "$1, $2)" : "?1, ?2)"));
    // One prepared statement serves both rows. Parameters are numbered from 1, while the columns
    // read further down are numbered from 0.
    for (const int code : {3, 4}) {
        insert->Bind(1, rtl::Variant(code));
        insert->Bind(2, rtl::Variant("Empresa " + std::to_string(code)));
        // Step returns true only when there is a row to read, so an INSERT gives false. Reset then
        // makes the statement ready for the next values.
        EXPECT_FALSE(insert->Step());
        insert->Reset();
    }
    auto select = Engine().Prepare(
        "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE FROM " + Empresa() +
        " WHERE CODIGO_EMPRESA >= " + (OnServer() ? "$1" : "?1") + " ORDER BY CODIGO_EMPRESA");
    // The bound 2 leaves out company 1, so the fixture's second company and the two new ones
    // remain.
    select->Bind(1, rtl::Variant(2));
    std::vector<std::string> names;
    while (select->Step()) {
        // RAMO_ATIVIDADE is null in all three rows, and Kind reports that without reading the
        // value.
        EXPECT_EQ(select->Kind(2), db::ColumnKind::Null);
        names.push_back(select->Value(1).AsString());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Distribuidora Dois", "Empresa 3", "Empresa 4"}));
    ASSERT_EQ(select->ColumnCount(), 3);
    // The server returns unquoted names in lower case, so the name is raised before the
    // comparison.
    std::string name = select->ColumnName(1);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(name, "RAZAO_SOCIAL");
    if (!OnServer()) // the file keeps the declared type of a table's column
        EXPECT_EQ(select->DeclaredType(1), "VARCHAR2(60)");
    // A statement the engine refuses raises, naming it.
    EXPECT_THROW(Engine().Prepare("SELECT NO_SUCH_COLUMN FROM " + Empresa())->Step(),
                 db::EDatabaseError);
}

TEST_P(Connections, BytesComeBackAsTheyWent) {
    // A picture, bytes that read as the server's escaped bytea text, and none at all.
    const std::vector<std::string> cases = {std::string("\x89PNG\r\n\x1a\n\0\xff", 10),
                                            "\\x4142 \\\\", ""};
    // Both statements are prepared once and reused for every case, so a value left over from an
    // earlier round would show.
    auto update =
        Engine().Prepare("UPDATE " + Empresa() + " SET LOGOTIPO = " + (OnServer() ? "$1" : "?1") +
                         " WHERE CODIGO_EMPRESA = 2");
    auto select =
        Engine().Prepare("SELECT LOGOTIPO FROM " + Empresa() + " WHERE CODIGO_EMPRESA = 2");
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        update->BindBytes(1, bytes);
        update->Step();
        update->Reset();
        // The select still stands on the previous round's row. Without the reset, Step would go on
        // from there instead of reading the updated value.
        select->Reset();
        ASSERT_TRUE(select->Step());
        // The empty case must come back as bytes of length zero and not as null, unlike empty
        // text, which the Oracle rules turn into null.
        EXPECT_EQ(select->Kind(0), db::ColumnKind::Bytes);
        EXPECT_EQ(select->Value(0).AsString(), bytes);
    }
}

TEST_P(Connections, ABulkLoadWritesEveryRowAsGiven) {
    const rtl::TDateTime founded = rtl::EncodeDateTime(2024, 2, 29, 23, 59, 58, 0);
    {
        db::Transaction transaction(*database_);
        // The loader takes the dotted name in the same form on both engines, so Empresa() is not
        // used here.
        auto loader = Engine().Load("QORDA_FIS.EMPRESA",
                                    {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "LOGOTIPO", "FUNDACAO"});
        // Tab, line break and backslash are the characters that a text format such as PostgreSQL's
        // COPY has to escape, and the bytes add zero and 255. A missing escape would split or
        // change the row.
        const std::vector<db::Cell> full = {7, "tab\there, line\nthere, back\\slash",
                                            db::Bytes{0, 9, 10, 92, 255}, founded};
        const std::vector<db::Cell> empty = {8, nullptr, nullptr, nullptr};
        loader->Add(full);
        loader->Add(empty);
        // One cell for four columns is refused, but the loader stays usable: Finish still writes
        // the two complete rows.
        EXPECT_THROW(loader->Add(std::vector<db::Cell>{9}), db::EDatabaseError);
        loader->Finish();
        transaction.Commit();
    }
    EXPECT_EQ(Codes(), "1 2 7 8 ");
    auto row = Query("SELECT RAZAO_SOCIAL, LOGOTIPO, FUNDACAO FROM QORDA_FIS.EMPRESA "
                     "WHERE CODIGO_EMPRESA = 7");
    row->Open();
    EXPECT_EQ(row->Fields(0).AsString(), "tab\there, line\nthere, back\\slash");
    // The length is given because the first byte is zero, and a plain literal would make an empty
    // string.
    EXPECT_EQ(row->Fields(1).AsBytes(), std::string("\0\t\n\\\xff", 5));
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", row->Fields(2).AsDateTime()),
              "2024-02-29 23:59:58");
    auto nulls = Query("SELECT RAZAO_SOCIAL, LOGOTIPO, FUNDACAO FROM QORDA_FIS.EMPRESA "
                       "WHERE CODIGO_EMPRESA = 8");
    nulls->Open();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(nulls->Fields(i).IsNull()) << i;
    // Names go into the statement's text: anything but a plain name is refused.
    EXPECT_THROW(Engine().Load("QORDA_FIS.EMPRESA; DROP TABLE X", {"CODIGO_EMPRESA"}),
                 db::EDatabaseError);
    // Column names are checked like the table name, since both become part of the statement.
    EXPECT_THROW(Engine().Load("QORDA_FIS.EMPRESA", {"CODIGO_EMPRESA) --"}), db::EDatabaseError);
}

TEST_P(Connections, ASavepointUndoesOnlyWhatFollowsIt) {
    {
        db::Transaction transaction(*database_);
        Exec("DELETE FROM QORDA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1");
        // Company 1 is deleted before this point and company 2 after it, so going back to the
        // savepoint must restore only company 2.
        Engine().Savepoint("before_two");
        Exec("DELETE FROM QORDA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2");
        Engine().RollbackToSavepoint("before_two");
        // Rolling back to a savepoint leaves it in place, so it is released separately before the
        // commit.
        Engine().ReleaseSavepoint("before_two");
        transaction.Commit();
    }
    EXPECT_EQ(Codes(), "2 ");
    // A savepoint name cannot be bound and goes into the text, so anything but a plain name is
    // refused, the empty name included. The codes read afterwards show that the DELETE inside the
    // name did not run.
    EXPECT_THROW(Engine().Savepoint("x; DELETE FROM QORDA_FIS.EMPRESA"), db::EDatabaseError);
    EXPECT_THROW(Engine().Savepoint(""), db::EDatabaseError);
    EXPECT_EQ(Codes(), "2 ");
}

TEST_P(Connections, WorkInASavepointStaysWholeOrNotAtAll) {
    {
        db::Transaction transaction(*database_);
        // When the function returns normally its work is kept and becomes part of the surrounding
        // transaction.
        Engine().InSavepoint(
            "keep", [this] { Exec("DELETE FROM QORDA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"); });
        EXPECT_THROW(Engine().InSavepoint("undo",
                                          [this] {
                                              Exec("DELETE FROM QORDA_FIS.EMPRESA "
                                                   "WHERE CODIGO_EMPRESA = 2");
                                              // Thrown after the DELETE has run, so there is
                                              // something to undo. InSavepoint must pass the
                                              // exception on and leave the transaction usable,
                                              // because the commit below still has to keep the
                                              // first deletion.
                                              throw rtl::Exception("half-way");
                                          }),
                     rtl::Exception);
        transaction.Commit();
    }
    EXPECT_EQ(Codes(), "2 ");
}

QORDA_ON_BOTH_BACKENDS(Connections);

} // namespace
} // namespace dbtest
