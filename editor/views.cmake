# The program check and the path preview: the pass over the program (core)
# and their windows (widgets).
target_sources(corvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ArcGeometry.h ${CMAKE_CURRENT_LIST_DIR}/ArcGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramPass.h ${CMAKE_CURRENT_LIST_DIR}/ProgramPass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramCheck.h ${CMAKE_CURRENT_LIST_DIR}/ProgramCheck.cpp)
