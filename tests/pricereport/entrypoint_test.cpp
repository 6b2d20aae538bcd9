// Ex_F_RTabelaPrecoMultiplas through the real plug-in, loaded as a host loads it (dlopen, DBSync,
// the entry point, LibExit, unload): a database failure while reading the server time reaches
// the caller in both modes and leaves the new window neither shown nor destroyed; qorda-host
// price-tables reports that failure and exits with 1.

#include "fixture.h"

#include "commands.h"
#include "pluginhost.h"

#include "app/messages.h"
#include "app/modal.h"
#include "db/dberror.h"
#include "rtl/datetime.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace host {
int PriceTablesCommand(const Arguments& args);
}

namespace {

using OpenWindowFn = void (*)(void* ignored, bool modal);

constexpr const char* kJanela = "F_RTabelaPrecoMultiplas";

// The price tables windows that exist now, and how many of them are shown.
struct Janelas {
    int existentes = 0;
    int visiveis = 0;
};

Janelas ContarJanelas() {
    Janelas janelas;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(kJanela)) {
            ++janelas.existentes;
            janelas.visiveis += widget->isVisible() ? 1 : 0;
        }
    }
    return janelas;
}

class EntryPointPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pasta_.isValid());
        tmpdirAntigo_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", pasta_.path().toUtf8());
        host::WriteSessionRows(banco_.Handle(), {banco_.Path().string(), "VENDAS", 1, 1});
    }
    void TearDown() override { qputenv("TMPDIR", tmpdirAntigo_); }

    void Abrir(const host::PluginHost& plugin, bool modal) const {
        reinterpret_cast<OpenWindowFn>(plugin.Symbol("Ex_F_RTabelaPrecoMultiplas"))(nullptr, modal);
    }

    QTemporaryDir pasta_;
    QByteArray tmpdirAntigo_;
    ven119test::BancoVEN119 banco_{"VEN119_ENTRYPOINT"};
};

TEST_F(EntryPointPluginTest, ModalWindowIsShownAndDestroyedWhenTheServerTimeIsRead) {
    host::PluginHost plugin;
    plugin.DBSync(banco_.Handle());
    app::MessageScript mensagens;
    int janelasDuranteModal = 0;
    app::ModalScript modal([&](QDialog&) {
        janelasDuranteModal = ContarJanelas().existentes;
        return static_cast<int>(app::mrCancel);
    });

    Abrir(plugin, true);

    EXPECT_EQ(modal.Count(), 1);
    EXPECT_EQ(janelasDuranteModal, 1);
    EXPECT_TRUE(mensagens.Shown().empty());
    EXPECT_EQ(ContarJanelas().existentes, 0);
}

TEST_F(EntryPointPluginTest, AFailedServerTimeReadReachesTheHostInBothModes) {
    for (const bool modo : {true, false}) {
        SCOPED_TRACE(modo ? "modal" : "modeless");
        {
            host::PluginHost plugin;
            plugin.DBSync(banco_.Handle());
            // The one-row table the server time is read from is gone from the host's connection.
            banco_.Exec("DROP VIEW temp.DUAL");
            app::MessageScript mensagens;
            app::ModalScript modal([](QDialog&) { return static_cast<int>(app::mrCancel); });

            EXPECT_THROW(Abrir(plugin, modo), db::EDatabaseError);

            // Not handed to the library's error dialog, no clock warning, nothing shown.
            EXPECT_TRUE(mensagens.Shown().empty());
            EXPECT_EQ(modal.Count(), 0);
            // The window made for the call is neither shown nor destroyed.
            const Janelas janelas = ContarJanelas();
            EXPECT_EQ(janelas.existentes, 1);
            EXPECT_EQ(janelas.visiveis, 0);
            banco_.Exec("CREATE TEMP VIEW DUAL(DUMMY) AS SELECT 'X'");
        }
        // The application object releases it when the library goes.
        EXPECT_EQ(ContarJanelas().existentes, 0);
    }
}

// qorda-host price-tables run in a child process whose database clock fails, so SYSDATE cannot
// be read; the exit code and the message the command lets out.
struct Resultado {
    int codigo = -1;
    std::string mensagem;
};

Resultado ExecutarComRelogioQuebrado(const std::string& banco) {
    int canal[2];
    if (pipe(canal) != 0) {
        throw std::runtime_error("pipe");
    }
    const pid_t filho = fork();
    if (filho == 0) {
        close(canal[0]);
        rtl::SetClock([]() -> rtl::TDateTime {
            throw std::runtime_error("relógio do servidor indisponível");
        });
        int codigo = host::kExitFailed;
        std::string mensagem;
        try {
            codigo = host::PriceTablesCommand({"--db", banco});
        } catch (const std::exception& e) {
            mensagem = e.what();
        }
        const auto escrito = write(canal[1], mensagem.data(), mensagem.size());
        static_cast<void>(escrito);
        _exit(codigo);
    }
    close(canal[1]);
    Resultado resultado;
    std::array<char, 1024> buffer{};
    ssize_t n = 0;
    while ((n = read(canal[0], buffer.data(), buffer.size())) > 0) {
        resultado.mensagem.append(buffer.data(), static_cast<std::size_t>(n));
    }
    close(canal[0]);
    int estado = 0;
    waitpid(filho, &estado, 0);
    resultado.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return resultado;
}

TEST(PriceTablesCommandTest, AFailedServerTimeReadFailsTheCommandWithItsMessage) {
    ven119test::BancoVEN119 banco{"VEN119_PRICE_TABLES"};
    banco.Release();
    const Resultado r = ExecutarComRelogioQuebrado(banco.Path().string());
    EXPECT_EQ(r.codigo, host::kExitFailed);
    EXPECT_NE(r.mensagem.find("the price tables window did not open: "), std::string::npos)
        << r.mensagem;
    EXPECT_NE(r.mensagem.find("relógio do servidor indisponível"), std::string::npos) << r.mensagem;
}

} // namespace
