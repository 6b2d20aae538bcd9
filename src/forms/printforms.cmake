# The print-form base, the preview and export dialogs and the spreadsheet export.
target_sources(qorda_plugin_core PRIVATE
    AbrirPlanilha.cpp AbrirPlanilha.h
    C_Print_Form5.cpp C_Print_Form5.h
    C_Print_Form5_Textos.cpp C_Print_Form5_Textos.h
    DialogoSalvar.cpp DialogoSalvar.h
    ExportarExcel.cpp ExportarExcel.h
    ExportarExcelPlanilha.cpp ExportarExcelPlanilha.h
    U_Preview.cpp U_Preview.h
    U_RelatorioExportar.cpp U_RelatorioExportar.h)

target_link_libraries(qorda_plugin_core PUBLIC PkgConfig::XLSXWRITER)
