// Handing a big file's data to the disk while it is written, so that its commit finds little left to
// do.
#pragma once

#include <cstdint>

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

}  // namespace archivers
