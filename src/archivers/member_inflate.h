// Reading a stored or deflated member's data straight from the archive by its local header, with
// pread and zlib: nothing is shared with another reader, so any thread can fill a file with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "file_io.h"
#include "zip_reader.h"

namespace archivers {

class EarlyWriteback;

// Writes all `length` bytes to `fd`: Ok, else DiskFull or WriteError as the disk answered.
ExtractStatus WriteAll(int fd, const char* data, size_t length, EarlyWriteback& writeback);

// One per thread: its inflate state and buffers are reused from member to member.
class MemberInflater {
 public:
  MemberInflater();
  ~MemberInflater();
  MemberInflater(const MemberInflater&) = delete;
  MemberInflater& operator=(const MemberInflater&) = delete;

  // Writes the data of `member` (one with `direct` set) of the archive open on `archive`, which is
  // `archiveSize` bytes long, to `fd`, and checks its size and CRC: the statuses libzip's reading
  // gives for the same faults.
  ExtractStatus Fill(int archive, uint64_t archiveSize, const Member& member, int fd);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace archivers
