// A test's way to cut a session off at a chosen file change, as a power cut would.
//
// With HOSTDOS_KILL_COUNTER naming a host file, every change to a drive's files (create, write,
// rename, delete, attribute change, directory made or removed, archive written or member installed)
// by any program of the session adds one to the count kept in that file. With HOSTDOS_KILL_AT = N as
// well, the whole program tree of the session is stopped with SIGKILL just before change number N is
// made. HOSTDOS_KILL_LOG, when set, gets one line "N what path" for each change. Without these
// variables nothing is counted.
#pragma once

#include <string_view>

namespace hostdos::dos {

void FileChangePoint(std::string_view what, std::string_view path);

// Whether file changes are counted (a test that cuts the session off): the changes are then to be
// made in one order from run to run.
bool FileChangesCounted();

}  // namespace hostdos::dos
