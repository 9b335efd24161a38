#include "writeback.h"

#include <fcntl.h>

namespace archivers {

void EarlyWriteback::Wrote(uint64_t bytes) {
  constexpr uint64_t kStep = 1 << 18;
  unsubmitted_ += bytes;
  if (unsubmitted_ < kStep) return;
  ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  unsubmitted_ = 0;
}

}  // namespace archivers
