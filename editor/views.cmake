# The program check and the path preview: the pass over the program (core)
# and their windows (widgets).
target_sources(corvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ArcGeometry.h ${CMAKE_CURRENT_LIST_DIR}/ArcGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramPass.h ${CMAKE_CURRENT_LIST_DIR}/ProgramPass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramCheck.h ${CMAKE_CURRENT_LIST_DIR}/ProgramCheck.cpp)
target_sources(corvane_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ViewStyle.h
  ${CMAKE_CURRENT_LIST_DIR}/TableFollower.h ${CMAKE_CURRENT_LIST_DIR}/TableFollower.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramViewFrm.h ${CMAKE_CURRENT_LIST_DIR}/ProgramViewFrm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramCheckFrm.h ${CMAKE_CURRENT_LIST_DIR}/ProgramCheckFrm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PathCanvas.h ${CMAKE_CURRENT_LIST_DIR}/PathCanvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PathPreviewFrm.h ${CMAKE_CURRENT_LIST_DIR}/PathPreviewFrm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramViews.h ${CMAKE_CURRENT_LIST_DIR}/ProgramViews.cpp)
