# Refuses a launcher source that includes a project header other than its own and the machine
# interface: the launcher reaches the host through machine/machine.h alone.
# Called with -DFOLDER=the launcher's source folder -DSTAMP=file.
file(GLOB_RECURSE sources "${FOLDER}/*.cpp" "${FOLDER}/*.h")
set(refused "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(header "${CMAKE_MATCH_1}")
      if(NOT header STREQUAL "machine/machine.h"
         AND (header MATCHES "\\.\\." OR NOT header MATCHES "^(config|core|files|screen|screens)/"))
        file(RELATIVE_PATH shown "${FOLDER}" "${source}")
        string(APPEND refused "\n  ${shown}: #include \"${header}\"")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]*)>")
      # Only the C++ standard library: its headers have no extension, or are the C ones as <cxxx>.
      if(CMAKE_MATCH_1 MATCHES "[./]")
        file(RELATIVE_PATH shown "${FOLDER}" "${source}")
        string(APPEND refused "\n  ${shown}: #include <${CMAKE_MATCH_1}>")
      endif()
    endif()
  endforeach()
endforeach()
if(refused)
  message(FATAL_ERROR "the launcher includes only its own headers, machine/machine.h and the C++ standard library:${refused}")
endif()
file(TOUCH "${STAMP}")
