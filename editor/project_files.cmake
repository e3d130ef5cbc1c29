# Project files: the format (core) and the open/save actions (widgets).
target_sources(corvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProjectFile.h
  ${CMAKE_CURRENT_LIST_DIR}/ProjectWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonText.h ${CMAKE_CURRENT_LIST_DIR}/JsonText.cpp)
# The reader stands on simdjson: strict (RFC 8259 and UTF-8) and linear.
# Debian ships its CMake package; elsewhere pkg-config may be all there is.
find_package(simdjson CONFIG QUIET)
if(TARGET simdjson::simdjson)
  # Seen by every target that links the core, not only in this folder.
  set_target_properties(simdjson::simdjson PROPERTIES IMPORTED_GLOBAL TRUE)
  target_link_libraries(corvane_core PRIVATE simdjson::simdjson)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SIMDJSON REQUIRED IMPORTED_TARGET GLOBAL simdjson)
  target_link_libraries(corvane_core PRIVATE PkgConfig::SIMDJSON)
endif()
target_sources(corvane_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProjectActions.h ${CMAKE_CURRENT_LIST_DIR}/ProjectActions.cpp)
