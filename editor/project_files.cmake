# Project files: the format (core) and the open/save actions (widgets).
target_sources(corvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProjectFile.h ${CMAKE_CURRENT_LIST_DIR}/ProjectFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonNumbers.h ${CMAKE_CURRENT_LIST_DIR}/JsonNumbers.cpp)
target_sources(corvane_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProjectActions.h ${CMAKE_CURRENT_LIST_DIR}/ProjectActions.cpp)
