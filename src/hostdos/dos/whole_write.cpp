#include "dos/whole_write.h"

#include <unistd.h>

#include <cerrno>

namespace hostdos::dos {

int WriteWhole(int fd, const void* data, size_t length, size_t* written) {
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  int failure = 0;
  while (done < length) {
    ssize_t n = ::write(fd, bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (written) *written = done;
  return failure;
}

}  // namespace hostdos::dos
