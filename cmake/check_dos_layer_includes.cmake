# Refuses the DOS layer's back end outside the DOS layer: a source below src/ that is not the DOS
# layer's own (src/hostdos/dos) may not include a back-end header nor name a location's host members,
# and no public header of the DOS layer may include a back-end header, so that the back end reaches no
# one through them. The shell, the archivers and machine.cpp work in DOS terms through the public face.
# Called with -DSOURCE=the source folder (src) -DSTAMP=file.
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)

# The back end: held folders and openat2 beneath a drive, the host side of locations, the name index,
# the host side of new files, the host storage of attributes.
set(back_end_headers host_beneath.h location_host.h dos_name_index.h new_file_host.h dos_attributes.h)
list(JOIN back_end_headers "|" back_end_names)
string(REPLACE "." "\\." back_end_names "${back_end_names}")
set(back_end_include "^dos/(${back_end_names})$")
set(host_member "(^|[^A-Za-z0-9_])host(Entry|Folder)([^A-Za-z0-9_]|$)")

set(dos_layer "${SOURCE}/hostdos/dos")
set(refused "")
file(GLOB_RECURSE sources "${SOURCE}/*.cpp" "${SOURCE}/*.h")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH shown "${SOURCE}" "${source}")
  get_filename_component(folder "${source}" DIRECTORY)
  get_filename_component(name "${source}" NAME)
  set(inside FALSE)
  if(folder STREQUAL dos_layer)
    # The DOS layer's own sources use the back end; its public headers do not pass it on.
    if(name MATCHES "\\.cpp$" OR name IN_LIST back_end_headers)
      continue()
    endif()
    set(inside TRUE)
  endif()
  file(STRINGS "${source}" lines REGEX "#[ \t]*include|host(Entry|Folder)")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(header "${CMAKE_MATCH_1}")
      if(header MATCHES "${back_end_include}")
        string(APPEND refused "\n  ${shown}: #include \"${header}\"")
      endif()
    elseif(NOT inside AND line MATCHES "${host_member}")
      string(STRIP "${line}" line)
      string(APPEND refused "\n  ${shown}: ${line}")
    endif()
  endforeach()
endforeach()
if(refused)
  list(JOIN back_end_headers ", " listed)
  message(FATAL_ERROR "the DOS layer's back end (${listed}, a location's hostFolder and hostEntry) "
                      "is its own: outside src/hostdos/dos use its public headers, in DOS terms:${refused}")
endif()
file(TOUCH "${STAMP}")
