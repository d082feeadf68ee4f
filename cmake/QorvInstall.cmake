# cmake --install: headers, libraries, a CMake package (find_package(QorvCalendar)
# gives qorv::vcl and qorv::cldr) and a pkg-config file (qorv-calendar).
# Three components, one Debian package each (QorvPackage.cmake): runtime (the
# shared libraries, the licence), dev (headers, static libraries, link names,
# CMake and pkg-config files) and designer (the designer and the package module).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/QorvCalendar)
get_property(libraries GLOBAL PROPERTY QORV_LIBRARIES)
install(TARGETS ${libraries} EXPORT QorvCalendarTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/qorv-calendar COMPONENT runtime)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/vcl ${PROJECT_SOURCE_DIR}/cldr
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_BINARY_DIR}/include/vcl/version.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vcl COMPONENT dev)
install(EXPORT QorvCalendarTargets NAMESPACE qorv:: DESTINATION ${config_dir} COMPONENT dev)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QorvCalendarConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QorvCalendarConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QorvCalendarConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QorvCalendarConfig.cmake ${PROJECT_BINARY_DIR}/QorvCalendarConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/QorvDependencies.cmake
  DESTINATION ${config_dir} COMPONENT dev)

# pkg-config: the libraries from the top layer down, and the system
# libraries they need (public also for a static build).
set(pc_libs "")
set(pc_requires "freetype2 fontconfig libpng icu-uc icu-i18n harfbuzz sqlite3 libpq")
foreach(library IN ITEMS cldr_design cldr_db cldr_controls cldr_dates vcl_sdl vcl_designer vcl_data vcl_widgets vcl_controls
                         vcl_graphics vcl_classes vcl_sysutils)
  if(TARGET ${library})
    string(APPEND pc_libs " -lqorv_${library}")
  endif()
endforeach()
if(QORV_HAS_DESKTOP_BACKEND)
  string(APPEND pc_requires " sdl2")
endif()
# The prefix is found from the file's own place, so the prefix can move.
file(RELATIVE_PATH pc_prefix_from_pcfiledir /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/qorv-calendar.pc.in ${PROJECT_BINARY_DIR}/qorv-calendar.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qorv-calendar.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# The designer host and the package module it loads (lib/qorv/RaZ4.so, where
# the installed designer looks by default).
if(TARGET qorv-designer)
  install(TARGETS qorv-designer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT designer)
endif()
if(TARGET RaZ4)
  install(TARGETS RaZ4 LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/qorv COMPONENT designer)
endif()
