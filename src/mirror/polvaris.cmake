# The Polvaris mirror invoice: its page plan and rules in the plug-in's core, its entry point in
# the module.
target_sources(qorda_plugin_core PRIVATE
    plano_polvaris.cpp plano_polvaris.h
    U_ImprimirEspelhoPolvaris.cpp U_ImprimirEspelhoPolvaris.h)

target_sources(qorda_plugin PRIVATE polvaris_exports.cpp)
