// TF_RTabelaPrecoMultiplas on the fixture database, driven through its widgets: the show steps,
// the restore of the saved filters, the field checks and searches, the settings file written on
// close, the preview's lifetime and the clock check of the entry point.

#include "childprocess.h"
#include "fixture.h"

#include "pricereport/AbrirRTabelaPrecoMultiplas.h"
#include "pricereport/U_RTabelaPrecoMultiplas.h"

#include "app/application.h"
#include "app/messages.h"
#include "app/modal.h"
#include "datamodule/U_Datamodule_Library.h"
#include "forms/NumEdit.h"
#include "forms/U_Preview.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "rtl/datetime.h"
#include "rtl/exceptions.h"
#include "scopedenv.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ven119test::BancoVEN119;

// %1 takes the table text as the user typed it; MensagemTabela fills it in.
constexpr const char* kMensagemTabela = "Atenção! Tabela %1 não localizada. A Tabela precisa "
                                        "estar Ativa, com situação Fechada e ser do Tipo Único!";

std::string MensagemTabela(const std::string& numero) {
    return QString::fromUtf8(kMensagemTabela).arg(QString::fromStdString(numero)).toStdString();
}

// Holds what the window needs around it: a private settings folder, the data module and search
// window behind the two global pointers, and a script that records messages in place of a user.
// Tests prepare the database or the settings file first and then call Mostrar, because the window
// reads both while it is being shown.
class WindowTest : public ::testing::TestWithParam<db::Target> {
protected:
    void SetUp() override {
        // Kept first: TearDown restores it also after a skip.
        temTmpdir_ = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        tmpdirAntigo_ = qgetenv("XDG_RUNTIME_DIR");
        if (GetParam() == db::Target::PostgreSQL) {
            QORDA_NEED_POSTGRES(uri);
        }
        ASSERT_TRUE(pasta_.isValid());
        // The window keeps its settings file in this folder. Without the change the tests would
        // read and overwrite the filters of whoever runs them.
        qputenv("XDG_RUNTIME_DIR", pasta_.path().toUtf8());
        app::Application().EnsureWindow();
        module_ = std::make_unique<TDataModule_Library>();
        DataModule_Library = module_.get();
        // The connection is in place before the company is chosen, and both before a test builds a
        // window.
        banco_.Share(module_->Database1);
        module_->SetEmpresa(ven119test::kEmpresaLotes);
        pesquisa_ = std::make_unique<TF_PesquisaGlobal5>();
        F_PesquisaGlobal5 = pesquisa_.get();
    }
    void TearDown() override {
        // The window goes first, while the data module, the connection and the search window it
        // works with still exist. The global pointer to the search window is cleared before its
        // object is destroyed.
        janela_.reset();
        F_PesquisaGlobal5 = nullptr;
        pesquisa_.reset();
        // After a skip SetUp has returned before making the module, so the pointer may be null
        // here.
        if (module_)
            module_->Database1.Close();
        DataModule_Library = nullptr;
        // qgetenv gives an empty array both for an unset variable and for an empty one, so the
        // flag is needed to put back the right one of the two.
        if (temTmpdir_) {
            qputenv("XDG_RUNTIME_DIR", tmpdirAntigo_);
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
        }
        // The clock and its offset belong to the process, not to the fixture; left changed, they
        // would carry over into the next test.
        rtl::SetClock({});
        pricereport::SetDeslocamentoRelogioLocal(0);
    }

