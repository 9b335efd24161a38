// One command's lookups reuse the folders they open.
#pragma once

namespace hostdos::dos {

// While a hold lives, the folders below a drive's folder that lookups open (to find a name, to act on
// an entry in its folder) are opened beneath the drive once and then held, and each drive's folder is
// checked once for having been replaced: for the length of one command, whose thousands of files would
// otherwise open every folder on their paths again for each file. Holds nest; the outermost one's end
// closes the held folders and commits the folders changed under it.
class FolderHold {
 public:
  FolderHold();
  ~FolderHold();
  FolderHold(const FolderHold&) = delete;
  FolderHold& operator=(const FolderHold&) = delete;
};

// The number of the hold in force (each outermost hold has its own), 0 when there is none.
unsigned FolderHoldNumber();

}  // namespace hostdos::dos
