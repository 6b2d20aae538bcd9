# The filter window of the multiple price tables report and its entry point, on the offscreen
# platform over the fixture database.
qorda_add_test(test_pricereport_window
    SOURCES window_test.cpp fixture.cpp fixture.h
    LIBS qorda_plugin_core qorda_database qorda_test_qtapp SQLite::SQLite3 Qt6::Test)
