# Checks the generated version resource against the build's own values: the
# numeric and the text version, the company and product names, and the icon
# it embeds.
cmake_minimum_required(VERSION 3.21)
file(READ "${RC}" rc)

function(expect pattern what)
  if(NOT rc MATCHES "${pattern}")
    message(FATAL_ERROR "${RC}: ${what} missing (looked for ${pattern})")
  endif()
endfunction()

# VERSION is the one the build defines: four numbers, written
# with commas where Windows reads them as numbers.
if(NOT VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "the build's version ${VERSION} is not four numbers")
endif()
string(REPLACE "." "," numbers "${VERSION}")
string(REPLACE "." "\\." version_text "${VERSION}")
expect("FILEVERSION +${numbers}\n" "FILEVERSION ${numbers}")
expect("PRODUCTVERSION +${numbers}\n" "PRODUCTVERSION ${numbers}")
expect("VALUE \"FileVersion\", +\"${version_text}\"" "FileVersion text")
expect("VALUE \"ProductVersion\", +\"${version_text}\"" "ProductVersion text")
expect("VALUE \"CompanyName\", +\"${COMPANY}\"" "CompanyName")
expect("VALUE \"ProductName\", +\"Corvane3\"" "ProductName")

if(NOT rc MATCHES "ICON \"([^\"]+)\"")
  message(FATAL_ERROR "${RC}: no ICON statement")
endif()
set(ico "${CMAKE_MATCH_1}")
if(NOT EXISTS "${ico}")
  message(FATAL_ERROR "the icon ${ico} does not exist")
endif()
# An icon file starts with reserved 0, type 1 and a non-zero image count.
file(READ "${ico}" head LIMIT 6 HEX)
if(NOT head MATCHES "^00000100" OR head MATCHES "0000$")
  message(FATAL_ERROR "${ico} is not an icon file (header ${head})")
endif()
