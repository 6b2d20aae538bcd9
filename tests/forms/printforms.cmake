qorda_add_test(test_printforms SOURCES
    printforms_support.cpp printforms_support.h
    enginedatabase.cpp enginedatabase.h
    printform_test.cpp
    export_test.cpp
    preview_test.cpp
    relatorioexportar_test.cpp
    LIBS qorda_plugin_core qorda_test_qtapp Qt6::Test)

# Writes the screenshots of the print windows: printforms_screenshots <folder> (not a test).
add_executable(printforms_screenshots ${PROJECT_SOURCE_DIR}/tools/screenshots_print/main.cpp)
target_link_libraries(printforms_screenshots PRIVATE qorda_plugin_core qorda_platform)
