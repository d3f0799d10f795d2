# Run by CPack for each package, after it has laid out the package's files and
# before it packs them (after InstallerTree.cmake for the installer):
#   - this package's earlier file and everything made from it (SHA256SUMS, the
#     package managers' manifests) leave the packages folder: a failed run, an
#     unsigned or half-signed one, leaves none of them behind;
#   - every file of the package gets the release's time (SOURCE_DATE_EPOCH,
#     cmake/Reproducible.cmake): the installer stores the files' times, the
#     wizard's pictures' too (copied beside the installer's script for that:
#     a checkout's own file times are the checkout's).
if(NOT CPACK_MAROVEX_PYTHON)
  message(FATAL_ERROR "The release packages need Python 3 (packaging/release.py); none was found when CMake configured")
endif()
set(packages "${CPACK_PACKAGE_DIRECTORY}")
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(own "${CPACK_PACKAGE_FILE_NAME}.exe")
else()
  set(own "${CPACK_PACKAGE_FILE_NAME}.zip")
endif()
set(manifests ${CPACK_MAROVEX_MANIFESTS})
list(TRANSFORM manifests PREPEND "${packages}/")
file(GLOB made_from_packages "${packages}/SHA256SUMS" ${manifests})
file(REMOVE "${packages}/${own}" ${made_from_packages})

set(folders "${CPACK_TEMPORARY_DIRECTORY}")
if(CPACK_GENERATOR STREQUAL "NSIS")
  file(GLOB pictures "${CPACK_MAROVEX_IMAGES}/*.bmp")
  file(REMOVE_RECURSE "${CPACK_TOPLEVEL_DIRECTORY}/images")
  file(COPY ${pictures} DESTINATION "${CPACK_TOPLEVEL_DIRECTORY}/images")
  list(APPEND folders "${CPACK_TOPLEVEL_DIRECTORY}/installer-lang" "${CPACK_TOPLEVEL_DIRECTORY}/images")
endif()
execute_process(COMMAND "${CPACK_MAROVEX_PYTHON}" "${CPACK_MAROVEX_RELEASE_SCRIPT}" touch
                        "${CPACK_MAROVEX_SOURCE_DATE_EPOCH}" ${folders}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "release.py touch failed: ${result}")
endif()
