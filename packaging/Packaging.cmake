# The release packages, made with CPack from the staged install folder:
#   cmake --build --preset win32 --target package
# leaves in ${CMAKE_BINARY_DIR}/packages:
#   Marovex-<version>-win32.exe   the installer (NSIS, packaging/NSIS.template.in)
#   Marovex-<version>-win32.zip   the portable folder Marovex-<version>-win32/
# Both hold every file of the stage except the stand-in tools, so a release file
# added to the stage is packaged without a change here. The installer installs
# one of the two language sets into lang/ (InstallerTree.cmake); the zip carries
# both (lang/ and lang.zh-CN/) and the README.txt that says how to switch.

set(MAROVEX_TOOLS_DIR "" CACHE PATH
    "Folder holding the suite's tools (lyrant.exe, soneva.exe, kinvar.exe, halvor.exe) for the packages; empty: the launcher alone")

# The stand-ins are named as the tools they stand for: they never ship.
set(standin_exclusions)
foreach(tool IN LISTS MAROVEX_STANDIN_TOOLS)
  list(APPEND standin_exclusions PATTERN "${tool}.exe" EXCLUDE)
endforeach()
install(DIRECTORY "${MAROVEX_STAGE_DIR}/" DESTINATION . USE_SOURCE_PERMISSIONS ${standin_exclusions})

if(MAROVEX_TOOLS_DIR)
  foreach(tool IN LISTS MAROVEX_STANDIN_TOOLS)
    if(NOT EXISTS "${MAROVEX_TOOLS_DIR}/${tool}.exe")
      message(FATAL_ERROR "MAROVEX_TOOLS_DIR: ${MAROVEX_TOOLS_DIR} has no ${tool}.exe")
    endif()
    install(PROGRAMS "${MAROVEX_TOOLS_DIR}/${tool}.exe" DESTINATION .)
  endforeach()
endif()

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Marovex)
set(CPACK_PACKAGE_VENDOR "${MAROVEX_COMPANY}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(MAROVEX_PACKAGE_NAME "Marovex-${PROJECT_VERSION}-win32")
set(CPACK_PACKAGE_FILE_NAME "${MAROVEX_PACKAGE_NAME}")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/packages")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${MAROVEX_PRODUCT_NAME}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${MAROVEX_PRODUCT_NAME}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Marovex Disc Suite launcher")
set(CPACK_STRIP_FILES OFF)  # the stage's exe is stripped already
set(CPACK_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")  # our NSIS.template.in
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/InstallerTree.cmake"
                            "${CMAKE_CURRENT_LIST_DIR}/PrePackage.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/PostPackage.cmake")
# The steps CPack leaves out (reproducible zip, file times, SHA256SUMS, the
# package managers' manifests) are packaging/release.py's.
find_package(Python3 COMPONENTS Interpreter)
set(CPACK_MAROVEX_PYTHON "${Python3_EXECUTABLE}")
set(CPACK_MAROVEX_RELEASE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/release.py")
set(CPACK_MAROVEX_SOURCE_DATE_EPOCH "${MAROVEX_SOURCE_DATE_EPOCH}")
set(CPACK_MAROVEX_RELEASE_CONFIG "${CMAKE_BINARY_DIR}/release.json")
# What release.py writes beside the packages besides SHA256SUMS.
set(CPACK_MAROVEX_MANIFESTS "")
file(CONFIGURE OUTPUT "${CPACK_MAROVEX_RELEASE_CONFIG}" CONTENT [[{
  "package_name": "@MAROVEX_PACKAGE_NAME@",
  "version": "@PROJECT_VERSION@"
}
]] @ONLY)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_NSIS_MUI_ICON "${CMAKE_SOURCE_DIR}/res/Marovex.ico")
set(CPACK_NSIS_DISPLAY_NAME "${MAROVEX_PRODUCT_NAME}")
set(CPACK_NSIS_PACKAGE_NAME "${MAROVEX_PRODUCT_NAME} ${PROJECT_VERSION}")
set(CPACK_MAROVEX_COPYRIGHT "${MAROVEX_COPYRIGHT}")
include(CPack)