    QString Pasta() const { return pasta_.path(); }
    QString Arquivo() const { return pasta_.path() + "/FILTROS_VEN119.ini"; }
    // Call it before Mostrar. The ASSERT leaves this helper only, not the test that called it. The
    // file is flushed and closed when `file` goes out of scope.
    void GravarFiltros(const std::string& texto) {
        QFile file(Arquivo());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(texto.c_str());
    }
    // Replaces the window of an earlier call, so a reference obtained from that call is dangling
    // afterwards. The wait matters because the field checks depend on focus, and focus changes
    // need an active window.
    TF_RTabelaPrecoMultiplas& Mostrar() {
        janela_ = std::make_unique<TF_RTabelaPrecoMultiplas>();
        janela_->show();
        janela_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela_.get()));
        return *janela_;
    }
    // Lists the texts since the start of the test, oldest first; nothing resets them between
    // windows.
    std::vector<std::string> Mensagens() const {
        std::vector<std::string> textos;
        for (const auto& m : mensagens_.Shown()) {
            textos.push_back(m.text);
        }
        return textos;
    }
    // Types `texto` into a table row and leaves it with Tab.
    void Digitar(QLineEdit& edit, const QString& texto) {
        // Focus has to be in the field first, since it is leaving it with Tab that sets off the
        // table check.
        edit.setFocus();
        edit.clear();
        QTest::keyClicks(&edit, texto);
        QTest::keyClick(&edit, Qt::Key_Tab);
    }

    QTemporaryDir pasta_;
    bool temTmpdir_ = false;
    QByteArray tmpdirAntigo_;
    // Declared before the module, the search window and the form, so it is destroyed after them.
    BancoVEN119 banco_{"VEN119_WINDOW", GetParam()};
    std::unique_ptr<TDataModule_Library> module_;
    std::unique_ptr<TF_PesquisaGlobal5> pesquisa_;
    app::MessageScript mensagens_;
    std::unique_ptr<TF_RTabelaPrecoMultiplas> janela_;
};

using testsupport::ScopedEnv;

std::string Texto(const QLabel* label) {
    return label->text().toStdString();
}

TEST_P(WindowTest, ShowWithoutSettingsFileGivesDefaults) {
    auto& w = Mostrar();
    EXPECT_EQ(w.windowTitle().toStdString(), "Relatório Múltiplas Tabelas de Preço");
    EXPECT_EQ(w.CodigoEmpresa(), ven119test::kEmpresaLotes);
    // Three companies, sorted by name and not by code, which is why company 3 comes first.
    EXPECT_EQ(w.cmbEmpresa->count(), 3);
    // The code through the mask "09" (sign place included), then the legal name.
    EXPECT_EQ(w.cmbEmpresa->currentText().toStdString(), "( 01) FRIGORIFICO TESTE LTDA");
    EXPECT_EQ(w.cmbEmpresa->itemText(0).toStdString(), "( 03) ATACADO SALDO S.A."); // by name
    // 10 is the default warehouse of company 1; its name is looked up during the show.
    EXPECT_EQ(w.edtAlmoxarifado->Value(), 10);
    EXPECT_EQ(Texto(w.lblAlmoxarifado), "CAMARA FRIA 1");
    for (int i = 0; i < pricereport::kTabelas; ++i) {
        EXPECT_TRUE(w.edtTabela[i]->text().isEmpty());
        EXPECT_TRUE(w.txtTabela[i]->text().isEmpty());
    }
    EXPECT_FALSE(w.chkListarItensComEstoque->isChecked());
    EXPECT_FALSE(w.chkOcultarInformacaoEstoque->isChecked());
    EXPECT_EQ(w.ItemIndexQuebra(), 0);
    EXPECT_EQ(w.ItemIndexOrdenacao(), 0);
    EXPECT_TRUE(Mensagens().empty());
    EXPECT_FALSE(w.B_Exportar->isVisible());
    EXPECT_FALSE(w.B_Envia->isVisible());
}

