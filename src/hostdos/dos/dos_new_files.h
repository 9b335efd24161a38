// New files that take their names only once whole, committed to the disk in batches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "dos/dos_paths.h"

namespace hostdos::dos {

// A batch of new files, each to take the place of a DOS path. Each is made without a name in its
// destination's folder, so a kill before it is named leaves no trace of it. Commit puts the data of
// all of them on the disk together, then names each in the order they were made (the name holds the
// old file or the whole new one at every moment), then commits their folders. Files not named when
// the batch goes are dropped: nothing of them stays.
class NewFileBatch {
 public:
  NewFileBatch() = default;
  ~NewFileBatch() = default;
  NewFileBatch(const NewFileBatch&) = delete;
  NewFileBatch& operator=(const NewFileBatch&) = delete;

  // Makes the file that is to become `to`, which is checked as ReplaceFile checks its target, to
  // hold a copy of the open file `source`. `handle` is for WriteFile and CopyFileRange and stays
  // the batch's. `sameFile` (and nothing made): `to` is `source` itself. kInvalidFunction: no such
  // file can be made there (a device, a file system without unnamed files); copy the old way.
  // `folder`, when given, is the folder of `to` resolved already (a directory location): only the
  // last component is resolved in it.
  uint16_t Create(std::string_view to, int source, int& handle, bool& sameFile, const Location* folder = nullptr);
  // The file made last is whole: its data is handed to the disk while the next ones are written.
  void Written();
  // Drops the file made last (its copy failed).
  void Drop();

  size_t Size() const { return files_.size(); }
  // Whether a file of the batch is to become the file the full DOS path `path` names.
  bool Becomes(std::string_view path) const;

  // Commits the data, then names every file in order. On an error the files from the one that
  // could not be named on are dropped, `named` tells how many were named, `failed` the DOS path of
  // the first not named. The batch is empty afterwards.
  uint16_t Commit(size_t& named, std::string& failed);

 private:
  struct File {
    Fd fd;
    Location target;
    std::string path;  // the DOS path as given to Create
  };
  static bool SameFolder(const File& one, const File& other);
  // One commit (syncfs) of each file system the files are on; false when one failed.
  static bool CommitFileSystems(const std::vector<File>& files);
  std::vector<File> files_;
  std::unordered_set<std::string> targets_;  // their paths, upper case
};

// Copies the rest of the open file `from` into the open file `to` in the kernel (binary copy), as
// WriteFile would in pieces, handing written data to the disk as it goes; it stops once `size`
// bytes are copied (the source's size when it was opened; 0: up to its end). Returns the DOS
// error; kDiskFull when the disk took less than the source held.
uint16_t CopyFileRange(int from, int to, uint64_t size = 0);

}  // namespace hostdos::dos
