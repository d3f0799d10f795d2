# cmake -DSOURCE_ROOT=<src folder> -DROOMS=<table> -P CheckRoomIncludes.cmake
#
# Fails when a file of a room includes a file of a room it may not use. The
# table has a line per room: its name, then a comma-separated list of the
# folders (under SOURCE_ROOT) it may include from, its own first. A quoted
# include is looked for beside the including file first, then under
# SOURCE_ROOT, as the compiler looks for it; what is found in neither (system
# and generated headers) is no room's.

cmake_minimum_required(VERSION 3.25)

file(STRINGS "${ROOMS}" lines)
set(roomFolders "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([^ ]+) (.+)$" matched "${line}")
  set(room "${CMAKE_MATCH_1}")
  string(REPLACE "," ";" reach "${CMAKE_MATCH_2}")
  list(GET reach 0 folder)
  set(reach_${folder} ${reach})
  set(name_${folder} ${room})
  list(APPEND roomFolders ${folder})
endforeach()

# The room folder a file lies directly in, or "" when it lies in none.
function(room_of path result)
  file(RELATIVE_PATH relative "${SOURCE_ROOT}" "${path}")
  get_filename_component(folder "${relative}" DIRECTORY)
  if(folder STREQUAL "")
    set(folder ".")
  endif()
  if(folder IN_LIST roomFolders)
    set(${result} "${folder}" PARENT_SCOPE)
  else()
    set(${result} "" PARENT_SCOPE)
  endif()
endfunction()

set(faults "")
foreach(folder IN LISTS roomFolders)
  file(GLOB files "${SOURCE_ROOT}/${folder}/*.h" "${SOURCE_ROOT}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${include}")
      get_filename_component(here "${file}" DIRECTORY)
      set(found "")
      foreach(candidate "${here}/${included}" "${SOURCE_ROOT}/${included}")
        if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
          get_filename_component(found "${candidate}" ABSOLUTE)
          break()
        endif()
      endforeach()
      if(found STREQUAL "")
        continue()
      endif()
      room_of("${found}" target)
      if(target STREQUAL "" OR target IN_LIST reach_${folder})
        continue()
      endif()
      file(RELATIVE_PATH shown "${SOURCE_ROOT}/.." "${file}")
      string(APPEND faults
             "${shown}: includes \"${included}\" of ${name_${target}}, which ${name_${folder}} may not use\n")
    endforeach()
  endforeach()
endforeach()

if(NOT faults STREQUAL "")
  # Unwrapped, one line a fault, so each names its file whole.
  message(NOTICE "${faults}")
  message(FATAL_ERROR "Includes run against the rooms' order (the table in src/CMakeLists.txt).")
endif()
