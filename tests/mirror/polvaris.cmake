# The Polvaris mirror-invoice run, linked directly, on the host's form (built by hostapp).
if(TARGET qorda_host_form)
    qorda_add_test(test_mirror_polvaris
        SOURCES polvaris_test.cpp fixture.cpp fixture.h
        LIBS qorda_plugin_core qorda_host_form qorda_database qorda_test_qtapp SQLite::SQLite3)
endif()
