# The filter window of the multiple price tables report and how the host opens it; the entry
# point itself is exported by the MODULE.
target_sources(qorda_plugin_core PRIVATE
    AbrirRTabelaPrecoMultiplas.cpp AbrirRTabelaPrecoMultiplas.h
    U_RTabelaPrecoMultiplas.cpp U_RTabelaPrecoMultiplas.h)

target_sources(qorda_plugin PRIVATE ExportRTabelaPrecoMultiplas.cpp)
