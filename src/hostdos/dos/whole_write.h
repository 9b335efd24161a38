// Writing a whole buffer to a host descriptor: the one loop every program of ours uses.
#pragma once

#include <cstddef>

namespace hostdos::dos {

// Writes all `length` bytes of `data` to `fd`, going on after a short write and after a signal that
// interrupted a write (EINTR). Returns 0, or the errno value of the failing write (ENOSPC when a write
// took nothing); `written`, when given, gets the bytes written either way.
int WriteWhole(int fd, const void* data, size_t length, size_t* written = nullptr);

}  // namespace hostdos::dos
