# qorv_add_library(NAME sources...)
# One library of the toolkit or the package: static, or shared with
# BUILD_SHARED_LIBS. It requires C++20 of everyone who links it, is named
# libqorv_NAME on disk, and is installed and exported with the others.
function(qorv_add_library NAME)
  add_library(${NAME} ${ARGN})
  target_compile_features(${NAME} PUBLIC cxx_std_20)
  set_target_properties(${NAME} PROPERTIES OUTPUT_NAME qorv_${NAME} VERSION ${PROJECT_VERSION}
                                           SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
  set_property(GLOBAL APPEND PROPERTY QORV_LIBRARIES ${NAME})
endfunction()

# qorv_add_umbrella(NAME EXPORT_NAME libraries...): the INTERFACE target
# qorv::EXPORT_NAME that gathers the libraries of one side.
function(qorv_add_umbrella NAME EXPORT_NAME)
  add_library(${NAME} INTERFACE)
  target_link_libraries(${NAME} INTERFACE ${ARGN})
  set_target_properties(${NAME} PROPERTIES EXPORT_NAME ${EXPORT_NAME})
  add_library(qorv::${EXPORT_NAME} ALIAS ${NAME})
  set_property(GLOBAL APPEND PROPERTY QORV_LIBRARIES ${NAME})
endfunction()
