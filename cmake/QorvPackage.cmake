# cpack -G DEB: one Debian package per install component. Built from a tree
# configured with shared libraries and CMAKE_INSTALL_PREFIX=/usr (./run package).
#   libqorv-calendar0.1   the shared libraries, the licence and the changelog
#   libqorv-calendar-dev  headers, link names, CMake and pkg-config files
#   qorv-designer         the form designer and the package module it loads
# The runtime's dependencies are found by dpkg-shlibdeps; the designer needs
# only the runtime (which dpkg-shlibdeps cannot see into while it is being
# built), the -dev package also the -dev packages whose pkg-config files the
# CMake package reads.
set(CPACK_PACKAGE_NAME qorv-calendar)
# The runtime package is named for the libraries' soname (libqorv_*.so.MAJOR.MINOR).
set(soversion ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
set(CPACK_PACKAGE_VENDOR "Qorv Calendar developers")
set(CPACK_PACKAGE_CONTACT "Qorv Calendar developers <qorv-calendar@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Calendar controls and the VCL-style toolkit they run on (C++20)")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev designer)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libqorv-calendar${soversion})
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libqorv-calendar-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME qorv-designer)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)

set(runtime_package "libqorv-calendar${soversion} (= ${PROJECT_VERSION})")
set(dev_requires "libfreetype-dev, libfontconfig-dev, libpng-dev, libicu-dev, libharfbuzz-dev, libsqlite3-dev, libpq-dev")
if(QORV_HAS_DESKTOP_BACKEND)
  string(APPEND dev_requires ", libsdl2-dev")
endif()
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${runtime_package}, ${dev_requires}, pkg-config")
set(CPACK_DEBIAN_DESIGNER_PACKAGE_DEPENDS "${runtime_package}")

set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "Qorv Calendar: the shared libraries of the toolkit and the calendar controls")
set(CPACK_COMPONENT_DEV_DESCRIPTION "Qorv Calendar: headers, CMake package and pkg-config file for building with the libraries")
set(CPACK_COMPONENT_DESIGNER_DESCRIPTION "Qorv Calendar: the form designer and the calendar package module it loads")
include(CPack)
