// The main() every test program shares: widgets run on the offscreen platform unless the caller
// chose another, and leaks inside the system libraries Qt loads once per process are not
// reported as ours.

#include "childprocess.h"

#include <gtest/gtest.h>

#include <cstdlib>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libglib-2.0\n"
           "leak:libgobject-2.0\n"
           "leak:libdbus-1\n"
           "leak:libxkbcommon\n";
}

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::PrepareChildJob();
    return RUN_ALL_TESTS();
}
