# Authenticode signing of the release, optional, one switch for all of it:
#
#   -DMAROVEX_SIGN_PKCS12=/path/publisher.p12          the certificate and its key
#   -DMAROVEX_SIGN_PASSWORD_FILE=/path/password.txt   a file holding its password
#   -DMAROVEX_SIGN_TIMESTAMP_URL=http://tsa.example   optional: an RFC 3161 time-stamp server
#
# Then every PE file that ships is signed (SHA-256) with osslsigncode:
# Marovex.exe and marovex-check.exe in the stage (so the zip and the installer
# carry them signed), the uninstaller inside the installer and the installer
# itself (packaging/NSIS.template.in). The password stays in its file: only the
# file's name is in the cache and on osslsigncode's command line (-readpass).
# The signing time is the release's (SOURCE_DATE_EPOCH): the same key signs the
# same files to the same bytes. A signing failure fails the build and removes
# the file that was to be signed (cmake/Sign.cmake).
set(MAROVEX_SIGN_PKCS12 "" CACHE FILEPATH
    "PKCS#12 file with the publisher's code-signing certificate and key; empty: the release is not signed")
set(MAROVEX_SIGN_PASSWORD_FILE "" CACHE FILEPATH
    "File holding the PKCS#12 file's password (never the password itself)")
set(MAROVEX_SIGN_TIMESTAMP_URL "" CACHE STRING
    "RFC 3161 time-stamp server for the signatures; empty: no time stamp")

set(MAROVEX_SIGNING OFF)
set(MAROVEX_SIGN_DEPENDS "")
if(MAROVEX_SIGN_PKCS12)
  if(NOT EXISTS "${MAROVEX_SIGN_PKCS12}")
    message(FATAL_ERROR "MAROVEX_SIGN_PKCS12: no such file: ${MAROVEX_SIGN_PKCS12}")
  endif()
  if(MAROVEX_SIGN_PASSWORD_FILE AND NOT EXISTS "${MAROVEX_SIGN_PASSWORD_FILE}")
    message(FATAL_ERROR "MAROVEX_SIGN_PASSWORD_FILE: no such file: ${MAROVEX_SIGN_PASSWORD_FILE}")
  endif()
  find_program(MAROVEX_OSSLSIGNCODE osslsigncode)
  if(NOT MAROVEX_OSSLSIGNCODE)
    message(FATAL_ERROR "MAROVEX_SIGN_PKCS12 is set but osslsigncode was not found (scripts/setup.sh installs it)")
  endif()
  set(MAROVEX_SIGNING ON)
  # What cmake/Sign.cmake needs, in the build tree: paths, never the password.
  set(MAROVEX_SIGN_CONFIG "${CMAKE_BINARY_DIR}/sign-config.cmake")
  file(CONFIGURE OUTPUT "${MAROVEX_SIGN_CONFIG}" CONTENT [[
set(OSSLSIGNCODE [==[@MAROVEX_OSSLSIGNCODE@]==])
set(PKCS12 [==[@MAROVEX_SIGN_PKCS12@]==])
set(PASSWORD_FILE [==[@MAROVEX_SIGN_PASSWORD_FILE@]==])
set(TIMESTAMP_URL [==[@MAROVEX_SIGN_TIMESTAMP_URL@]==])
set(SIGNING_TIME [==[@MAROVEX_SOURCE_DATE_EPOCH@]==])
]] @ONLY)
  set(MAROVEX_SIGN_DEPENDS "${MAROVEX_SIGN_CONFIG}" "${MAROVEX_SIGN_PKCS12}")
  message(STATUS "Signing the release with ${MAROVEX_SIGN_PKCS12}")
endif()

# The command that signs FILE in place, described as DESCRIPTION (the
# program's name in the signature: Windows' elevation prompt shows it).
function(marovex_sign_command out file description)
  set(${out} "${CMAKE_COMMAND}" "-DMAROVEX_SIGN_CONFIG=${MAROVEX_SIGN_CONFIG}"
      "-DFILE=${file}" "-DDESCRIPTION=${description}" -P "${CMAKE_SOURCE_DIR}/cmake/Sign.cmake"
      PARENT_SCOPE)
endfunction()
