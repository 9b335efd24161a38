// Putting an extracted file in place on the host without ever writing through an existing entry.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "dos/dos_paths.h"
#include "dos/host_beneath.h"
#include "zip_reader.h"

namespace archivers {

// Creates a fresh file beside the file location `target` that no name leads to (or, where the file
// system cannot, one of a temporary name DOS cannot see), lets `fill` write the data to it, gives it
// the time `mtime`, commits its data to the disk and only then gives it the target's name: nobody
// ever sees part of it there, not even after a power cut. With
// `mayReplace` a file or symbolic link of that name is replaced, never opened, so nothing outside the
// drive can be written; without it an entry of that name is left alone (Exists). On any failure
// nothing is left of the new file and the target is left as it was.
ExtractStatus InstallFile(const hostdos::dos::Location& target, time_t mtime, bool mayReplace,
                          const std::function<ExtractStatus(int fd)>& fill);

// InstallFile in its three steps, for filling files on other threads. The folder of a member:
struct InstallFolder {
  hostdos::dos::Fd owned;  // when there is no folder hold
  int fd = -1;
  std::string leaf;        // the member's host name in it
};

// Opens the folder of the file location `target` beneath its drive, sweeps it of temporaries a
// killed run left (once per folder and run) and passes the kill point before a member is made.
// False when no file can be made there (WriteError).
bool OpenInstallFolder(const hostdos::dos::Location& target, InstallFolder& folder);

// Whether files are made without a name here: known once InstallFile has named one in this run.
// Only then may the two steps below be used.
bool UnnamedFilesWork();

// Makes a file without a name in the folder open on `folder`, lets `fill` write it and gives it the
// time `mtime`: touches no state shared with other threads.
ExtractStatus FillUnnamed(int folder, time_t mtime, const std::function<ExtractStatus(int fd)>& fill,
                          hostdos::dos::Fd& file);

// Passes the kill point before a member is named and names the filled `file` as InstallFile
// would, its data committed before (CommitFilledFiles); on success it goes to the writing thread, on
// failure it is dropped (nothing stays).
ExtractStatus NameFilled(const InstallFolder& folder, hostdos::dos::Fd file, bool mayReplace);

// Puts the data of filled files not named yet on the disk: one fdatasync each for a few, else one
// syncfs of each file system they are on. False when the disk did not take it all.
bool CommitFilledFiles(const std::vector<int>& files);

// Makes InstallFile name its files as where the file system cannot make a file without a name (for
// tests of that path); false goes back to finding out.
void UseNamedTemporaries(bool named);

// Puts the data of every file installed on a drive on the disk before the program goes on: an
// unpacked member must be there for good before anyone deletes its archive. False when the disk did
// not take it all.
bool CommitInstalledFiles(uint8_t drive);

}  // namespace archivers
