# Checks that corvane_core links QtCore alone and cannot include QtGui or
# QtWidgets (see tests/layers/CMakeLists.txt).
cmake_minimum_required(VERSION 3.21)

string(REPLACE "|" ";" links "${LINKS}")
foreach(lib IN LISTS links)
  # CMake marks a link added from another folder with "::@(...)" around it.
  # Our interface targets carry compile flags only; simdjson, the project
  # reader's JSON parser, needs nothing beyond the C++ library.
  if(lib MATCHES "^::@")
    continue()
  endif()
  if(NOT lib MATCHES "^(Qt6::Core|corvane_strict|corvane_warnings|simdjson::simdjson|PkgConfig::SIMDJSON)$")
    message(FATAL_ERROR "corvane_core links ${lib}; it may link Qt6::Core and simdjson only")
  endif()
endforeach()

set(args -std=c++17 -fPIC -fsyntax-only)
string(REPLACE "|" ";" includes "${INCLUDES}")
foreach(dir IN LISTS includes)
  list(APPEND args "-I${dir}")
endforeach()
string(REPLACE "|" ";" defines "${DEFINES}")
foreach(def IN LISTS defines)
  list(APPEND args "-D${def}")
endforeach()

execute_process(COMMAND "${CXX}" ${args} "${PROBES}/core_probe.cpp"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a core header with QtCore failed to compile as the core does:\n${output}")
endif()

foreach(probe IN ITEMS gui_probe.cpp widgets_probe.cpp)
  execute_process(COMMAND "${CXX}" ${args} "${PROBES}/${probe}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0)
    message(FATAL_ERROR "${probe}: a QtGui or QtWidgets header compiles inside corvane_core")
  endif()
  if(NOT output MATCHES "corvane_core links QtCore only")
    message(FATAL_ERROR "${probe} failed, but not on the core's guard:\n${output}")
  endif()
endforeach()
