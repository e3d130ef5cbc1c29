# Project files: the format (core) and the open/save actions (widgets).
target_sources(corvane_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProjectActions.h ${CMAKE_CURRENT_LIST_DIR}/ProjectActions.cpp)
