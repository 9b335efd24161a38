// Reading and writing host files the way the archivers need it: whole, going on after a signal.
#pragma once

#include <cstddef>
#include <cstdint>

#include <sys/types.h>

#include "dos/whole_write.h"

namespace archivers {

// pread that goes on after a signal.
ssize_t ReadAt(int fd, void* data, size_t length, uint64_t at);

// Writes all `length` bytes to `fd`, going on after a signal. Returns 0, or the errno value of the
// failing write (ENOSPC when the disk took nothing).
using hostdos::dos::WriteWhole;

}  // namespace archivers
