# Main window, grid, start-up, pictures.
target_sources(corvane_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Pictures.h ${CMAKE_CURRENT_LIST_DIR}/Pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main.h ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridModel.h ${CMAKE_CURRENT_LIST_DIR}/GridModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Grid.h ${CMAKE_CURRENT_LIST_DIR}/Grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Find.h ${CMAKE_CURRENT_LIST_DIR}/Find.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridEditing.h ${CMAKE_CURRENT_LIST_DIR}/GridEditing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageAsker.h ${CMAKE_CURRENT_LIST_DIR}/MessageAsker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Startup.h ${CMAKE_CURRENT_LIST_DIR}/Startup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Keyboard.h ${CMAKE_CURRENT_LIST_DIR}/Keyboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopFiles.h ${CMAKE_CURRENT_LIST_DIR}/DesktopFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RowColours.h ${CMAKE_CURRENT_LIST_DIR}/RowColours.cpp)

# Draws the main window with a few rows into a PNG (tools/screenshot.sh).
add_executable(corvane_screenshot ${CMAKE_CURRENT_LIST_DIR}/../tools/screenshot.cpp)
target_link_libraries(corvane_screenshot PRIVATE corvane_ui)
set_target_properties(corvane_screenshot PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
