// New files that take their names only once whole, one at a time: each made in the folder of the file
// location it is to become, filled, committed to the disk, then named.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dos/dos_file.h"
#include "dos/dos_paths.h"

namespace hostdos::dos {

// A new file in a folder. Its folder is a descriptor the DOS layer's back end holds: outside the DOS
// layer a NewHostFile is made and named through a NewFilePlace (below). Made without a name where the file system can
// (O_TMPFILE); elsewhere under a temporary name DOS cannot see (".hostdos-new-PID-N-TIME"), which its writer holds a
// lock on while it lives. Dropped when it goes unnamed: nothing of it stays.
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
  File fd_;
  File folder_;        // with a temporary name: the folder it is in
  std::string named_;  // the temporary name, empty when the file has none
};

// Puts the data of the new files open on `files` on the disk: each by itself for a few, else one
// commit of each file system they are on. False when the disk did not take it all.
bool CommitNewFiles(const std::vector<int>& files);

// Where new files take the name of a file location: the folder of that location, open beneath its
// drive, and the entry's name there.
class NewFilePlace {
 public:
  // Opens the folder of the file location `target` (the held one while a folder hold lives; folders
  // seen in turn are swept of what a killed writer left once a hold) and passes the kill point
  // `step`. False when no file can be made there (a device, no name, the folder cannot be opened).
  bool Open(const Location& target, const char* step);
  // The same with a descriptor of its own, unswept (SweepLeftovers). Returns an errno value.
  int OpenOwn(const Location& target);
  void SweepLeftovers() const;

  // Makes `file` in the folder: on any thread, touching nothing shared. Returns an errno value.
  int Make(NewHostFile& file) const;
  // Passes the kill point `step` (when given), then gives the filled `file` (its data committed: CommitNewFiles)
  // the entry's name. With `replace` a file or symbolic link of that name is replaced in one rename,
  // never opened, so nothing outside the drive can be written; without it an entry of that name is
  // left alone (EEXIST). Returns an errno value.
  int Name(NewHostFile& file, bool replace, const char* step = nullptr) const;
  // Removes the entry. Returns an errno value.
  int Remove() const;

 private:
  File owned_;  // when there is no folder hold, or by OpenOwn
  int fd_ = -1;
  std::string leaf_;  // the entry's host name in it
};

// Puts the data of every file on a drive on the disk (syncfs of its file system): whatever was made
// there is there for good before anyone deletes what it was made from. False when the disk did not
// take it all.
bool CommitDrive(uint8_t drive);

}  // namespace hostdos::dos
