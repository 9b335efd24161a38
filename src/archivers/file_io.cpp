#include "file_io.h"

#include <unistd.h>

#include <cerrno>

namespace archivers {

ssize_t ReadAt(int fd, void* data, size_t length, uint64_t at) {
  for (;;) {
    ssize_t got = ::pread(fd, data, length, static_cast<off_t>(at));
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace archivers
