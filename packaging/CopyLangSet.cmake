# Copies a language set into the staged folder, byte for byte, except that the
# product version in version.txt becomes the project's: the window title then
# always shows the version the packages are named with.
#   cmake -DSOURCE=dir -DDESTINATION=dir -DPRODUCT_VERSION=major.minor.patch -P CopyLangSet.cmake
file(GLOB files RELATIVE "${SOURCE}" "${SOURCE}/*")
file(MAKE_DIRECTORY "${DESTINATION}")
foreach(name IN LISTS files)
  if(NOT name STREQUAL "version.txt")
    file(COPY "${SOURCE}/${name}" DESTINATION "${DESTINATION}")
    continue()
  endif()
  # file(READ) drops carriage returns; the line ends are written back as they were.
  file(READ "${SOURCE}/${name}" raw HEX)
  if(raw MATCHES "0d0a")
    set(line_ends CRLF)
  else()
    set(line_ends UNIX)
  endif()
  file(READ "${SOURCE}/${name}" text)
  set(key_line "(^|\n)([ \t]*lbProductVersion[ \t]*=)[^\n]*")
  if(NOT text MATCHES "${key_line}")
    message(FATAL_ERROR "${SOURCE}/${name}: no lbProductVersion line")
  endif()
  string(REGEX REPLACE "${key_line}" "\\1\\2${PRODUCT_VERSION}" text "${text}")
  file(CONFIGURE OUTPUT "${DESTINATION}/${name}" CONTENT "${text}" @ONLY NEWLINE_STYLE ${line_ends})
endforeach()
