# Run by CPack for each package once it is made, before CPack copies it into
# the packages folder (CPACK_PACKAGE_FILES names it where it was made):
#   - the zip is written anew, reproducibly (release.py zip);
#   - SHA256SUMS and the package managers' manifests are written into the
#     packages folder from the final packages (release.py finish).
foreach(file IN LISTS CPACK_PACKAGE_FILES)
  if(file MATCHES "\\.zip$")
    execute_process(COMMAND "${CPACK_MAROVEX_PYTHON}" "${CPACK_MAROVEX_RELEASE_SCRIPT}" zip
                            "${CPACK_MAROVEX_SOURCE_DATE_EPOCH}" "${file}"
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "release.py zip failed: ${result}")
    endif()
  endif()
endforeach()
file(MAKE_DIRECTORY "${CPACK_PACKAGE_DIRECTORY}")
execute_process(COMMAND "${CPACK_MAROVEX_PYTHON}" "${CPACK_MAROVEX_RELEASE_SCRIPT}" finish
                        "${CPACK_MAROVEX_RELEASE_CONFIG}" "${CPACK_PACKAGE_DIRECTORY}"
                        ${CPACK_PACKAGE_FILES}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "release.py finish failed: ${result}")
endif()
