# SPDX-License-Identifier: GPL-3.0-or-later
# Every include of a source under src/ stays in its folder or points to a folder on a lower
# floor; one that runs back up is printed with its file, and the check fails.
# cmake -DSOURCE_DIR=<src> -P include_floors.cmake
set(Floors
  formats 0  widgets 1  curves 2
  scenarios 3  impacts 3  measures 3
  project 4  results 5  pathways 6
  report 7  explore 7
  cli 8  app 8)
list(LENGTH Floors Count)
math(EXPR Last "${Count} - 1")
foreach(I RANGE 0 ${Last} 2)
  math(EXPR J "${I} + 1")
  list(GET Floors ${I} Folder)
  list(GET Floors ${J} Level)
  set(Floor_${Folder} ${Level})
endforeach()

file(GLOB_RECURSE Sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(Faults 0)
foreach(Source IN LISTS Sources)
  string(REGEX MATCH "^[^/]+" From "${Source}")
  if(NOT DEFINED Floor_${From})
    message("${Source}: folder '${From}' has no floor")
    math(EXPR Faults "${Faults} + 1")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${Source}" Lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(Line IN LISTS Lines)
    string(REGEX MATCH "\"[^\"]+\"" Included "${Line}")
    string(REPLACE "\"" "" Included "${Included}")
    if(NOT Included MATCHES "/")
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" To "${Included}")
    if(To STREQUAL From)
      continue()
    endif()
    if(NOT DEFINED Floor_${To} OR NOT Floor_${To} LESS Floor_${From})
      message("${Source}: #include \"${Included}\" runs up from ${From}/ to ${To}/")
      math(EXPR Faults "${Faults} + 1")
    endif()
  endforeach()
endforeach()
if(Faults GREATER 0)
  message(FATAL_ERROR "${Faults} include(s) run against the floors")
endif()
message("Every include points down")
