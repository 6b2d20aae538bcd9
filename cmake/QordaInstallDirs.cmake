# The installation folders (see QordaInstall.cmake), known before the components add their files.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Debian's multiarch folder, also under a prefix other than /usr (GNUInstallDirs gives it only
# for /usr, and a package found earlier may have fixed CMAKE_INSTALL_LIBDIR to "lib" already).
if(CMAKE_INSTALL_LIBDIR STREQUAL "lib" AND CMAKE_LIBRARY_ARCHITECTURE)
    set(QORDA_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}")
else()
    set(QORDA_INSTALL_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
endif()
set(QORDA_INSTALL_PLUGINDIR "${QORDA_INSTALL_LIBDIR}/qorda")
set(QORDA_INSTALL_CMAKEDIR "${QORDA_INSTALL_LIBDIR}/cmake/QordaPlugin")
set(QORDA_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/qorda")

# The header carries the version a host was built against; it must be the project's.
file(READ ${PROJECT_SOURCE_DIR}/include/qorda/plugin.h qorda_header)
foreach(part IN ITEMS MAJOR MINOR PATCH)
    string(REGEX MATCH "#define QORDA_PLUGIN_VERSION_${part} ([0-9]+)" unused "${qorda_header}")
    list(APPEND qorda_header_version "${CMAKE_MATCH_1}")
endforeach()
string(REGEX MATCH "#define QORDA_PLUGIN_VERSION_STRING \"([^\"]*)\"" unused "${qorda_header}")
list(JOIN qorda_header_version "." qorda_header_version)
if(NOT qorda_header_version STREQUAL PROJECT_VERSION OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "include/qorda/plugin.h gives version ${qorda_header_version} "
                        "(\"${CMAKE_MATCH_1}\"); the project is ${PROJECT_VERSION}: change the "
                        "header's version macros with the project's version")
endif()
