/*
 * Checks how the one application object routes exceptions, owns the objects it creates, and how
 * the units loader starts and stops what is registered with it. Exceptions are raised inside
 * app::Guarded or in a slot joined through app::Connect, and the outcome is read from a handler's
 * own record or from an app::MessageScript, which notes the boxes that would be shown. The
 * application and the loader are shared by the whole process, so the fixture resets the handler
 * after each of its tests, and the loader test leaves the loader finalised.
 */
#include "app/application.h"
#include "app/guard.h"
#include "app/messages.h"
#include "app/unitsloader.h"
#include "rtl/exceptions.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { app::Application().EnsureWindow(); }
    // The handlers capture locals of a test by reference, so one left installed would dangle in
    // the next test. The empty function also brings back the default box that the test without a
    // handler relies on.
    void TearDown() override { app::Application().SetOnException({}); }
};

TEST_F(ApplicationTest, EnsureWindowCreatesTheQtApplicationOnce) {
    auto* first = QCoreApplication::instance();
    ASSERT_NE(first, nullptr);
    app::Application().EnsureWindow();
    EXPECT_EQ(QCoreApplication::instance(), first);
}

TEST_F(ApplicationTest, SilentAbortNeverReachesTheHandlerNorShowsABox) {
    app::MessageScript script;
    int handled = 0;
    app::Application().SetOnException([&](const std::exception&) { ++handled; });
    app::Guarded([] { rtl::Abort(); });
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(script.Shown().empty());
}

TEST_F(ApplicationTest, InstalledHandlerReceivesTheException) {
    std::vector<std::string> seen;
    app::Application().SetOnException(
        [&](const std::exception& e) { seen.emplace_back(e.what()); });
    app::Guarded([] { throw rtl::EConvertError("'x' is not a valid floating point value"); });
    app::Guarded([] { throw std::runtime_error("plain"); });
    EXPECT_EQ(seen, (std::vector<std::string>{"'x' is not a valid floating point value", "plain"}));
}

TEST_F(ApplicationTest, WithoutHandlerTheDefaultIsAModalErrorBox) {
    app::MessageScript script;
    app::Guarded([] { throw rtl::Exception("ORA-00942: table or view does not exist"); });
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "ORA-00942: table or view does not exist");
    EXPECT_EQ(script.Shown()[0].icon, app::MsgIcon::Error);
    EXPECT_EQ(script.Shown()[0].buttons, app::MsgButtons{app::mbOK});
}

TEST_F(ApplicationTest, ConnectedHandlersNeverLetExceptionsCrossTheEventLoop) {
    QPushButton button;
    std::vector<std::string> seen;
    app::Application().SetOnException(
        [&](const std::exception& e) { seen.emplace_back(e.what()); });
    // The slot throws while Qt is delivering the click, and Qt does not support exceptions passing
    // through its event delivery. The wrapper has to route this one to the handler before it
    // leaves the slot.
    app::Connect(&button, &QPushButton::clicked, &button,
                 [](bool) { throw rtl::Exception("from a click"); });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(seen, std::vector<std::string>{"from a click"});
}

TEST_F(ApplicationTest, OwnedObjectsGoLastCreatedFirstAndReleaseIsImmediate) {
    std::vector<std::string> destroyed;
    auto track = [&](QObject* object, std::string name) {
        QObject::connect(object, &QObject::destroyed,
                         [&destroyed, name] { destroyed.push_back(name); });
    };
    auto* a = app::Application().CreateForm<QObject>();
    auto* b = app::Application().CreateForm<QObject>();
    auto* c = app::Application().CreateForm<QObject>();
    track(a, "a");
    track(b, "b");
    track(c, "c");
    // Taking b out of the middle shows both rules: it is logged at once, and DestroyOwned then
    // takes c before a, which gives b, c, a.
    app::Application().Release(b);
    EXPECT_EQ(destroyed, std::vector<std::string>{"b"});
    EXPECT_FALSE(app::Application().Owns(b));
    app::Application().DestroyOwned();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"b", "c", "a"}));
}

TEST(UnitsLoaderTest, InitialisesInOrderAndFinalisesInReverseOnlyOnce) {
    auto& loader = app::UnitsLoader::Instance();
    std::vector<std::string> log;
    for (const std::string name : {"a", "b", "c"}) {
        loader.Register(
            name, [&log, name] { log.push_back("init " + name); },
            [&log, name] { log.push_back("fin " + name); });
    }
    loader.Finalize(); // not initialised yet: nothing runs and the list is emptied
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(loader.Pending(), 0u);

    for (const std::string name : {"a", "b", "c"}) {
        loader.Register(
            name, [&log, name] { log.push_back("init " + name); },
            [&log, name] { log.push_back("fin " + name); });
    }
    loader.Initialize();
    EXPECT_TRUE(loader.Initialized());
    EXPECT_EQ(loader.Pending(), 0u);
    loader.Finalize();
    // The second call finds nothing left to finalise, so each "fin" line stands in the log only
    // once.
    loader.Finalize();
    EXPECT_FALSE(loader.Initialized());
    EXPECT_EQ(log,
              (std::vector<std::string>{"init a", "init b", "init c", "fin c", "fin b", "fin a"}));
}

} // namespace
