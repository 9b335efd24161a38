// The host side of new files: how a file is made so that no name leads to it until it is whole, how
// it then takes its name, and how what a killed writer left is swept away. The DOS layer's new-file
// service (dos_new_files.h) and the archivers build on it.
#pragma once

#include <string>
#include <vector>

#include "dos/host_beneath.h"

namespace hostdos::dos {

// A new file in a folder. Made without a name where the file system can (O_TMPFILE); elsewhere under
// a temporary name DOS cannot see (".hostdos-new-PID-N-TIME"), which its writer holds a lock on while
// it lives. Dropped when it goes unnamed: nothing of it stays.
class NewHostFile {
 public:
  NewHostFile() = default;
  NewHostFile(NewHostFile&& other) noexcept = default;
  NewHostFile& operator=(NewHostFile&& other) noexcept;
  NewHostFile(const NewHostFile&) = delete;
  NewHostFile& operator=(const NewHostFile&) = delete;
  ~NewHostFile() { Drop(); }

  // Makes the file in the folder open on `folder` (read and write, mode 0666 under the umask). Any
  // thread may make files; the folder must stay open until Make returns. Returns an errno value.
  int Make(int folder);
  int Get() const { return fd_.Get(); }
  explicit operator bool() const { return static_cast<bool>(fd_); }

  // Gives the file, whose data is on the disk (CommitNewFiles), the name `leaf` in the folder open on
  // `folder`, the one it was made in. With `replace` a file of that name is replaced in one rename
  // (the name holds the old file or the whole new one at every moment); without it the name is left
  // alone (EEXIST). The file stays open. Returns an errno value; nothing stays of the file on failure
  // once it goes.
  int Name(int folder, const char* leaf, bool replace);

  // Drops the file unnamed and closes it.
  void Drop();

 private:
  Fd fd_;
  Fd folder_;          // with a temporary name: the folder it is in
  std::string named_;  // the temporary name, empty when the file has none
};

// Removes from the folder open on `folder` the temporary names of new files whose writer is gone (no
// lock held on them). Under a folder hold each folder is swept once.
void SweepNewFileLeftovers(int folder);

// Puts the data of the new files open on `files` on the disk: each by itself for a few, else one
// commit of each file system they are on. False when the disk did not take it all.
bool CommitNewFiles(const std::vector<int>& files);

// Makes new files take temporary names as where the file system cannot make files without a name
// (for tests of that path); false goes back to finding out.
void UseTemporaryNames(bool named);

}  // namespace hostdos::dos
