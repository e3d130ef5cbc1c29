# Checks the generated version resource: the numeric and the text version,
# the company and product names, and the icon it embeds.
cmake_minimum_required(VERSION 3.21)
file(READ "${RC}" rc)

function(expect pattern what)
  if(NOT rc MATCHES "${pattern}")
    message(FATAL_ERROR "${RC}: ${what} missing (looked for ${pattern})")
  endif()
endfunction()

expect("FILEVERSION +3,0,0,86\n" "FILEVERSION 3,0,0,86")
expect("PRODUCTVERSION +3,0,0,86\n" "PRODUCTVERSION 3,0,0,86")
expect("VALUE \"FileVersion\", +\"3\\.0\\.0\\.86\"" "FileVersion text")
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
