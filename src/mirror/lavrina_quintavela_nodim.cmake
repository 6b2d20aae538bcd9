# The Lavrina, Quintavela and Nodim forms: one design in two placements, with their rules, in the
# plug-in's core; their entry points in the module.
target_sources(qorda_plugin_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/plano_lqn.cpp ${CMAKE_CURRENT_LIST_DIR}/plano_lqn.h
    ${CMAKE_CURRENT_LIST_DIR}/U_ImprimirEspelhoLavrina.cpp
    ${CMAKE_CURRENT_LIST_DIR}/U_ImprimirEspelhoLavrina.h)

target_sources(qorda_plugin PRIVATE ${CMAKE_CURRENT_LIST_DIR}/lqn_exports.cpp)
