# What every compile of ours is held to. Included by the main project and by
# the fuzz targets' own project, so both are held to the same warnings.
#   corvane_warnings  the warnings the sources are kept free of; with
#                     CORVANE_WARNINGS_AS_ERRORS (on in CI) they stop the build.
#   corvane_strict    the same, plus no silent conversion between char
#                     strings, QByteArray and QString (every text says its
#                     encoding), no signal whose value a slot would receive
#                     narrowed, and list iterators that do not turn into raw
#                     pointers. Libraries and programs use it; the tests use
#                     the warnings alone, since their tables are plain literals.
option(CORVANE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
add_library(corvane_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # The C++-only ones stay off the C sources (the fault shim).
  target_compile_options(corvane_warnings INTERFACE
    -Wall -Wextra -Wshadow -Wcast-qual -pedantic
    $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast -Woverloaded-virtual -Wnon-virtual-dtor>
    $<$<BOOL:${CORVANE_WARNINGS_AS_ERRORS}>:-Werror>)
elseif(MSVC)
  target_compile_options(corvane_warnings INTERFACE
    /W4 $<$<BOOL:${CORVANE_WARNINGS_AS_ERRORS}>:/WX>)
endif()
add_library(corvane_strict INTERFACE)
target_link_libraries(corvane_strict INTERFACE corvane_warnings)
# Qt 6 reads QT_STRICT_ITERATORS no more: QT_STRICT_QLIST_ITERATORS is its
# name there, for QList (Qt 6.6 sets it itself except on Windows). What it
# takes away is inline, so our code may set it where Qt's binaries did not.
target_compile_definitions(corvane_strict INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_STRICT_ITERATORS QT_STRICT_QLIST_ITERATORS)
