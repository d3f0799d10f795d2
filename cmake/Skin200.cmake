# The sample skin's 200 % pictures are drawn by the build, not committed (they
# are four times the 100 % set): one NAME.scale-200.bmp for each committed
# NAME.bmp, drawn again whenever the script changes. `skin_200` lists them; the
# target sample_skin_200 draws them for whatever takes them from another folder
# of the build (the staged install folder and the benchmark build's folder).
set(MAROVEX_SKIN_200_DIR "${CMAKE_BINARY_DIR}/skin-200" CACHE INTERNAL "The sample skin's 200 % pictures")
set(skin_200)
if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/data/ui/marovex")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  file(GLOB skin_pictures CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/ui/marovex/*.bmp")
  foreach(picture IN LISTS skin_pictures)
    get_filename_component(name "${picture}" NAME_WE)
    list(APPEND skin_200 "${MAROVEX_SKIN_200_DIR}/${name}.scale-200.bmp")
  endforeach()
  add_custom_command(
    OUTPUT ${skin_200}
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${MAROVEX_SKIN_200_DIR}"
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/data/ui/make_skin.py"
            --scale 200 --out "${MAROVEX_SKIN_200_DIR}"
    DEPENDS "${CMAKE_SOURCE_DIR}/data/ui/make_skin.py"
    COMMENT "Drawing the sample skin at 200 %"
    VERBATIM)
endif()
add_custom_target(sample_skin_200 DEPENDS ${skin_200})
