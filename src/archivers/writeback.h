// Closing finished files on a thread of its own after asking the disk to take their data: the
// writing overlaps with the unpacking of the next members, and a commit at the end of the run finds
// little left to do.
#pragma once

#include <cstdint>

#include "dos/host_beneath.h"

namespace archivers {

// Asks the disk to take a big file's data every few hundred kilobytes while the writer goes on, so
// that the commit of the file has only the tail left to wait for.
class EarlyWriteback {
 public:
  explicit EarlyWriteback(int fd) : fd_(fd) {}
  void Wrote(uint64_t bytes);

 private:
  int fd_;
  uint64_t unsubmitted_ = 0;  // bytes written since the disk was last asked to take them
};

// Takes a finished file (its name given, its data written) to be handed to the disk and closed.
void HandFinishedFile(hostdos::dos::Fd file);

// Returns once every file handed over is closed.
void FinishHandedFiles();

}  // namespace archivers
