// SET ROLE ... IDENTIFIED BY: checked against the deployment setting, the password never shown.

#include "db/sqliteengine.h"
#include "testobjects.h"

#include "db/dberror.h"
#include "db/secretmask.h"

namespace dbtest {
namespace {

class Roles : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // Only the upper-case name is known here, so a role written in lower case must be folded
        // before this is asked. An empty answer means the role has no password set.
        db::SetRolePasswordProvider([](std::string_view role) -> std::optional<std::string> {
            if (role == "QORDA_USER")
                return std::string("Sen#a-Certa");
            return std::nullopt;
        });
    }
    void TearDown() override {
        // The provider is set for the whole process, not for one connection, so without this it
        // would stay in place for later tests.
        db::SetRolePasswordProvider({});
        DbFixture::TearDown();
    }
    // Returns an empty string when the statement succeeds. Only database errors are caught; any
    // other exception fails the test.
    std::string ErrorOf(const std::string& sql, const ParamList& params = {}) {
        try {
            Exec(sql, params);
        } catch (const db::EDatabaseError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_P(Roles, TheRightPasswordEnablesTheRole) {
    // The password holds # and -, so it stands in double quotes here. The next statement gives the
    // role in lower case and the password as a bound parameter.
    EXPECT_NO_THROW(Exec("SET ROLE QORDA_USER IDENTIFIED BY \"Sen#a-Certa\""));
    EXPECT_NO_THROW(Exec("set role qorda_user identified by :senha", {{"senha", "Sen#a-Certa"}}));
    if (!OnServer()) { // the embedded engine keeps the enabled role with its connection
        // Works on the handle that connection_ still owns. The role was last enabled in lower
        // case, so the upper-case value below shows the folding.
        db::SqliteConnection file(connection_.get(), db::SqliteConnection::Hold::View);
        EXPECT_EQ(db::ConnectionValue(file, "SESSION_ROLE").AsString(), "QORDA_USER");
    }
}

TEST_P(Roles, AWrongPasswordFailsWithoutShowingIt) {
    const auto error = ErrorOf("SET ROLE QORDA_USER IDENTIFIED BY SenhaErrada-123");
    // ORA-01979 stands for a wrong or missing password. Neither the attempted password nor the
    // right one may appear in the text, only the mask in the quoted statement.
    EXPECT_NE(error.find("ORA-01979"), std::string::npos) << error;
    EXPECT_EQ(error.find("SenhaErrada"), std::string::npos) << error;
    EXPECT_NE(error.find("IDENTIFIED BY ********"), std::string::npos) << error;
    EXPECT_EQ(error.find("Sen#a-Certa"), std::string::npos) << error;
    const auto bound = ErrorOf("SET ROLE QORDA_USER IDENTIFIED BY :s", {{"s", "errada"}});
    EXPECT_NE(bound.find("ORA-01979"), std::string::npos) << bound;
    // Leaving out IDENTIFIED BY counts as a failed password, not as an unknown role.
    EXPECT_NE(ErrorOf("SET ROLE QORDA_USER").find("ORA-01979"), std::string::npos);
}

TEST_P(Roles, AnUnknownRoleOrNoSettingFails) {
    EXPECT_NE(ErrorOf("SET ROLE OUTRO IDENTIFIED BY x").find("ORA-01919"), std::string::npos);
    // With no provider even the right password is refused, with the same ORA-01919 as an unknown
    // role. A missing setting therefore denies the role.
    db::SetRolePasswordProvider({});
    EXPECT_NE(ErrorOf("SET ROLE QORDA_USER IDENTIFIED BY \"Sen#a-Certa\"").find("ORA-01919"),
              std::string::npos);
}

TEST_P(Roles, NoErrorTextRepeatsThePassword) {
    // Each of these fails somewhere else in the layer: the rewriter, the block runner, the role
    // check. None may show the password, however it is spelled.
    const std::vector<std::string> statements = {
        "BEGIN SET ROLE QORDA_USER IDENTIFIED BY Segredo-Azul99; END;",
        "begin\n  set role qorda_user identified by \"Segredo-Azul99\";\nend;",
        "BEGIN NULL; SET ROLE QORDA_USER IDENTIFIED BY 'Segredo-Azul99'; END",
        "SET ROLE QORDA_USER IDENTIFIED BY Segredo-Azul99 EXTRA",
        "SET ROLE QORDA_USER IDENTIFIED BY Segredo-Azul99",
    };
    for (const auto& statement : statements) {
        const auto error = ErrorOf(statement);
        // Without this check a statement that succeeded would pass the two searches below, since
        // an empty text contains nothing.
        EXPECT_FALSE(error.empty()) << statement;
        // The two halves are looked for separately, so a message that cuts the password at the
        // hyphen or masks only one part also fails.
        EXPECT_EQ(error.find("Segredo"), std::string::npos) << error;
        EXPECT_EQ(error.find("Azul99"), std::string::npos) << error;
        EXPECT_NE(error.find(db::kSecretMask), std::string::npos) << error;
    }
}

TEST(SecretMask, MasksEverythingAfterIdentifiedBy) {
    // The mask runs to the end of the statement, so the ", s" after the password goes too. A
    // placeholder such as :p is kept because it shows no value, and the same words inside a string
    // literal are left alone.
    EXPECT_EQ(db::MaskSecrets("set role r identified by abc-def, s"),
              "set role r identified by ********");
    EXPECT_EQ(db::MaskSecrets("SET ROLE R IDENTIFIED BY :p"), "SET ROLE R IDENTIFIED BY :p");
    EXPECT_EQ(db::MaskSecrets("SELECT 'identified by x' FROM DUAL"),
              "SELECT 'identified by x' FROM DUAL");
}

// A message may quote the password without the words IDENTIFIED BY. The statement is therefore
// passed along to tell which text to hide, and the quotes around it stay.
TEST(SecretMask, AMessageQuotingAPieceOfThePasswordIsMaskedToo) {
    const std::string statement = "SET ROLE R IDENTIFIED BY \"Cofre#Forte\" , x";
    EXPECT_EQ(db::MaskMessage("syntax error at or near \"Cofre#Forte\"", statement),
              "syntax error at or near \"********\"");
    EXPECT_EQ(db::MaskMessage("bad: SET ROLE R IDENTIFIED BY abc", "SET ROLE R IDENTIFIED BY abc"),
              "bad: SET ROLE R IDENTIFIED BY ********");
    // A statement without a password leaves the message unchanged.
    EXPECT_EQ(db::MaskMessage("no such table: X", "SELECT * FROM X"), "no such table: X");
    // The exception masks its texts itself when built from an engine message and a statement, so
    // code that raises it need not do so first.
    const db::EDatabaseError error("near \"Cofre#Forte\": syntax error", statement);
    EXPECT_EQ(std::string(error.what()).find("Cofre"), std::string::npos) << error.what();
    EXPECT_EQ(error.EngineMessage().find("Cofre"), std::string::npos);
}

QORDA_ON_BOTH_BACKENDS(Roles);

} // namespace
} // namespace dbtest
