// Putting an extracted file in place on the host without ever writing through an existing entry.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "dos/dos_paths.h"
#include "zip_reader.h"

namespace archivers {

// Creates a fresh temporary file beside the file location `target` (a name DOS cannot see), lets
// `fill` write the data to it, gives it the time `mtime`, and renames it to the target's name. A
// file or symbolic link of that name is replaced, never opened, so nothing outside the drive can be
// written. On any failure the temporary file is removed and the target is left as it was.
ExtractStatus InstallFile(const hostdos::dos::Location& target, time_t mtime,
                          const std::function<ExtractStatus(int fd)>& fill);

// Puts the data of every file installed on a drive on the disk before the program goes on: an
// unpacked member must be there for good before anyone deletes its archive.
void CommitInstalledFiles(uint8_t drive);

}  // namespace archivers
