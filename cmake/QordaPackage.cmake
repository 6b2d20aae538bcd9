# The Debian packages, made by CPack from the install components (scripts/package runs it on a
# Release build):
#   qorda      the host stand-in, the plug-in and the platform library, the database scripts
#   qorda-dev  the header, the pkg-config file and the CMake package configuration
# Dependencies on system libraries come from dpkg-shlibdeps; a database server and a print
# spooler are optional (SQLite files and print-to-file work without them).

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "qorda")
set(CPACK_PACKAGE_VENDOR "Qorda")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Qorda maintainers <maintainers@qorda.invalid>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://qorda.invalid/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The private libraries (lib/<multiarch>/qorda) are found through RUNPATH, not ldconfig.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${CMAKE_INSTALL_PREFIX}/${QORDA_INSTALL_PLUGINDIR})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME "qorda")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION "misc")
# Reports are laid out with Liberation Sans ("Arial"); another face would move every element.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "cups-client, xdg-utils")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SUGGESTS "cups, postgresql (>= 15), postgresql-15-orafce")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "ERP plug-in for mirror invoices and price tables
A plug-in library that a desktop ERP loads at run time: it prints mirror
invoices on pre-printed dot-matrix forms for five firms, runs the multiple
price tables report (preview, printer, PDF) and registers SOAP client
bindings. The package holds the plug-in module, its platform library, the
database scripts and qorda-host, a host that creates a demo database and
runs every feature from the command line.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME "qorda-dev")
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION "libdevel")
set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_DEV_PACKAGE_SHLIBDEPS OFF)
set(CPACK_COMPONENT_DEV_DESCRIPTION
    "ERP plug-in for mirror invoices and price tables (development files)
The C header of the Qorda plug-in's entry points, a pkg-config file giving
the folder of the module to dlopen(), and a CMake package configuration,
for programmers who write a host that loads the plug-in.")

# The copyright and changelog files every Debian package carries.
foreach(component IN ITEMS runtime dev)
    if(component STREQUAL "runtime")
        set(package qorda)
    else()
        set(package qorda-dev)
    endif()
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
    install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/debian/qorda-host.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in
               ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
# The changelog and the manual page, gzip -9n: no name nor time stamp in the file, so the packages are the same from build to build.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
                          ${PROJECT_BINARY_DIR}/debian/qorda-host.1.gz
    COMMAND sh -c "gzip -9nc debian/changelog > debian/changelog.Debian.gz"
    COMMAND sh -c "gzip -9nc '${PROJECT_SOURCE_DIR}/cmake/debian/qorda-host.1' > debian/qorda-host.1.gz"
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog ${PROJECT_SOURCE_DIR}/cmake/debian/qorda-host.1
    VERBATIM)
add_custom_target(qorda_debian_files ALL
                  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
                          ${PROJECT_BINARY_DIR}/debian/qorda-host.1.gz)

include(CPack)
