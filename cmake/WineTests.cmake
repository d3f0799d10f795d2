# Tests of Windows programs share one Wine session per build tree (a private
# prefix, display and server, see wine-session.sh): started before the first
# such test, ended after the last.
if(CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX)
  add_test(NAME wine_session_start COMMAND "${CMAKE_SOURCE_DIR}/cmake/wine-session.sh" start "${CMAKE_BINARY_DIR}")
  set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine_session)
  add_test(NAME wine_session_stop COMMAND "${CMAKE_SOURCE_DIR}/cmake/wine-session.sh" stop "${CMAKE_BINARY_DIR}")
  set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine_session)
  set(MAROVEX_WINE_FIXTURE wine_session)
endif()

# GoogleTest cases of a Windows test program, one CTest test each.
function(marovex_add_windows_tests target)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST
    PROPERTIES FIXTURES_REQUIRED "${MAROVEX_WINE_FIXTURE}" ${ARGN})
endfunction()
