# qorda_add_test(NAME SOURCES... [LIBS ...] [LOCK RESOURCE])
# A GoogleTest executable linked to the platform and the shared test main, discovered case by case
# by ctest. QORDA_SOURCE_DIR names the source tree (for test data).
function(qorda_add_test name)
    cmake_parse_arguments(ARG "" "LOCK" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE qorda_platform qorda_test_main ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE QORDA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    set(properties LABELS ${name})
    if(ARG_LOCK)
        # Tests sharing an outside resource (a peer's queue, say) never run at the same time.
        list(APPEND properties RESOURCE_LOCK ${ARG_LOCK})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# qorda_add_bench(NAME SOURCES... [LIBS ...])
function(qorda_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE qorda_platform benchmark::benchmark ${ARG_LIBS})
endfunction()

# qorda_component(NAME OUT): OUT is TRUE when NAME takes part in this build (see QORDA_ONLY).
function(qorda_component name out)
    if(NOT QORDA_ONLY OR name IN_LIST QORDA_ONLY)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# qorda_add_components(DIR NAMES...): add_subdirectory(DIR/NAME) for each name taking part.
function(qorda_add_components dir)
    foreach(name IN LISTS ARGN)
        qorda_component(${name} wanted)
        if(wanted AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${name}/CMakeLists.txt)
            add_subdirectory(${dir}/${name})
        endif()
    endforeach()
endfunction()
