# libFuzzer targets for the portable core (clang only). Each fuzzer is also a
# test that runs a fixed number of inputs, so the test command exercises it.
set(MAROVEX_FUZZ_RUNS 20000 CACHE STRING "Inputs each fuzz target runs as a test")

function(marovex_add_fuzzer name)
  cmake_parse_arguments(FUZZ "" "" "SOURCES;LIBRARIES;CORPUS" ${ARGN})
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  add_executable(${name} ${FUZZ_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${FUZZ_LIBRARIES})
  add_test(NAME ${name}
           COMMAND ${name} -runs=${MAROVEX_FUZZ_RUNS} -max_len=4096 ${FUZZ_CORPUS})
endfunction()
