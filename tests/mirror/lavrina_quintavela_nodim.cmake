# The Lavrina, Quintavela and Nodim runs, linked directly, on the host's form.
if(TARGET qorda_host_form)
    qorda_add_test(test_mirror_lqn
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/lqn_test.cpp ${CMAKE_CURRENT_LIST_DIR}/fixture.cpp
                ${CMAKE_CURRENT_LIST_DIR}/fixture.h
        LIBS qorda_plugin_core qorda_host_form qorda_database qorda_test_qtapp SQLite::SQLite3)
endif()

# qorda-host mirror for the three firms on the demo database, through the real plug-in.
if(TARGET qorda-host AND TARGET qorda_plugin)
    qorda_add_test(test_mirror_lqn_host SOURCES ${CMAKE_CURRENT_LIST_DIR}/lqn_host_test.cpp
        LIBS Qt6::Core)
    add_dependencies(test_mirror_lqn_host qorda-host qorda_plugin)
    target_compile_definitions(test_mirror_lqn_host PRIVATE
        QORDA_HOST_EXE="$<TARGET_FILE:qorda-host>")
endif()
