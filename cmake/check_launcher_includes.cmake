# Refuses a launcher source that includes a project header other than its own, the machine interface
# and the shared folders: the launcher reaches the host through machine/machine.h alone. The shared
# folders (ASCII text helpers, and the like) are pieces both halves use; they may include only their
# own headers and the C++ standard library, so that they bring nothing of the host into the launcher.
# Called with -DFOLDER=the launcher's source folder -DSHARED=shared folders, comma-separated
# -DSTAMP=file.
string(REPLACE "," ";" shared_folders "${SHARED}")
set(shared_names "")
foreach(shared IN LISTS shared_folders)
  get_filename_component(name "${shared}" NAME)
  list(APPEND shared_names "${name}")
endforeach()
list(JOIN shared_names "|" shared_pattern)

set(refused "")
# Checks the includes of every source below `folder`; `allowed` is a regular expression of the
# quoted includes it may have.
function(check_folder folder allowed)
  file(GLOB_RECURSE sources "${folder}/*.cpp" "${folder}/*.h")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
        set(header "${CMAKE_MATCH_1}")
        if(header MATCHES "\\.\\." OR NOT header MATCHES "${allowed}")
          file(RELATIVE_PATH shown "${FOLDER}/.." "${source}")
          string(APPEND refused "\n  ${shown}: #include \"${header}\"")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]*)>")
        # Only the C++ standard library: its headers have no extension, or are the C ones as <cxxx>.
        # (The header is kept first: a match in the test below would empty CMAKE_MATCH_1.)
        set(header "${CMAKE_MATCH_1}")
        if(header MATCHES "[./]")
          file(RELATIVE_PATH shown "${FOLDER}/.." "${source}")
          string(APPEND refused "\n  ${shown}: #include <${header}>")
        endif()
      endif()
    endforeach()
  endforeach()
  set(refused "${refused}" PARENT_SCOPE)
endfunction()

check_folder("${FOLDER}" "^(machine/machine\\.h$|(config|core|files|screens|ui|${shared_pattern})/)")
foreach(shared IN LISTS shared_folders)
  get_filename_component(name "${shared}" NAME)
  check_folder("${shared}" "^${name}/")
endforeach()
if(refused)
  message(FATAL_ERROR "the launcher includes only its own headers, machine/machine.h, the shared folders "
                      "(${shared_pattern}) and the C++ standard library; the shared folders only their own "
                      "and the standard library:${refused}")
endif()
file(TOUCH "${STAMP}")
