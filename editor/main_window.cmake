# Main window, grid, start-up, pictures.
target_sources(corvane_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Pictures.h ${CMAKE_CURRENT_LIST_DIR}/Pictures.cpp)
