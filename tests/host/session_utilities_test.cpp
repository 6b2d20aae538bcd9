// The session utilities on a fixture database bound to the data module's connection.

#include "enginefixture.h"

#include "datamodule/U_Datamodule_Library.h"

#include "app/application.h"
#include "db/dberror.h"
#include "rtl/datetime.h"
#include "rtl/exceptions.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Each TEST_P below runs once per engine, on a fresh database bound to a fresh data module.
class SessionUtilitiesTest : public ::testing::TestWithParam<db::Target> {
protected:
    void SetUp() override {
        // Has to come first: a test that stops here has created no module, and TearDown still
        // runs, which is why it checks module_ before closing.
        HOST_NEED_ENGINE(GetParam());
        app::Application().EnsureWindow();
        module_ = std::make_unique<TDataModule_Library>();
        DataModule_Library = module_.get();
        fixture_.Bind(module_->Database1);
    }
    void TearDown() override {
        if (module_)
            module_->Database1.Close();
        DataModule_Library = nullptr;
        rtl::SetClock({});
    }

    // Declared before module_ so that it outlives the module bound to it.
    hosttest::EngineDatabase fixture_{GetParam()};
    std::unique_ptr<TDataModule_Library> module_;
};

// The search resumes after the inserted text. With "a" replaced by "aa", "aaa" gives six letters;
// searching the inserted text again would never end. An empty search text leaves the input
// unchanged.
TEST(TextUtilitiesTest, SubstituirTextoNeverSearchesInsertedText) {
    struct Case {
        const char* texto;
        const char* procurado;
        const char* novo;
        const char* expected;
    };
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"abc", "x", "y", "abc"},
        {"*BDE*USER NAME", "*BDE*", "", "USER NAME"},
        {"*BDE*X*BDE*", "*BDE*", "", "X"},
        {"Abc abc", "abc", "x", "Abc x"}, // case-sensitive
        {"abc", "", "x", "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SubstituirTexto(c.texto, c.procurado, c.novo), c.expected) << c.texto;
    }
}

// Lines are trimmed and joined by one blank, so "primeira", an empty line and "terceira" end up
// two blanks apart. Blanks at the ends are dropped: a text of empty lines gives "".
TEST(TextUtilitiesTest, JuntarLinhasTrimsEachLineAndKeepsABlankPerEmptyLine) {
    struct Case {
        const char* texto;
        const char* expected;
    };
    const Case cases[] = {
        {"  primeira  \r\n\r\n terceira\t", "primeira  terceira"},
        {"uma\nduas\ntres", "uma duas tres"},
        {"", ""},
        {"\r\n  \r\n", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JuntarLinhas(c.texto), c.expected) << c.texto;
    }
}

// Relies on the other tests putting the global back to null in their TearDown.
TEST(TextUtilitiesTest, NomeEmpresaOfZeroOrNegativeNeedsNoDatabase) {
    // No data module and no connection: a query would fail.
    ASSERT_EQ(DataModule_Library, nullptr);
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(NomeEmpresa(-1), "<Todas>");
}

// The accented letter must change too, from í to Í, which SQLite's built-in UPPER does not do. An
// unknown company gives an empty name, not an error.
TEST_P(SessionUtilitiesTest, NomeEmpresaGivesTheLegalNameInUpperCase) {
    EXPECT_EQ(NomeEmpresa(1), "FRIGORÍFICO MORVELO LTDA");
    EXPECT_EQ(NomeEmpresa(99), "");
}

// A row counts as marked only if its name begins with *BDE* in capitals. The rows are inserted out
// of order, and the third argument decides: USER NAME has 1 and comes before LANGUAGE with 2. The
// marker is removed wherever it occurs in a name, so "*BDE*TWICE*BDE*" becomes TWICE.
TEST_P(SessionUtilitiesTest, LerParametrosSessaoConsumesOnlyTheMarkedRowsInOrder) {
    fixture_.AddSessionRow("*BDE*LANGUAGE", "3", 2);
    fixture_.AddSessionRow("*BDE*USER NAME", "VENDAS", 1);
    fixture_.AddSessionRow("X*BDE*MIDDLE", "kept", 0);
    fixture_.AddSessionRow("*bde*lower", "kept", 0.5);
    fixture_.AddSessionRow("*BDE*TWICE*BDE*", "both", 3);

    EXPECT_EQ(LerParametrosSessao(), "USER NAME=VENDAS\nLANGUAGE=3\nTWICE=both\n");
    // Three of the five rows were consumed; the two without a leading marker stay.
    EXPECT_EQ(fixture_.Scalar("SELECT COUNT(*) FROM \"QORDA.QORDA_SESSION\""), "2");
    EXPECT_EQ(fixture_.Scalar("SELECT NAME FROM \"QORDA.QORDA_SESSION\" WHERE N_VALUE = 0"),
              "X*BDE*MIDDLE");
    EXPECT_EQ(fixture_.Scalar("SELECT NAME FROM \"QORDA.QORDA_SESSION\" WHERE N_VALUE = 0.5"),
              "*bde*lower");
    // A second call finds nothing, because reading the parameters also deletes them.
    EXPECT_EQ(LerParametrosSessao(), "");
}

