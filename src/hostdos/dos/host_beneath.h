// Host file operations confined to a drive's folder: every path is opened by the kernel beneath a
// descriptor of the drive's folder, so no link, ".." or rename can lead outside it.
#pragma once

#include <string>
#include <string_view>

#include "dos/dos_file.h"
#include "dos/folder_hold.h"

namespace hostdos::dos {

// A host descriptor the back end holds: a drive's or a folder's, or an open file's.
using Fd = File;

// The folder of a drive, held open.
struct HostRoot {
  Fd fd;
  std::string path;  // the folder as configured, no trailing slash
  std::string real;  // the same without links
};

// Opens the folder of a drive. Returns an errno value.
int OpenHostRoot(const std::string& path, HostRoot& root);

// Opens `relative` ('/'-separated names below the drive's folder; "" is the folder itself) with
// open(2) flags. Links are followed while they stay beneath the folder, an absolute link into the
// folder included; one leading out fails with EXDEV. With O_CREAT a missing name is created there.
// Returns an errno value.
int OpenBeneath(const HostRoot& root, std::string_view relative, int flags, Fd& out, mode_t mode = 0666);

// Makes OpenBeneath walk by hand as it does where the kernel lacks openat2 (for tests of that path).
void UseDescriptorWalk(bool walk);

// Opens the directory that holds the last component of `relative` (O_PATH) and names that component
// in `leaf`, for the *at(2) calls that act on an entry itself (unlink, rename, mkdir). Returns an
// errno value; EINVAL when `relative` has no last component.
int OpenParentBeneath(const HostRoot& root, std::string_view relative, Fd& parent, std::string& leaf);
// The same without a descriptor of its own where a hold holds the folder: `fd` is the held one
// (valid as OpenFolderBeneath's), else the one opened into `owned`.
int OpenParentBeneath(const HostRoot& root, std::string_view relative, Fd& owned, int& fd, std::string& leaf);

// Closes the held folders: a folder was removed or renamed, a drive's folder was opened again, or
// another program ran and may have changed any folder.
void ForgetHeldFolders();

// Commits a folder's entries to the disk (fsync). Under a hold this happens once per folder when the
// outermost hold ends, or sooner at FlushFolderSyncs; the data of each file renamed into place there
// was committed before its rename, so until then a power cut can only undo renames, never cut a file.
void SyncFolder(int folderFd);

// Commits the folders whose sync is still due: before an entry is removed (a move's source goes only
// once its copy's name is on the disk) and before another program runs.
void FlushFolderSyncs();

// Opens the folder `folder` ("" is the drive's folder) beneath the drive for lookups and *at(2)
// calls. Under a hold `fd` is the held descriptor (valid until the hold ends or the held folders
// are forgotten) and `owned` stays empty; else `owned` holds a fresh one and `fd` is it. Returns an
// errno value.
int OpenFolderBeneath(const HostRoot& root, std::string_view folder, Fd& owned, int& fd);

// Makes a file without a name (O_TMPFILE, read and write) in the folder open on `folder`: nothing of
// it stays unless it is named. Returns an errno value; EOPNOTSUPP where the file system cannot.
int MakeUnnamedFile(int folder, Fd& out, mode_t mode = 0666);

// Gives the unnamed file open on `fd` the name `leaf` in `folder`, never replacing a name there
// (EEXIST). Returns an errno value.
int NameUnnamedFile(int fd, int folder, const char* leaf);

// Joins two relative host paths.
std::string JoinHost(std::string_view dir, std::string_view name);

}  // namespace hostdos::dos
