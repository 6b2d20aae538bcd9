# Installation (cmake --install) and the Debian packages (cpack -G DEB, see scripts/package).
#
#   bin/qorda-host                                the host stand-in
#   lib/<multiarch>/qorda/qorda_plugin.so         the plug-in module a host dlopen()s
#   lib/<multiarch>/qorda/libqorda_platform.so    the platform library the module and host share
#   share/qorda/sql/{schema,server}/*.sql         the database scripts (also built into the host)
#   include/qorda/plugin.h                        the public header
#   lib/<multiarch>/pkgconfig/qorda-plugin.pc     pkg-config (plugindir, plugin, Cflags)
#   lib/<multiarch>/cmake/QordaPlugin/            find_package(QordaPlugin)
#
# Every path between installed files is relative ($ORIGIN), so a staged or extracted tree runs
# where it lies. Components: "runtime" (package qorda) and "dev" (package qorda-dev). The folders
# are set by QordaInstallDirs.cmake, before the components add their own files.

# qorda-host finds the plug-in (and the platform library) at the same place relative to itself.
file(RELATIVE_PATH qorda_plugin_from_bindir
     /root/${CMAKE_INSTALL_BINDIR} /root/${QORDA_INSTALL_PLUGINDIR})

if(TARGET qorda-host)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/hostapp/pluginhost.cpp
        DIRECTORY ${PROJECT_SOURCE_DIR}/hostapp
        PROPERTIES COMPILE_DEFINITIONS QORDA_PLUGIN_FROM_BINDIR="${qorda_plugin_from_bindir}")
    set_target_properties(qorda-host PROPERTIES INSTALL_RPATH "$ORIGIN/${qorda_plugin_from_bindir}")
    install(TARGETS qorda-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
endif()
install(TARGETS qorda_platform LIBRARY DESTINATION ${QORDA_INSTALL_PLUGINDIR} COMPONENT runtime
        NAMELINK_SKIP)
if(TARGET qorda_plugin)
    set_target_properties(qorda_plugin PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS qorda_plugin LIBRARY DESTINATION ${QORDA_INSTALL_PLUGINDIR} COMPONENT runtime)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/include/qorda/plugin.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qorda COMPONENT dev)
# The pkg-config file names the prefix the tree is installed under, known only at install time
# (cpack installs under /usr, a build's own prefix may be another).
configure_file(${CMAKE_CURRENT_LIST_DIR}/templates/qorda-plugin.pc.in
               ${PROJECT_BINARY_DIR}/qorda-plugin.pc.prefix @ONLY)
install(CODE "
    file(READ \"${PROJECT_BINARY_DIR}/qorda-plugin.pc.prefix\" pc)
    string(REPLACE \"%PREFIX%\" \"\${CMAKE_INSTALL_PREFIX}\" pc \"\${pc}\")
    file(WRITE \"${PROJECT_BINARY_DIR}/pkgconfig/qorda-plugin.pc\" \"\${pc}\")
    file(INSTALL \"${PROJECT_BINARY_DIR}/pkgconfig/qorda-plugin.pc\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${QORDA_INSTALL_LIBDIR}/pkgconfig\")"
    COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/templates/QordaPluginConfig.cmake.in
    ${PROJECT_BINARY_DIR}/QordaPluginConfig.cmake
    INSTALL_DESTINATION ${QORDA_INSTALL_CMAKEDIR}
    PATH_VARS CMAKE_INSTALL_INCLUDEDIR QORDA_INSTALL_PLUGINDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QordaPluginConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QordaPluginConfig.cmake
              ${PROJECT_BINARY_DIR}/QordaPluginConfigVersion.cmake
        DESTINATION ${QORDA_INSTALL_CMAKEDIR} COMPONENT dev)

include(${CMAKE_CURRENT_LIST_DIR}/QordaPackage.cmake)
