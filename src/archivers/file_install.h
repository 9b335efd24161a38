// Putting an extracted file in place on the host without ever writing through an existing entry,
// through the DOS layer's new files.
#pragma once

#include <ctime>
#include <functional>

#include "dos/dos_paths.h"
#include "dos/new_file.h"
#include "zip_reader.h"

namespace archivers {

// An extracted file is made as a new file in the folder of its target that no name leads to
// (FillNewFile, on any thread), its data committed to the disk with the others' (CommitNewFiles) and
// only then named (NameFilled): nobody ever sees part of it there, not even after a power cut.
using InstallFolder = hostdos::dos::NewFilePlace;

// Opens the folder of the file location `target` beneath its drive, sweeps it of what a killed run
// left (once per folder and run) and passes the kill point before a member is made. False when no
// file can be made there (WriteError).
bool OpenInstallFolder(const hostdos::dos::Location& target, InstallFolder& folder);

// Makes a new file in `folder`, lets `fill` write it and gives it the time `mtime`: touches no state
// shared with other threads.
ExtractStatus FillNewFile(const InstallFolder& folder, time_t mtime, const std::function<ExtractStatus(int fd)>& fill,
                          hostdos::dos::NewHostFile& file);

// Passes the kill point before a member is named and names the filled `file`, its data committed
// before (hostdos::dos::CommitNewFiles). With `mayReplace` a file or symbolic link of that name is
// replaced, never opened, so nothing outside the drive can be written; without it an entry of that
// name is left alone (Exists). On failure the file is dropped (nothing stays).
ExtractStatus NameFilled(const InstallFolder& folder, hostdos::dos::NewHostFile file, bool mayReplace);

// Puts the data of every file installed on a drive on the disk before the program goes on: an
// unpacked member must be there for good before anyone deletes its archive. False when the disk did
// not take it all.
bool CommitInstalledFiles(uint8_t drive);

}  // namespace archivers
