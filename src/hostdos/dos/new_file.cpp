/*
 * Places new files by holding a folder descriptor and a leaf name: Open or OpenOwn must succeed
 * first, then Make creates the file in that folder and Name gives it the leaf.
 */
#include "dos/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "dos/folder_hold.h"
#include "dos/kill_point.h"
#include "dos/location_host.h"
#include "dos/new_file_host.h"

namespace hostdos::dos {

bool NewFilePlace::Open(const Location& target, const char* step) {
  const HostRoot* root = DriveRoot(target.drive);
  size_t slash = target.hostEntry.rfind('/');
  // "SUB/A.TXT" splits into folder "SUB" and leaf "A.TXT"; without a slash the folder is "", the
  // drive's own.
  leaf_ = target.hostEntry.substr(slash == std::string::npos ? 0 : slash + 1);
  // Under a hold OpenFolderBeneath leaves this empty, so a descriptor from an earlier Open would
  // be mistaken below for an unheld folder.
  owned_ = File();
  if (!root || target.isDevice || leaf_.empty() || leaf_ == "." || leaf_ == ".." ||
      OpenFolderBeneath(*root, slash == std::string::npos ? std::string() : target.hostEntry.substr(0, slash), owned_,
                        fd_) != 0) {
    return false;
  }
  // New files of one folder follow each other: its held descriptor says it was swept in this hold.
  static int swept = -1;
  static unsigned sweptIn = 0;
  // Descriptor numbers are reused, so a match counts only within the same hold; a folder opened
  // without one is swept on each Open.
  if (owned_ || fd_ != swept || FolderHoldNumber() != sweptIn) {
    SweepNewFileLeftovers(fd_);
    swept = owned_ ? -1 : fd_;
    sweptIn = FolderHoldNumber();
  }
  FileChangePoint(step, leaf_);
  return true;
}

int NewFilePlace::OpenOwn(const Location& target) {
  const HostRoot* root = DriveRoot(target.drive);
  int failure = root ? OpenParentBeneath(*root, target.hostEntry, owned_, leaf_) : ENOENT;
  fd_ = failure ? -1 : owned_.Get();
  return failure;
}

void NewFilePlace::SweepLeftovers() const { SweepNewFileLeftovers(fd_); }

int NewFilePlace::Make(NewHostFile& file) const { return file.Make(fd_); }

int NewFilePlace::Name(NewHostFile& file, bool replace, const char* step) const {
  if (step) FileChangePoint(step, leaf_);
  // Tries the name without replacing first, so the replacing call runs only when the name is
  // taken.
  int failure = file.Name(fd_, leaf_.c_str(), false);
  if (failure == EEXIST && replace) failure = file.Name(fd_, leaf_.c_str(), true);
  return failure;
}

int NewFilePlace::Remove() const { return unlinkat(fd_, leaf_.c_str(), 0) == 0 ? 0 : errno; }

bool CommitDrive(uint8_t drive) {
  // The drive's folder is held as O_PATH, which syncfs refuses: it needs a descriptor opened for
  // reading.
  const HostRoot* root = DriveRoot(drive);
  Fd folder;
  return root && OpenBeneath(*root, "", O_RDONLY | O_DIRECTORY, folder) == 0 && syncfs(folder.Get()) == 0;
}

}  // namespace hostdos::dos