// Without a session runtime folder the settings go to "qorda" in the user's cache folder, made
// for this user alone: never the shared temporary folder, where another user could plant a link
// under the fixed name.
TEST_P(WindowTest, SettingsLiveInTheUsersPrivateFolder) {
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    // An empty value is treated as unset when it is put back at the end. XDG_RUNTIME_DIR needs no
    // such copy, as TearDown restores it.
    const QByteArray antigo = qgetenv("XDG_CACHE_HOME");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    // The window is built but not shown. The path is worked out at each call, so the same object
    // gives another folder once the environment changes.
    TF_RTabelaPrecoMultiplas janela;
    const QString arquivo = janela.ArquivoFiltros();
    EXPECT_EQ(arquivo, cache.path() + "/qorda/FILTROS_VEN119.ini");
    // In Qt's permission flags the last two hexadecimal digits are group and others, so the mask
    // covers read, write and execute for both.
    EXPECT_EQ(QFileInfo(cache.path() + "/qorda").permissions() & 0x0077, 0);
    // A folder that does not exist has no permissions and would pass the check above; this one
    // shows that it was made.
    EXPECT_TRUE(QFileInfo(cache.path() + "/qorda").permissions().testFlag(QFile::WriteOwner));
    // The session's runtime folder wins when there is one.
    qputenv("XDG_RUNTIME_DIR", Pasta().toUtf8());
    EXPECT_EQ(janela.ArquivoFiltros(), Pasta() + "/FILTROS_VEN119.ini");
    if (antigo.isEmpty()) {
        qunsetenv("XDG_CACHE_HOME");
    } else {
        qputenv("XDG_CACHE_HOME", antigo);
    }
}

TEST_P(WindowTest, TabWalksTheFieldsInOrder) {
    auto& w = Mostrar();
    w.cmbEmpresa->setFocus();
    // The warehouse, the table rows from first to last, then the two check boxes. Each Tab goes to
    // whichever widget has the focus, so one wrong step also shifts those after it.
    std::vector<QWidget*> esperado{w.edtAlmoxarifado};
    esperado.insert(esperado.end(), w.edtTabela.begin(), w.edtTabela.end());
    esperado.push_back(w.chkListarItensComEstoque);
    esperado.push_back(w.chkOcultarInformacaoEstoque);
    for (QWidget* proximo : esperado) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), proximo) << proximo->objectName().toStdString();
    }
}

TEST_P(WindowTest, DefaultWarehouseZeroShowsTodosWithoutAQuery) {
    module_->SetEmpresa(ven119test::kEmpresaSemMetodo);
    // Any warehouse lookup would now fail and end the show steps before the restore.
    banco_.Exec("DROP VIEW \"QORDA_MAT.V_ALMOXARIFADO\"");
    // ORDEM is the last key to be restored, so finding it applied shows that the show steps ran to
    // their end.
    GravarFiltros("[FILTROS_VEN119]\nORDEM=1\n");
    auto& w = Mostrar();
    EXPECT_EQ(w.CodigoEmpresa(), ven119test::kEmpresaSemMetodo);
    EXPECT_EQ(Texto(w.lblAlmoxarifado), "<Todos>");
    EXPECT_EQ(w.ItemIndexOrdenacao(), 1);
    EXPECT_TRUE(Mensagens().empty());
}

TEST_P(WindowTest, DefaultWarehouseNotFoundStopsTheShowButOpens) {
    banco_.Exec("UPDATE \"QORDA_VEN.PARAMETROS\" SET ALMOXARIFADO_PADRAO = 20 "
                "WHERE CODIGO_EMPRESA = 1"); // warehouse 20 belongs to company 2
    // The same saved key as in the test above, here to show the opposite: the restore must not be
    // reached.
    GravarFiltros("[FILTROS_VEN119]\nORDEM=1\n");
    auto& w = Mostrar();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Mensagens(),
              std::vector<std::string>{"Almoxarifado não localizado para essa empresa!"});
    EXPECT_EQ(Texto(w.lblAlmoxarifado), "<Todos>");
    EXPECT_EQ(w.edtAlmoxarifado->Value(), 0);
    // Still empty because the show stopped before filling it.
    EXPECT_TRUE(w.TempDir().isEmpty());
    EXPECT_EQ(w.ItemIndexOrdenacao(), 0); // the saved filters were not restored
}

