// Load-time set-up and LibExit on the plug-in's own objects.

#include "datamodule/U_Datamodule_Library.h"
#include "host/library.h"

#include "app/application.h"
#include "app/unitsloader.h"
#include "rtl/format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Follows one load and exit in order: the registered unit is initialised and the module created on
// load, then LibExit finalises the unit and destroys the module.
TEST(LibraryLifecycleTest, LoadCreatesTheModuleWideObjectsAndLibExitNullsBeforeDestroying) {
    std::vector<std::string> log;
    app::UnitsLoader::Instance().Register(
        "dxUnit", [&] { log.push_back("init"); }, [&] { log.push_back("fin"); });
    // A different format is set first, so the later check proves that loading changes it.
    rtl::FormatSettings().ShortDateFormat = "yyyy-mm-dd";

    host::LibraryLoad();
    ASSERT_NE(DataModule_Library, nullptr);
    EXPECT_TRUE(app::Application().Owns(DataModule_Library));
    EXPECT_EQ(rtl::FormatSettings().ShortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(log, std::vector<std::string>{"init"});

    bool referenceNullWhenDestroyed = false;
    // The slot runs during destruction and looks at the global then, which a check after LibExit
    // could not tell.
    QObject::connect(DataModule_Library, &QObject::destroyed,
                     [&] { referenceNullWhenDestroyed = DataModule_Library == nullptr; });
    host::LibExit();
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_TRUE(referenceNullWhenDestroyed);
    EXPECT_EQ(log, (std::vector<std::string>{"init", "fin"}));
    host::LibraryUnload();
}

} // namespace
