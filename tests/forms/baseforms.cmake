# The data grid and the base windows.
qorda_add_test(test_baseforms
    SOURCES datagrid_test.cpp baseforms_test.cpp gridfixture.cpp gridfixture.h
            enginedatabase.cpp enginedatabase.h
    LIBS qorda_plugin_core qorda_test_qtapp Qt6::Test SQLite::SQLite3)

# The error dialog and the accounting inconsistency window, on the host's fixture database.
qorda_add_test(test_error_dialog
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/../host/errordialog_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/../host/fixture.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/../host/fixture.h
    LIBS qorda_plugin_core qorda_test_qtapp Qt6::Test SQLite::SQLite3)

# Writes the screenshots of the base windows and the error windows:
# baseforms_screenshots <folder> (not a test).
add_executable(baseforms_screenshots ${PROJECT_SOURCE_DIR}/tools/screenshots/baseforms_main.cpp)
target_link_libraries(baseforms_screenshots PRIVATE qorda_plugin_core SQLite::SQLite3)
