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
# The package managers' manifests (release.py): winget's for the installer,
# Scoop's for the zip, with the packages' SHA-256 and their download address:
# MAROVEX_DOWNLOAD_URL is the folder the packages are published in (their
# file names are appended); without it the manifests carry a placeholder
# address that never resolves (.invalid), to be replaced before publishing.
set(MAROVEX_DOWNLOAD_URL "" CACHE STRING
    "Address of the folder the release packages are published in, for the winget and Scoop manifests")
set(download_url "${MAROVEX_DOWNLOAD_URL}")
if(NOT download_url)
  set(download_url "https://downloads.example.invalid/marovex/${PROJECT_VERSION}")
endif()
set(MAROVEX_WINGET_ID "Marovex.DiscSuite")
set(MAROVEX_SCOOP_NAME "marovex")
set(CPACK_MAROVEX_MANIFESTS "${MAROVEX_WINGET_ID}*.yaml" "${MAROVEX_SCOOP_NAME}.json")
set(MAROVEX_HOMEPAGE "https://www.example.com/marovex")
file(CONFIGURE OUTPUT "${CPACK_MAROVEX_RELEASE_CONFIG}" CONTENT [[{
  "package_name": "@MAROVEX_PACKAGE_NAME@",
  "version": "@PROJECT_VERSION@",
  "product_name": "@MAROVEX_PRODUCT_NAME@",
  "publisher": "@MAROVEX_COMPANY@",
  "copyright": "@MAROVEX_COPYRIGHT@",
  "homepage": "@MAROVEX_HOMEPAGE@",
  "download_url": "@download_url@",
  "uninstall_key": "@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@",
  "winget_identifier": "@MAROVEX_WINGET_ID@",
  "scoop_name": "@MAROVEX_SCOOP_NAME@",
  "locales": [
    {
      "locale": "en-US",
      "name": "@MAROVEX_PRODUCT_NAME@",
      "license": "Proprietary",
      "short_description": "Launcher of the Marovex disc tools: audio CD ripper, DVD-Audio ripper, DVD-Video ripper and DVD-9 to DVD-5 converter."
    },
    {
      "locale": "zh-CN",
      "name": "Marovex 光盘套件",
      "license": "专有软件",
      "short_description": "Marovex 光盘工具的启动器：音乐 CD 抓轨、DVD 音频提取、DVD 视频抓取和 DVD-9 转 DVD-5。"
    }
  ]
}
]] @ONLY)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_NSIS_MUI_ICON "${CMAKE_SOURCE_DIR}/res/Marovex.ico")
# The wizard's pictures in the suite's look (data/ui/make_skin.py draws them).
set(CPACK_MAROVEX_IMAGES "${CMAKE_SOURCE_DIR}/packaging/images")
set(CPACK_NSIS_DISPLAY_NAME "${MAROVEX_PRODUCT_NAME}")
set(CPACK_NSIS_PACKAGE_NAME "${MAROVEX_PRODUCT_NAME} ${PROJECT_VERSION}")
set(CPACK_MAROVEX_COPYRIGHT "${MAROVEX_COPYRIGHT}")
# Signing (cmake/Signing.cmake): makensis signs the uninstaller before it packs
# it and the installer once written; a failure fails makensis. The directives
# are in a file of their own, which the installer's script includes.
set(CPACK_MAROVEX_SIGNING "")
if(MAROVEX_SIGNING)
  set(directives "")
  foreach(part "!uninstfinalize=uninstaller" "!finalize=setup")
    string(REPLACE "=" ";" part "${part}")
    list(GET part 0 directive)
    list(GET part 1 what)
    marovex_sign_command(command "%1" "${MAROVEX_PRODUCT_NAME} ${what}")
    set(quoted "")
    foreach(argument IN LISTS command)
      string(APPEND quoted " \"${argument}\"")
    endforeach()
    string(APPEND directives "${directive} '${quoted}' = 0\n")
  endforeach()
  file(WRITE "${CMAKE_BINARY_DIR}/sign.nsh" "${directives}")
  set(CPACK_MAROVEX_SIGNING "!include '${CMAKE_BINARY_DIR}/sign.nsh'")
endif()
include(CPack)