TEST_P(WindowTest, StoredTableThatNoLongerQualifiesStopsTheRestore) {
    // The texts of the tables are loaded first and then checked in order. 5 passes and gets its
    // description, 8 is refused and cleared, and that ends the restore: 6 keeps its text without a
    // description, and the boxes and options saved as 1 stay at their defaults.
    GravarFiltros("[FILTROS_VEN119]\nTABELA1=5\nTABELA2=8\nTABELA3=6\nTABELA4=\nTABELA5=\n"
                  "TABELA6=\nTABELA7=\nITENS_COM_ESTOQUE=1\nOCULTAR_ESTOQUE=1\nQUEBRA=1\n"
                  "ORDEM=1\n");
    auto& w = Mostrar();
    EXPECT_EQ(Texto(w.txtTabela[0]), "VAREJO");
    EXPECT_EQ(w.edtTabela[1]->text().toStdString(), "");
    EXPECT_EQ(Texto(w.txtTabela[1]), "");
    EXPECT_EQ(w.edtTabela[2]->text().toStdString(), "6"); // kept, not checked
    EXPECT_EQ(Texto(w.txtTabela[2]), "");
    EXPECT_EQ(Mensagens(), std::vector<std::string>{MensagemTabela("8")});
    EXPECT_FALSE(w.chkListarItensComEstoque->isChecked());
    EXPECT_FALSE(w.chkOcultarInformacaoEstoque->isChecked());
    EXPECT_EQ(w.ItemIndexQuebra(), 0);
    EXPECT_EQ(w.ItemIndexOrdenacao(), 0);
}

TEST_P(WindowTest, OnlyExactlyOneChecksABox) {
    // Section and key names match in any letter case. The boxes compare the text, so "1" followed
    // by a blank does not check one; the options convert to a number, so a blank before the 1 does
    // no harm.
    GravarFiltros("[filtros_ven119]\nitens_com_estoque=1 \nOCULTAR_ESTOQUE=1\nQUEBRA= 1\n"
                  "ORDEM=1\nTABELA2=  \n");
    auto& w = Mostrar();
    EXPECT_FALSE(w.chkListarItensComEstoque->isChecked());
    EXPECT_TRUE(w.chkOcultarInformacaoEstoque->isChecked());
    EXPECT_EQ(w.ItemIndexQuebra(), 1);
    EXPECT_EQ(w.ItemIndexOrdenacao(), 1);
    EXPECT_EQ(w.edtTabela[1]->text().toStdString(), "  "); // blanks: an empty row, no query
    EXPECT_TRUE(Mensagens().empty());
}

TEST_P(WindowTest, DamagedSettingsFileStopsTheRestoreWhereItFails) {
    struct Caso {
        const char* nome;
        const char* arquivo;
        const char* tabela1;
        bool estoque;
        int quebra;
        int ordem;
    };
    // The steps before the damage stay applied and those after it do not happen. With QUEBRA=x the
    // stock box is already checked, while ORDEM=1 further down is not reached. The cases without a
    // section heading show that the keys are read all the same, and the CRLF case that the
    // carriage return is not taken as part of a value.
    const Caso casos[] = {
        {"truncated", "[FILTROS_VEN119]\nTABELA1=5\nITENS_COM_ESTOQUE=1\nQUEB", "5", true, 0, 0},
        {"cut in a value", "[FILTROS_VEN119]\nTABELA1=5\nQUEBRA=1\nORDEM=", "5", false, 1, 0},
        {"non-numeric QUEBRA", "TABELA1=6\nITENS_COM_ESTOQUE=1\nQUEBRA=x\nORDEM=1\n", "6", true, 0,
         0},
        {"non-numeric ORDEM", "QUEBRA=1\nORDEM=1a\n", "", false, 1, 0},
        {"CRLF lines", "[FILTROS_VEN119]\r\nTABELA1=7\r\nQUEBRA=1\r\nORDEM=1\r\n", "7", false, 1,
         1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        GravarFiltros(caso.arquivo);
        auto& w = Mostrar();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.edtTabela[0]->text().toStdString(), caso.tabela1);
        // The description must be filled exactly when the table text is.
        EXPECT_EQ(w.txtTabela[0]->text().isEmpty(), std::string(caso.tabela1).empty());
        EXPECT_EQ(w.chkListarItensComEstoque->isChecked(), caso.estoque);
        EXPECT_EQ(w.ItemIndexQuebra(), caso.quebra);
        EXPECT_EQ(w.ItemIndexOrdenacao(), caso.ordem);
        // A damaged file ends the restore silently, unlike a table that no longer qualifies.
        EXPECT_TRUE(Mensagens().empty());
        janela_.reset();
        QFile::remove(Arquivo());
    }
}

