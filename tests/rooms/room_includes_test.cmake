# cmake -DCHECK=<CheckRoomIncludes.cmake> -DSCRATCH=<folder> -P room_includes_test.cmake
cmake_minimum_required(VERSION 3.25)

set(failures 0)

# A tree with the rooms' order of the program, two files a room, every file
# including only what lies below it; `extra` then adds "<file>|<include>" lines.
function(check_tree name expectPass expectText)
  set(root "${SCRATCH}/${name}/src")
  file(REMOVE_RECURSE "${SCRATCH}/${name}")
  file(WRITE "${SCRATCH}/${name}/rooms.txt"
       "marovex_core core\n"
       "marovex_win32 win32,core\n"
       "marovex_ui ui,win32,core\n"
       "marovex_controls ui/controls,ui,win32,core\n"
       "marovex_embedding ui/embedding,ui,win32,core\n"
       "marovex_app .,ui/controls,ui/embedding,ui,win32,core\n")
  file(WRITE "${root}/core/text.h" "#pragma once\n")
  file(WRITE "${root}/win32/handles.h" "#pragma once\n#include \"core/text.h\"\n#include <windows.h>\n")
  file(WRITE "${root}/ui/form.h" "#pragma once\n#include \"win32/handles.h\"\n")
  file(WRITE "${root}/ui/form.cpp" "#include \"ui/form.h\"\n#include \"generated_version.h\"\n")
  file(WRITE "${root}/ui/controls/label.h" "#pragma once\n#include \"../form.h\"\n")
  file(WRITE "${root}/ui/embedding/site.h" "#pragma once\n  #  include \"ui/form.h\"\n")
  file(WRITE "${root}/MAIN.cpp" "#include \"ui/controls/label.h\"\n#include \"ui/embedding/site.h\"\n")
  foreach(extra IN LISTS ARGN)
    string(REPLACE "|" ";" parts "${extra}")
    list(GET parts 0 file)
    list(GET parts 1 include)
    file(APPEND "${root}/${file}" "#include \"${include}\"\n")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${root} -DROOMS=${SCRATCH}/${name}/rooms.txt
                          -P "${CHECK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expectPass AND NOT result EQUAL 0)
    message(SEND_ERROR "${name}: a tree in order was refused:\n${output}")
  elseif(NOT expectPass AND result EQUAL 0)
    message(SEND_ERROR "${name}: a wrong-way include was let through")
  elseif(NOT expectPass AND NOT output MATCHES "${expectText}")
    message(SEND_ERROR "${name}: the report does not say \"${expectText}\":\n${output}")
  endif()
endfunction()

check_tree(in_order TRUE "")
check_tree(seam_includes_framework FALSE
           "src/win32/handles.h: includes \"ui/form.h\" of marovex_ui, which marovex_win32 may not use"
           "win32/handles.h|ui/form.h")
check_tree(core_includes_a_seam FALSE "src/core/text.h: includes \"win32/handles.h\""
           "core/text.h|win32/handles.h")
check_tree(relative_path_upwards FALSE "src/win32/handles.h: includes \"../ui/controls/label.h\""
           "win32/handles.h|../ui/controls/label.h")
check_tree(sibling_rooms FALSE "of marovex_controls, which marovex_embedding may not use"
           "ui/embedding/site.h|ui/controls/label.h")
check_tree(framework_includes_the_program FALSE "src/ui/form.cpp: includes \"MAIN.cpp\" of marovex_app"
           "ui/form.cpp|MAIN.cpp")
