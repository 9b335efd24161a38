// The host side of resolved locations, for the DOS layer's own files: where a location is beneath its
// drive's folder and how it is opened there.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string_view>

#include "dos/dos_paths.h"
#include "dos/host_beneath.h"

namespace hostdos::dos {

// The last component of a host entry: the entry's name in its host folder.
std::string_view HostLeaf(std::string_view hostEntry);

// The held host folder of a mounted drive (0 = A:), nullptr when the drive is not mounted or its
// folder cannot be opened.
const HostRoot* DriveRoot(uint8_t drive);

// Opens the entry (or, for a directory path, the directory) of a resolved location beneath its
// drive's folder. Returns an errno value; EXDEV when a link leads out.
int OpenLocation(const Location& where, int flags, Fd& out, mode_t mode = 0666);

// The DOS error of a failed OpenLocation: a link or ".." that would lead out is access denied.
uint16_t LocationError(int error);

// Opens the current directory of the current drive (O_PATH), for a host program's working folder.
int OpenCurrentDirectory(Fd& out);

}  // namespace hostdos::dos
