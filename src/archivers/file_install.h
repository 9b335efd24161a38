// Putting an extracted file in place on the host without ever writing through an existing entry.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "dos/dos_paths.h"
#include "zip_reader.h"

namespace archivers {

// Creates a fresh file beside the file location `target` that no name leads to (or, where the file
// system cannot, one of a temporary name DOS cannot see), lets `fill` write the data to it, gives it
// the time `mtime`, and only then gives it the target's name: nobody ever sees part of it there. With
// `mayReplace` a file or symbolic link of that name is replaced, never opened, so nothing outside the
// drive can be written; without it an entry of that name is left alone (Exists). On any failure
// nothing is left of the new file and the target is left as it was.
ExtractStatus InstallFile(const hostdos::dos::Location& target, time_t mtime, bool mayReplace,
                          const std::function<ExtractStatus(int fd)>& fill);

// Makes InstallFile name its files as where the file system cannot make a file without a name (for
// tests of that path); false goes back to finding out.
void UseNamedTemporaries(bool named);

// Puts the data of every file installed on a drive on the disk before the program goes on: an
// unpacked member must be there for good before anyone deletes its archive. False when the disk did
// not take it all.
bool CommitInstalledFiles(uint8_t drive);

}  // namespace archivers
