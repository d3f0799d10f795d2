# The Windows program's rooms: each a folder under src/ and a static library
# that may use only the rooms below it. marovex_room() declares one, naming the
# rooms it uses (which must be declared already, so the order can hold no
# circle); marovex_check_room_includes() then holds every file of every room to
# that order: a file that includes one of a room it may not use fails the build
# before anything is compiled.

# marovex_room(<target> FOLDER <folder under src/> [USES <room targets>...])
function(marovex_room target)
  cmake_parse_arguments(PARSE_ARGV 1 ROOM "" "FOLDER" "USES")
  if(NOT ROOM_FOLDER)
    message(FATAL_ERROR "marovex_room(${target}): FOLDER is missing")
  endif()
  set(reach ${ROOM_FOLDER})
  foreach(used IN LISTS ROOM_USES)
    get_property(below GLOBAL PROPERTY MAROVEX_ROOM_REACH_${used})
    if(NOT below)
      message(FATAL_ERROR "marovex_room(${target}): ${used} is not a room declared before it")
    endif()
    list(APPEND reach ${below})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL PROPERTY MAROVEX_ROOM_REACH_${target} ${reach})
  set_property(GLOBAL APPEND PROPERTY MAROVEX_ROOMS ${target})

  if(NOT TARGET ${target})
    add_library(${target} STATIC)
  endif()
  if(ROOM_USES)
    target_link_libraries(${target} PUBLIC ${ROOM_USES})
  endif()
endfunction()

# The include check of every room declared so far, run before their libraries build.
function(marovex_check_room_includes)
  get_property(rooms GLOBAL PROPERTY MAROVEX_ROOMS)
  set(table "")
  set(files "")
  foreach(room IN LISTS rooms)
    get_property(reach GLOBAL PROPERTY MAROVEX_ROOM_REACH_${room})
    list(GET reach 0 folder)
    list(JOIN reach "," reachText)
    string(APPEND table "${room} ${reachText}\n")
    file(GLOB roomFiles CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${folder}/*.h"
         "${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp")
    list(APPEND files ${roomFiles})
  endforeach()
  set(tableFile "${CMAKE_BINARY_DIR}/rooms.txt")
  file(CONFIGURE OUTPUT "${tableFile}" CONTENT "${table}")
  set(stamp "${CMAKE_BINARY_DIR}/rooms.checked")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${CMAKE_SOURCE_DIR}/src -DROOMS=${tableFile}
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckRoomIncludes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${CMAKE_SOURCE_DIR}/cmake/CheckRoomIncludes.cmake "${tableFile}" ${files}
    COMMENT "Checking that every room includes only the rooms below it"
    VERBATIM)
  add_custom_target(marovex_room_includes ALL DEPENDS "${stamp}")
  foreach(room IN LISTS rooms)
    add_dependencies(${room} marovex_room_includes)
  endforeach()
endfunction()
