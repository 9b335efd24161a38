#include "file_io.h"

#include <unistd.h>

#include <cerrno>

namespace archivers {

uint32_t LittleEndian(const unsigned char* p, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

ssize_t ReadAt(int fd, void* data, size_t length, uint64_t at) {
  for (;;) {
    ssize_t got = ::pread(fd, data, length, static_cast<off_t>(at));
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace archivers