TEST_P(WindowTest, EachDisqualifyingTableIsRefusedAndCleared) {
    // Table 15 is closed, not cancelled and priced by unit, so its company is the one reason left
    // to refuse it.
    banco_.Exec("INSERT INTO \"QORDA_VEN.TABELA_PRECO\" (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, "
                "CODIGO_EMPRESA, DESCRICAO, SITUACAO, CANCELADO, TIPO_PRECO) VALUES "
                "(20, 15, 2, 'SO DA OUTRA', 'F', 0, 'UN')");
    struct Caso {
        const char* motivo;
        const char* numero;
    };
    const Caso casos[] = {
        {"not closed", "8"},     {"cancelled", "9"}, {"not a unit table", "12"},
        {"other company", "15"}, {"letters", "5a"},  {"a quote", "5' or '1'='1"},
    };
    auto& w = Mostrar();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.motivo);
        // A planted text, so that finding the label empty afterwards proves the refusal cleared
        // it.
        w.txtTabela[0]->setText("OLD");
        // The script keeps the messages of earlier cases, so the new one is counted from here. The
        // ASSERT below also keeps back() from being called on an empty list.
        const auto antes = mensagens_.Shown().size();
        Digitar(*w.edtTabela[0], caso.numero);
        ASSERT_EQ(mensagens_.Shown().size(), antes + 1);
        EXPECT_EQ(mensagens_.Shown().back().text, MensagemTabela(caso.numero));
        EXPECT_EQ(mensagens_.Shown().back().icon, app::MsgIcon::Information);
        EXPECT_TRUE(w.edtTabela[0]->text().isEmpty());
        EXPECT_TRUE(w.txtTabela[0]->text().isEmpty());
    }
    // A valid number is still accepted after the refusals. Blanks then count as an empty row: the
    // description goes, the typed text stays.
    Digitar(*w.edtTabela[0], "6");
    EXPECT_EQ(Texto(w.txtTabela[0]), "ATACADO");
    Digitar(*w.edtTabela[0], "   ");
    EXPECT_EQ(Texto(w.txtTabela[0]), "");
    EXPECT_EQ(w.edtTabela[0]->text().toStdString(), "   ");
}

TEST_P(WindowTest, WarehouseOfAnotherCompanyIsRefused) {
    auto& w = Mostrar();
    w.edtAlmoxarifado->setFocus();
    // 11 is another warehouse of the same company and is accepted. Setting the value is not
    // enough, the check runs when Tab leaves the field. 30 is refused, and the field falls back to
    // 0, which stands for all warehouses.
    w.edtAlmoxarifado->SetValue(11);
    QTest::keyClick(w.edtAlmoxarifado, Qt::Key_Tab);
    EXPECT_EQ(Texto(w.lblAlmoxarifado), "CAMARA FRIA 2");
    w.edtAlmoxarifado->setFocus();
    w.edtAlmoxarifado->SetValue(30);
    QTest::keyClick(w.edtAlmoxarifado, Qt::Key_Tab);
    EXPECT_EQ(Mensagens(),
              std::vector<std::string>{"Almoxarifado não localizado para essa empresa!"});
    EXPECT_EQ(Texto(w.lblAlmoxarifado), "<Todos>");
    EXPECT_EQ(w.edtAlmoxarifado->Value(), 0);
}

// A search driver that confirms the row whose first column is `codigo`, or cancels.
app::ModalScript::Driver Escolher(std::string codigo) {
    // The code is captured by value because the driver runs long after this function has returned.
    // The casts give the lambda one return type.
    return [codigo](QDialog& dialog) {
        auto* pesquisa = qobject_cast<TF_PesquisaGlobal5*>(&dialog);
        if (pesquisa == nullptr || codigo.empty()) {
            return static_cast<int>(app::mrCancel);
        }
        // The loop leaves the query standing on the matching row when it confirms, and that row is
        // the user's choice. A code that is not in the list ends as a cancel.
        auto& q = pesquisa->Query;
        for (q.First(); !q.Eof(); q.Next()) {
            if (q.Fields(0).AsString() == codigo) {
                return static_cast<int>(app::mrOk);
            }
        }
        return static_cast<int>(app::mrCancel);
    };
}

