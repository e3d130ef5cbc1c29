# Installs the build into a fresh prefix and checks that the executable,
# the menu entry and the hicolor icons are where a desktop looks for them.
cmake_minimum_required(VERSION 3.21)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" --config "${CONFIG}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

function(expect_file path)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endfunction()

expect_file(bin/${EXE})
if(NOT DESKTOP)
  return()
endif()

set(desktop share/applications/corvane3.desktop)
expect_file(${desktop})
file(READ "${PREFIX}/${desktop}" entry)
string(PREPEND entry "\n")
# Whole lines, as a desktop reads them.
foreach(line "[Desktop Entry]" "Type=Application" "Name=Corvane3" "Exec=Corvane3 %f" "Icon=corvane3"
             "Categories=Development;Engineering;" "MimeType=application/x-bralvix-project;")
  string(FIND "${entry}" "\n${line}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "${desktop} lacks the line ${line}")
  endif()
endforeach()
if(NOT entry MATCHES "\nComment=[^\n]")
  message(FATAL_ERROR "${desktop} has no Comment")
endif()

# The project file type: its shared-mime-info package file, and, where the
# database tool exists, the database of the prefix brought up to date by the
# install itself.
set(mime_xml share/mime/packages/corvane3.xml)
expect_file(${mime_xml})
file(READ "${PREFIX}/${mime_xml}" mime)
foreach(part [[<mime-type type="application/x-bralvix-project">]] [[<glob pattern="*.bvx"/>]])
  string(FIND "${mime}" "${part}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${mime_xml} lacks ${part}")
  endif()
endforeach()
find_program(update_mime update-mime-database)
if(update_mime)
  expect_file(share/mime/globs2)
  file(STRINGS "${PREFIX}/share/mime/globs2" globs REGEX "application/x-bralvix-project")
  if(NOT globs MATCHES ":application/x-bralvix-project:\\*\\.bvx")
    message(FATAL_ERROR "the install did not register *.bvx in share/mime (globs2: ${globs})")
  endif()
endif()

expect_file(share/icons/hicolor/scalable/apps/corvane3.svg)
# A PNG keeps its width and height as 32-bit numbers at byte 16.
foreach(size IN LISTS SIZES)
  set(png share/icons/hicolor/${size}x${size}/apps/corvane3.png)
  expect_file(${png})
  file(READ "${PREFIX}/${png}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 16 dims)
  string(SUBSTRING "${dims}" 0 8 w)
  string(SUBSTRING "${dims}" 8 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT w EQUAL size OR NOT h EQUAL size)
    message(FATAL_ERROR "${png} is ${w} x ${h}, not ${size} x ${size}")
  endif()
endforeach()
