# The staged install folder, left by every build at ${MAROVEX_STAGE_DIR}:
#   Marovex.exe and marovex-check.exe (stripped), lang/ (English), lang.zh-CN/
#   (Simplified Chinese, UTF-8 with a byte-order mark), ui/marovex/ (the sample
#   skin, with its 200 % pictures beside the 100 % ones), README.txt, and the
#   four stand-in tools. The release packages, and `cmake --install`,
#   take this folder less the stand-ins (packaging/Packaging.cmake).
set(MAROVEX_STAGE_DIR "${CMAKE_BINARY_DIR}/stage" CACHE INTERNAL "Staged install folder")
set(MAROVEX_STANDIN_TOOLS lyrant soneva kinvar halvor)
# The shipped exes carry the release's time, not the link's.
marovex_reproducible_link(Marovex marovex-check)

file(GLOB_RECURSE stage_data CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/data/lang/*" "${CMAKE_SOURCE_DIR}/data/ui/*"
  "${CMAKE_SOURCE_DIR}/packaging/lang.zh-CN/*")
list(APPEND stage_data "${CMAKE_SOURCE_DIR}/packaging/CopyLangSet.cmake"
     "${CMAKE_SOURCE_DIR}/packaging/README.txt")

set(stage_commands
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${MAROVEX_STAGE_DIR}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${MAROVEX_STAGE_DIR}/lang" "${MAROVEX_STAGE_DIR}/ui/marovex"
)
# Each shipped exe stripped (strip writes a new PE time stamp: SOURCE_DATE_EPOCH's,
# cmake/Reproducible.cmake), then signed when the build has a certificate
# (cmake/Signing.cmake): the zip and the installer carry the signed exes. A
# failed signing removes its exe and stops here: no unsigned exe is staged.
foreach(exe_and_description "Marovex=${MAROVEX_PRODUCT_NAME}"
                            "marovex-check=${MAROVEX_PRODUCT_NAME} language and skin check")
  string(REPLACE "=" ";" exe_and_description "${exe_and_description}")
  list(GET exe_and_description 0 exe)
  list(GET exe_and_description 1 description)
  list(APPEND stage_commands COMMAND ${MAROVEX_WITH_SOURCE_DATE} ${CMAKE_STRIP}
       -o "${MAROVEX_STAGE_DIR}/${exe}.exe" "$<TARGET_FILE:${exe}>")
  if(MAROVEX_SIGNING)
    marovex_sign_command(sign "${MAROVEX_STAGE_DIR}/${exe}.exe" "${description}")
    list(APPEND stage_commands COMMAND ${sign})
  endif()
endforeach()
if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/data/ui/marovex")
  list(APPEND stage_commands COMMAND ${CMAKE_COMMAND} -E copy_directory
       "${CMAKE_SOURCE_DIR}/data/ui/marovex" "${MAROVEX_STAGE_DIR}/ui/marovex"
       COMMAND ${CMAKE_COMMAND} -E copy ${skin_200} "${MAROVEX_STAGE_DIR}/ui/marovex")
endif()
# Both language sets carry the project's version in their version.txt.
foreach(source_and_folder "data/lang=lang" "packaging/lang.zh-CN=lang.zh-CN")
  string(REPLACE "=" ";" source_and_folder "${source_and_folder}")
  list(GET source_and_folder 0 from)
  list(GET source_and_folder 1 to)
  list(APPEND stage_commands COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/${from}
       -DDESTINATION=${MAROVEX_STAGE_DIR}/${to} -DPRODUCT_VERSION=${MAROVEX_PRODUCT_VERSION}
       -P "${CMAKE_SOURCE_DIR}/packaging/CopyLangSet.cmake")
endforeach()
list(APPEND stage_commands COMMAND ${CMAKE_COMMAND} -E copy
     "${CMAKE_SOURCE_DIR}/packaging/README.txt" "${MAROVEX_STAGE_DIR}/README.txt")
foreach(tool IN LISTS MAROVEX_STANDIN_TOOLS)
  list(APPEND stage_commands
    COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:standin>" "${MAROVEX_STAGE_DIR}/${tool}.exe")
endforeach()

add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/stage.stamp"
  ${stage_commands}
  COMMAND ${CMAKE_COMMAND} -E touch "${CMAKE_BINARY_DIR}/stage.stamp"
  DEPENDS Marovex marovex-check standin ${stage_data} ${skin_200} ${MAROVEX_SIGN_DEPENDS}
  COMMENT "Staging the install folder in ${MAROVEX_STAGE_DIR}"
  VERBATIM)
add_custom_target(stage ALL DEPENDS "${CMAKE_BINARY_DIR}/stage.stamp")
