# Run by CPack after it has laid out the files of a package. The installer's
# tree must hold exactly what the installer puts into the install folder (its
# uninstaller removes that list): the Chinese set moves beside the tree (the
# installer copies it into lang/ when it runs in Chinese), and the zip's
# README.txt about switching languages goes. The installer's script then takes
# its file lists from here, sorted, so that the installer is the same whatever
# order the file system lists a folder in:
#   installer-files.nsh    File commands for the tree
#   chinese-files.nsh      File commands for the Chinese set (into lang/)
#   uninstaller-files.nsh  Delete and RMDir commands for everything of both
if(NOT CPACK_GENERATOR STREQUAL "NSIS")
  return()
endif()
set(tree "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(aside "${CPACK_TOPLEVEL_DIRECTORY}/installer-lang")
file(REMOVE_RECURSE "${aside}")
file(MAKE_DIRECTORY "${aside}")
file(RENAME "${tree}/lang.zh-CN" "${aside}/lang.zh-CN")
file(REMOVE "${tree}/README.txt")

function(windows_path out path)
  string(REPLACE "/" "\\" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# File commands for every file under `from` into $INSTDIR\<into>, in the
# order of their paths.
function(file_commands out from into)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${from}" "${from}/*")
  list(SORT files)
  set(text "")
  set(folder "-")
  foreach(name IN LISTS files)
    if(into)
      get_filename_component(parent "${into}/${name}" DIRECTORY)
    else()
      get_filename_component(parent "${name}" DIRECTORY)
    endif()
    if(NOT parent STREQUAL folder)
      set(folder "${parent}")
      set(target "$INSTDIR")
      if(parent)
        windows_path(target "$INSTDIR/${parent}")
      endif()
      string(APPEND text "  SetOutPath \"${target}\"\n")
    endif()
    string(APPEND text "  File \"${from}/${name}\"\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file_commands(install_text "${tree}" "")
file_commands(chinese_text "${aside}/lang.zh-CN" "lang")
file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/installer-files.nsh" "${install_text}")
file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/chinese-files.nsh" "${chinese_text}")

# What the uninstaller removes: every file either language could have put
# there, then the folders, deepest first (RMDir leaves a folder that is not
# empty: files the user added stay).
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}/*")
file(GLOB chinese LIST_DIRECTORIES false RELATIVE "${aside}/lang.zh-CN" "${aside}/lang.zh-CN/*")
list(TRANSFORM chinese PREPEND "lang/")
list(APPEND installed ${chinese})
list(REMOVE_DUPLICATES installed)
list(SORT installed)
set(folders "")
set(uninstall_text "")
foreach(name IN LISTS installed)
  windows_path(path "${name}")
  string(APPEND uninstall_text "  Delete \"$INSTDIR\\${path}\"\n")
  get_filename_component(parent "${name}" DIRECTORY)
  while(parent)
    list(APPEND folders "${parent}")
    get_filename_component(parent "${parent}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
  windows_path(path "${folder}")
  string(APPEND uninstall_text "  RMDir \"$INSTDIR\\${path}\"\n")
endforeach()
file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/uninstaller-files.nsh" "${uninstall_text}")