TEST_P(SessionUtilitiesTest, ConsultaValorAddsTheConditionOnlyWhenGiven) {
    EXPECT_EQ(
        ConsultaValor("QORDA_FIS.EMPRESA", "RAMO_ATIVIDADE", "CODIGO_EMPRESA", "", 3).AsString(),
        "DISTRIBUIDOR");
    EXPECT_TRUE(
        ConsultaValor("QORDA_FIS.EMPRESA", "RAMO_ATIVIDADE", "CODIGO_EMPRESA", "", 42).IsNull());
    // Company 3 exists, but its name does not begin with "Frig", so the extra condition turns a
    // found value into null.
    EXPECT_TRUE(ConsultaValor("QORDA_FIS.EMPRESA", "RAMO_ATIVIDADE", "CODIGO_EMPRESA",
                              "RAZAO_SOCIAL LIKE 'Frig%'", 3)
                    .IsNull());
    // A key typed by a user is bound, never spliced into the statement: the file finds no such
    // number, the server refuses it as one (as Oracle does).
    const auto typed = [] {
        // Spliced in, this text would make the condition true for every row and return some
        // company's value.
        return ConsultaValor("QORDA_FIS.EMPRESA", "RAMO_ATIVIDADE", "CODIGO_EMPRESA", "",
                             "1 OR 1=1");
    };
    if (fixture_.OnServer())
        EXPECT_THROW(typed(), db::EDatabaseError);
    else
        EXPECT_TRUE(typed().IsNull());
}

// The column name may be given in lower case. An unknown column raises, whereas a missing
// configuration row only gives null.
TEST_P(SessionUtilitiesTest, LerConfiguracaoReadsOneColumnAndRaisesForAnUnknownOne) {
    EXPECT_EQ(LerConfiguracao("calculo_faturamento").AsString(), "S");
    EXPECT_THROW(LerConfiguracao("nao_existe"), db::EDatabaseError);
    fixture_.Exec("DELETE FROM \"QORDA.CONFIG_QORDA\"");
    EXPECT_TRUE(LerConfiguracao("tabela_pauta").IsNull());
}

TEST_P(SessionUtilitiesTest, RamoAtividadeAndTheSessionCompany) {
    EXPECT_EQ(RamoAtividade(1), "FRIGORIFICO");
    EXPECT_EQ(RamoAtividade(5), "");
    module_->SetEmpresa(3);
    const auto company = EmpresaAtual();
    EXPECT_EQ(company.Type(), rtl::VarType::Integer);
    EXPECT_EQ(company.AsInteger(), 3);
}

TEST_P(SessionUtilitiesTest, DataServidorReadsTheServerClock) {
    if (fixture_.OnServer()) {
        // The server keeps its own clock: the one of this machine, to a few seconds.
        const double now = rtl::Now().value;
        // Date values count days, so 5.0 / 86400 is five seconds.
        EXPECT_NEAR(DataServidor().value, now, 5.0 / 86400);
        return;
    }
    const auto moment = rtl::EncodeDateTime(2026, 12, 15, 10, 30, 0);
    rtl::SetClock([moment] { return moment; });
    // A tolerance of 1e-9 days is under a tenth of a millisecond.
    EXPECT_NEAR(DataServidor().value, moment.value, 1e-9);
}

// A null logo, unreadable bytes and a failing query all have to end in a null result, with no
// exception reaching the caller.
TEST_P(SessionUtilitiesTest, LogotipoEmpresaNeverFails) {
    module_->SetEmpresa(1);
    EXPECT_EQ(LogotipoEmpresa(), nullptr); // NULL logo

    // Width and height differ, so swapped dimensions would be noticed.
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    fixture_.Exec("UPDATE \"QORDA_FIS.EMPRESA\" SET LOGOTIPO = " +
                  fixture_.BlobLiteral(png.toHex().toStdString()) + " WHERE CODIGO_EMPRESA = 1");
    const auto logo = LogotipoEmpresa();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(8, 4));

    fixture_.Exec("UPDATE \"QORDA_FIS.EMPRESA\" SET LOGOTIPO = " +
                  fixture_.BlobLiteral("00112233") + " WHERE CODIGO_EMPRESA = 1");
    EXPECT_EQ(LogotipoEmpresa(), nullptr); // unreadable picture
    // Comes last, because the company table can no longer be found under its name afterwards.
    fixture_.Exec("ALTER TABLE \"QORDA_FIS.EMPRESA\" RENAME TO EMPRESA_ANTIGA");
    EXPECT_EQ(LogotipoEmpresa(), nullptr); // database error
}

TEST(DataModuleTest, DesignTimeParametersAndMaskedPassword) {
    const auto params = TDataModule_Library::DesignTimeParams();
    // Fatal, because the checks below read entries up to index 20.
    ASSERT_EQ(params.Count(), 21);
    EXPECT_EQ(params[0], "NET PROTOCOL=TNS");
    EXPECT_EQ(params[17], "DEFAULT COMPANY=1");
    EXPECT_EQ(params.Names(18), "SERVER NAME");
    EXPECT_EQ(params.Names(19), "USER NAME");
    EXPECT_EQ(params.Names(20), "PASSWORD");

    rtl::TStringList secret;
    secret.Add("USER NAME=QORDA");
    secret.Add("PASSWORD=s3nh4");
    // The mask has eight asterisks for a password of five characters, so it does not give away the
    // length.
    const auto shown = MaskedParams(secret);
    EXPECT_EQ(shown.find("s3nh4"), std::string::npos);
    EXPECT_NE(shown.find("PASSWORD=********"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BothEngines, SessionUtilitiesTest,
                         ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),
                         hosttest::BackendName);

} // namespace
