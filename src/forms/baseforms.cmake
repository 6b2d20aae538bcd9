# The data grid and the base windows every list and dialog window builds on. Paths are relative
# to this file, so the host can include it when the forms subsystem is left out of the build.
set(_baseforms_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(qorda_plugin_core PRIVATE
    ${_baseforms_dir}/ColumnFit.cpp ${_baseforms_dir}/ColumnFit.h
    ${_baseforms_dir}/DataGrid.cpp ${_baseforms_dir}/DataGrid.h
    ${_baseforms_dir}/GridTexts.cpp ${_baseforms_dir}/GridTexts.h
    ${_baseforms_dir}/DataGridModel.cpp ${_baseforms_dir}/DataGridModel.h
    ${_baseforms_dir}/ToolGlyphs.cpp ${_baseforms_dir}/ToolGlyphs.h
    ${_baseforms_dir}/ToolbarLook.cpp ${_baseforms_dir}/ToolbarLook.h
    ${_baseforms_dir}/C_Global_Form5.cpp ${_baseforms_dir}/C_Global_Form5.h
    ${_baseforms_dir}/C_Form5.cpp ${_baseforms_dir}/C_Form5.h
    ${_baseforms_dir}/C_Consult_Form5.cpp ${_baseforms_dir}/C_Consult_Form5.h)