TEST_P(WindowTest, SearchesFillTheFieldOrLeaveItOnCancel) {
    auto& w = Mostrar();
    Digitar(*w.edtTabela[2], "5");
    {
        // Each script lives in a block of its own, so its driver is gone before the next one is
        // installed.
        app::ModalScript cancelar(Escolher(""));
        w.edtTabela[2]->setFocus();
        QTest::keyClick(w.edtTabela[2], Qt::Key_F3);
        QTest::mouseClick(w.btnAlmoxarifado, Qt::LeftButton);
        // Two searches were opened: one by F3 in the table row, one by the warehouse button.
        EXPECT_EQ(cancelar.Count(), 2);
    }
    EXPECT_EQ(w.edtTabela[2]->text().toStdString(), "5");
    EXPECT_EQ(Texto(w.txtTabela[2]), "VAREJO");
    EXPECT_EQ(w.edtAlmoxarifado->Value(), 10);
    EXPECT_EQ(Texto(w.lblAlmoxarifado), "CAMARA FRIA 1");
    {
        app::ModalScript escolher(Escolher("7"));
        QTest::keyClick(w.edtTabela[2], Qt::Key_F3);
        EXPECT_EQ(escolher.Count(), 1);
    }
    EXPECT_EQ(w.edtTabela[2]->text().toStdString(), "7");
    // The description follows the chosen table at once, without the field being left.
    EXPECT_EQ(Texto(w.txtTabela[2]), "ESPECIAL");
    {
        app::ModalScript escolher(Escolher("11"));
        w.edtAlmoxarifado->setFocus();
        QTest::keyClick(w.edtAlmoxarifado, Qt::Key_F3);
        EXPECT_EQ(escolher.Count(), 1);
    }
    EXPECT_EQ(w.edtAlmoxarifado->Value(), 11);
    EXPECT_EQ(Texto(w.lblAlmoxarifado), "CAMARA FRIA 2");
    EXPECT_TRUE(Mensagens().empty());
}

