// Ex_F_RTabelaPrecoMultiplas through the real plug-in, loaded as a host loads it (dlopen, DBSync,
// the entry point, LibExit, unload): a database failure while reading the server time reaches
// the caller in both modes and leaves the new window neither shown nor destroyed; qorda-host
// price-tables reports that failure and exits with 1.

#include "childprocess.h"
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
#include <stdexcept>
#include <string>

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

class EntryPointPluginTest : public ::testing::TestWithParam<db::Target> {
protected:
    void SetUp() override {
        // Kept first: TearDown restores it also after a skip.
        temTmpdir_ = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        tmpdirAntigo_ = qgetenv("XDG_RUNTIME_DIR");
        if (GetParam() == db::Target::PostgreSQL) {
            QORDA_NEED_POSTGRES(uri);
        }
        ASSERT_TRUE(pasta_.isValid());
        qputenv("XDG_RUNTIME_DIR", pasta_.path().toUtf8());
        host::WriteSessionRows(banco_.Name(), {banco_.Location(), "VENDAS", 1, 1});
    }
    // An unset XDG_RUNTIME_DIR must be unset again: an empty one is a folder that does not exist.
    void TearDown() override {
        if (temTmpdir_) {
            qputenv("XDG_RUNTIME_DIR", tmpdirAntigo_);
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
        }
    }

    void Abrir(const host::PluginHost& plugin, bool modal) const {
        reinterpret_cast<OpenWindowFn>(plugin.Symbol("Ex_F_RTabelaPrecoMultiplas"))(nullptr, modal);
    }

    QTemporaryDir pasta_;
    bool temTmpdir_ = false;
    QByteArray tmpdirAntigo_;
    ven119test::BancoVEN119 banco_{"VEN119_ENTRYPOINT", GetParam()};
};

TEST_P(EntryPointPluginTest, ModalWindowIsShownAndDestroyedWhenTheServerTimeIsRead) {
    host::PluginHost plugin;
    plugin.DBSync(banco_.Connection());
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

TEST_P(EntryPointPluginTest, AFailedServerTimeReadReachesTheHostInBothModes) {
    for (const bool modo : {true, false}) {
        SCOPED_TRACE(modo ? "modal" : "modeless");
        {
            host::PluginHost plugin;
            plugin.DBSync(banco_.Connection());
            // The one-row table the server time is read from is gone from the host's connection.
            banco_.HideDual();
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
            banco_.RestoreDual();
        }
        // The application object releases it when the library goes.
        EXPECT_EQ(ContarJanelas().existentes, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BothEngines, EntryPointPluginTest,
                         ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),
                         ven119test::BackendName);

// qorda-host price-tables run in a process of its own whose server time cannot be read: the
// file's SYSDATE is the library clock, broken here for good; the server's is its own, read from
// a DUAL the test database no longer has.
const testsupport::ChildJob kPriceTablesWithABrokenClock(
    "price-tables-broken-clock",
    [](const std::vector<std::string>& args) {
        rtl::SetClock([]() -> rtl::TDateTime {
            throw std::runtime_error("relógio do servidor indisponível");
        });
        return host::PriceTablesCommand(args);
    },
    [](const std::exception&) { return host::kExitFailed; });

class PriceTablesCommandTest : public ::testing::TestWithParam<db::Target> {
protected:
    void SetUp() override {
        if (GetParam() == db::Target::PostgreSQL) {
            QORDA_NEED_POSTGRES(uri);
        }
    }
};

TEST_P(PriceTablesCommandTest, AFailedServerTimeReadFailsTheCommandWithItsMessage) {
    ven119test::BancoVEN119 banco{"VEN119_PRICE_TABLES", GetParam()};
    if (banco.OnServer())
        banco.HideDual();
    banco.Release();
    const testsupport::ChildResult r =
        testsupport::RunChildJob("price-tables-broken-clock", {"--db", banco.Location()});
    EXPECT_EQ(r.exitCode, host::kExitFailed) << r.err;
    EXPECT_NE(r.message.find("the price tables window did not open: "), std::string::npos)
        << r.message;
    const std::string motivo =
        banco.OnServer() ? "\"dual\" does not exist" : "relógio do servidor indisponível";
    EXPECT_NE(r.message.find(motivo), std::string::npos) << r.message;
}

INSTANTIATE_TEST_SUITE_P(BothEngines, PriceTablesCommandTest,
                         ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),
                         ven119test::BackendName);

} // namespace
