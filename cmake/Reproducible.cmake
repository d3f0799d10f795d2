# Reproducible builds: two builds of the same commit, in any two folders, at any
# two times, give the same bytes. Every time that ends up in a shipped file is
# MAROVEX_SOURCE_DATE_EPOCH (seconds since 1970, UTC):
#   - SOURCE_DATE_EPOCH from the environment when CMake configures, if set;
#   - else the last commit's time, in a git checkout (a new commit configures
#     the build anew, so the time follows it);
#   - else MAROVEX_SOURCE_DATE_FALLBACK, the date kept in the source (a source
#     archive without git): set it to the release's date with the version.
# It goes into the PE time stamps of the shipped exes (linker and strip both
# take SOURCE_DATE_EPOCH), the installer's file times and the zip's entries
# (packaging/). Build folders stay out of the files: -ffile-prefix-map below.

set(MAROVEX_SOURCE_DATE_FALLBACK 1797153467)  # 2026-12-13, the 3.5.0 release

if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(MAROVEX_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
  set(source_date_from "SOURCE_DATE_EPOCH")
else()
  set(MAROVEX_SOURCE_DATE_EPOCH "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
                    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_result ERROR_QUIET)
    execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --path-format=absolute
                            --git-path logs/HEAD
                    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
                    OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(git_result EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
      set(MAROVEX_SOURCE_DATE_EPOCH "${commit_time}")
      set(source_date_from "the last commit")
      # Every commit or checkout writes this log: configure again then.
      if(head_log AND EXISTS "${head_log}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head_log}")
      endif()
    endif()
  endif()
  if(MAROVEX_SOURCE_DATE_EPOCH STREQUAL "")
    set(MAROVEX_SOURCE_DATE_EPOCH "${MAROVEX_SOURCE_DATE_FALLBACK}")
    set(source_date_from "MAROVEX_SOURCE_DATE_FALLBACK")
  endif()
endif()
if(NOT MAROVEX_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH must be seconds since 1970: ${MAROVEX_SOURCE_DATE_EPOCH}")
endif()
message(STATUS "Release files dated ${MAROVEX_SOURCE_DATE_EPOCH} (from ${source_date_from})")
# The time given in the environment, if any: a second build that is to give the
# same bytes is given it too (tests/package/reproducible_test.sh).
if(source_date_from STREQUAL "SOURCE_DATE_EPOCH")
  set(MAROVEX_SOURCE_DATE_EPOCH_GIVEN "${MAROVEX_SOURCE_DATE_EPOCH}" CACHE INTERNAL "")
else()
  set(MAROVEX_SOURCE_DATE_EPOCH_GIVEN "" CACHE INTERNAL "")
endif()

# No build or source folder in any object: __FILE__ and debug paths relative.
# GCC tries the last map first, so the build folder (often inside the source
# folder) comes last.
if(CMAKE_C_COMPILER_ID STREQUAL "GNU" OR CMAKE_C_COMPILER_ID STREQUAL "Clang")
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>"
                      "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>")
endif()

# Runs a program with SOURCE_DATE_EPOCH set: for linking and stripping the
# shipped exes (GNU ld and strip then write it as the PE time stamp).
set(MAROVEX_WITH_SOURCE_DATE "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${MAROVEX_SOURCE_DATE_EPOCH}")

# The shipped exes' links: the epoch is on their command line, so a new epoch
# links them again.
function(marovex_reproducible_link)
  foreach(target IN LISTS ARGN)
    set_target_properties(${target} PROPERTIES
      C_LINKER_LAUNCHER "${MAROVEX_WITH_SOURCE_DATE}"
      CXX_LINKER_LAUNCHER "${MAROVEX_WITH_SOURCE_DATE}")
  endforeach()
endfunction()