TEST_P(WindowTest, CloseWritesTheElevenKeysInOrder) {
    auto& w = Mostrar();
    Digitar(*w.edtTabela[0], "5");
    // Set directly, with no focus change and so no check: the two blanks must reach the file as
    // they are.
    w.edtTabela[1]->setText("  ");
    Digitar(*w.edtTabela[6], "7");
    w.chkOcultarInformacaoEstoque->setFocus();
    QTest::keyClick(w.chkOcultarInformacaoEstoque, Qt::Key_Space);
    w.SetItemIndexQuebra(1);
    QTest::mouseClick(w.B_Sair, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    QFile file(Arquivo());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared as a whole, so order, spelling and line ends all count. Seven tables and four
    // options make the eleven keys; boxes are written as 0 or 1.
    EXPECT_EQ(file.readAll().toStdString(),
              "[FILTROS_VEN119]\nTABELA1=5\nTABELA2=  \nTABELA3=\nTABELA4=\nTABELA5=\n"
              "TABELA6=\nTABELA7=7\nITENS_COM_ESTOQUE=0\nOCULTAR_ESTOQUE=1\nQUEBRA=1\nORDEM=0\n");
    // Written through a temporary file renamed over the old one: nothing else is left behind.
    EXPECT_EQ(QDir(pasta_.path()).entryList(QDir::Files), QStringList{"FILTROS_VEN119.ini"});
    // What was written comes back on the next showing.
    auto& outra = Mostrar();
    // The description is not in the file, so seeing it here means the table was looked up again.
    EXPECT_EQ(Texto(outra.txtTabela[6]), "ESPECIAL");
    EXPECT_TRUE(outra.chkOcultarInformacaoEstoque->isChecked());
    EXPECT_EQ(outra.ItemIndexQuebra(), 1);
}

TEST_P(WindowTest, PreviewBelongsToTheWindowAndGoesAlsoOnFailure) {
    auto& w = Mostrar();
    Digitar(*w.edtTabela[0], "5");
    // Counts the previews. The first one closes normally and the second throws from inside its
    // modal loop.
    int vistas = 0;
    {
        app::ModalScript script([&](QDialog& dialog) -> int {
            EXPECT_NE(qobject_cast<TF_Preview*>(&dialog), nullptr);
            EXPECT_EQ(dialog.parent(), &w);
            if (++vistas == 2) {
                throw rtl::Exception("falha na visualização");
            }
            return app::mrOk;
        });
        QTest::mouseClick(w.B_Visualiza, Qt::LeftButton);
        EXPECT_TRUE(w.findChildren<TF_Preview*>().isEmpty());
        QTest::mouseClick(w.B_Visualiza, Qt::LeftButton);
        // The failing preview must be destroyed too, as a child left behind would stay as long as
        // the window.
        EXPECT_TRUE(w.findChildren<TF_Preview*>().isEmpty());
    }
    EXPECT_EQ(vistas, 2);
    // Were this still set after the failure, the window would go on counting as busy.
    EXPECT_FALSE(w.Running());
    EXPECT_GT(w.Relatorio().Q_Relatorio.RecordCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothEngines, WindowTest,
                         ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),
                         ven119test::BackendName);

// Adds nothing to the fixture; the separate name gives these tests a suite of their own.
class EntryPointTest : public WindowTest {};

// The clock gate runs in a process of its own whose clock QORDA_CLOCK fixes: the library clock
// and the SYSDATE of either engine give that instant, so the server time is known to the second.
constexpr const char* kRelogio = "2025-12-09 12:00:00";

// Opens the window modally on the database `--db` names with the local clock moved by
// `--deslocamento` days, and writes to the file `--saida` what the user saw: the windows shown,
// each warning, and whether the window was gone when the entry point returned.
const testsupport::ChildJob
    kPortaoDoRelogio("ven119-clock-gate", [](const std::vector<std::string>& args) {
        // The host's connection, bound to the library as DBSync binds it.
        db::TDatabase banco("VEN119_CLOCK_GATE");
        // The values sit at 1, 3 and 5, after their option names. The names are not examined, so
        // the caller must keep this order; at() throws if one is missing.
        banco.SetParam("SERVER NAME", args.at(1));
        banco.Open();
        TDataModule_Library module;
        DataModule_Library = &module;
        // The module has to share the connection already open, and the two engines hand it over
        // through different handles. A null server handle means the file engine.
        if (banco.ServerHandle() != nullptr)
            module.Database1.SetServerHandle(banco.ServerHandle());
        else
            module.Database1.SetHandle(banco.Handle());
        module.SetEmpresa(ven119test::kEmpresaLotes);
        TF_PesquisaGlobal5 pesquisa;
        F_PesquisaGlobal5 = &pesquisa;
        pricereport::SetDeslocamentoRelogioLocal(std::stod(args.at(3)));
        std::string visto;
        // Both scripts must exist before the window is opened, or nobody would answer the dialogs
        // in this process.
        app::MessageScript avisos;
        app::ModalScript modal([&visto](QDialog& dialog) {
            const bool janela = qobject_cast<TF_RTabelaPrecoMultiplas*>(&dialog) != nullptr;
            // Written as the dialogs open, while the messages are added after the entry point
            // returns. In the result windows therefore come before messages, whatever the real
            // order was.
            visto += janela ? "janela\n" : "outro diálogo\n";
            return static_cast<int>(app::mrCancel);
        });
        pricereport::AbrirRTabelaPrecoMultiplas(true);
        for (const auto& aviso : avisos.Shown())
            visto +=
                (aviso.icon == app::MsgIcon::Warning ? "atenção: " : "outro: ") + aviso.text + "\n";
        // The entry point is expected to leave the global pointer null once a modal window is
        // done, also when the window was refused.
        visto += F_RTabelaPrecoMultiplas == nullptr ? "destruída\n" : "ainda existe\n";
        QFile saida(QString::fromStdString(args.at(5)));
        if (!saida.open(QIODevice::WriteOnly) ||
            saida.write(visto.data(), static_cast<qint64>(visto.size())) < 0)
            throw std::runtime_error("cannot write " + args.at(5));
        // The pointers refer to locals of this function and are cleared before those are
        // destroyed.
        F_PesquisaGlobal5 = nullptr;
        DataModule_Library = nullptr;
        return 0;
    });

TEST_P(EntryPointTest, ClockGateIsInclusiveAtAnEighthOfADay) {
    // One second as a fraction of a day. The limit of 0.125 day is 3 hours: with the server at
    // 12:00:00 a local clock at 15:00:00 still opens the window, and one at 15:00:01 is refused.
    // The same holds backwards, at 09:00:00 and 08:59:59.
    constexpr double kSegundo = 1.0 / 86400;
    const std::string mostrada = "janela\ndestruída\n";
    const std::string recusada = "atenção: Data/hora do servidor é muito diferente do "
                                 "computador local.\ndestruída\n";
    const struct {
        double deslocamento;
        const std::string& saida;
    } casos[] = {{0, mostrada},
                 {0.125, mostrada},
                 {-0.125, mostrada},
                 {0.125 + kSegundo, recusada},
                 {-0.125 - kSegundo, recusada}};
    // Set in this process and inherited by the children, so it has to stay in scope for the whole
    // loop.
    const ScopedEnv relogio("QORDA_CLOCK", kRelogio);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.deslocamento);
        char deslocamento[64];
        // 17 significant digits bring back the same double in the child. The six decimals of
        // std::to_string would turn 0.1250115... into 0.125012 and blur the one-second step.
        std::snprintf(deslocamento, sizeof deslocamento, "%.17g", caso.deslocamento);
        const QString saida = Pasta() + "/visto.txt";
        // Otherwise a child that wrote nothing would be judged by the text of the case before.
        QFile::remove(saida);
        const testsupport::ChildResult r = testsupport::RunChildJob(
            "ven119-clock-gate", {"--db", banco_.Location(), "--deslocamento", deslocamento,
                                  "--saida", saida.toStdString()});
        EXPECT_EQ(r.exitCode, 0) << r.message << r.err;
        QFile visto(saida);
        ASSERT_TRUE(visto.open(QIODevice::ReadOnly)) << r.message << r.err;
        EXPECT_EQ(visto.readAll().toStdString(), caso.saida) << r.err;
    }
}

