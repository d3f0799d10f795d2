# Signs one PE file in place (Authenticode, SHA-256) with osslsigncode, as
# cmake/Signing.cmake configured it:
#   cmake -DMAROVEX_SIGN_CONFIG=<build>/sign-config.cmake -DFILE=<file.exe>
#         -DDESCRIPTION=<program name> -P Sign.cmake
# The signed file replaces FILE only once osslsigncode has succeeded; when it
# fails, FILE is removed and the script fails: nothing unsigned or half-signed
# stays where a signed file belongs.
if(NOT MAROVEX_SIGN_CONFIG OR NOT FILE)
  message(FATAL_ERROR "usage: cmake -DMAROVEX_SIGN_CONFIG=... -DFILE=... [-DDESCRIPTION=...] -P Sign.cmake")
endif()
include("${MAROVEX_SIGN_CONFIG}")

set(signed "${FILE}.signed")
set(command "${OSSLSIGNCODE}" sign -pkcs12 "${PKCS12}" -h sha256 -time "${SIGNING_TIME}")
if(PASSWORD_FILE)
  list(APPEND command -readpass "${PASSWORD_FILE}")
endif()
if(DESCRIPTION)
  list(APPEND command -n "${DESCRIPTION}")
endif()
if(TIMESTAMP_URL)
  list(APPEND command -ts "${TIMESTAMP_URL}")
endif()
file(REMOVE "${signed}")
execute_process(COMMAND ${command} -in "${FILE}" -out "${signed}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS "${signed}")
  file(REMOVE "${signed}" "${FILE}")
  message(FATAL_ERROR "Signing ${FILE} failed (${result}); it was removed.\n${output}")
endif()
file(RENAME "${signed}" "${FILE}")
message(STATUS "Signed ${FILE}")