TEST_P(EntryPointTest, ModelessWindowOnlyHidesOnClose) {
    // A whole day is far beyond the limit that the modal opening enforces, so the window showing
    // up proves the check is skipped.
    pricereport::SetDeslocamentoRelogioLocal(1); // not checked when modeless
    // Installed for its count alone, which must stay at 0 because nothing may open modally.
    app::ModalScript modal([](QDialog&) { return static_cast<int>(app::mrCancel); });
    app::MessageScript avisos;
    pricereport::AbrirRTabelaPrecoMultiplas(false);
    TF_RTabelaPrecoMultiplas* janela = F_RTabelaPrecoMultiplas;
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(modal.Count(), 0);
    EXPECT_TRUE(avisos.Shown().empty());
    janela->close();
    EXPECT_FALSE(janela->isVisible());
    // Closing hides the window without destroying it, so the pointer is still valid; the settings
    // are written all the same.
    EXPECT_TRUE(app::Application().Owns(janela));
    EXPECT_TRUE(QFile::exists(Arquivo()));
    // Given up here, before TearDown takes away the data module and search window it was opened
    // with. The global pointer is then reset by hand.
    app::Application().Release(janela);
    F_RTabelaPrecoMultiplas = nullptr;
}

INSTANTIATE_TEST_SUITE_P(BothEngines, EntryPointTest,
                         ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),
                         ven119test::BackendName);

} // namespace
