// Reading a ZIP file: its members and their data, from its central directory where it is plain, else
// through libzip.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

struct zip;

namespace archivers {

class MemberInflater;

struct Member {
  uint64_t index = 0;
  std::string name;  // as stored (raw bytes)
  uint64_t size = 0;
  uint64_t compressedSize = 0;
  uint32_t crc = 0;
  uint16_t method = 0;     // 0 stored, 8 deflated, ...
  uint16_t flags = 0;      // general-purpose bits: for deflate, bits 1-2 tell the level used
  bool supported = true;   // the method can be decompressed and the member is not encrypted
  bool encrypted = false;  // its data is encrypted (a password would be needed)
  time_t mtime = 0;
  uint8_t dosAttributes = 0;  // read-only, hidden, system (from DOS attributes or Unix mode)
  uint64_t headerOffset = 0;  // where its local header starts
  bool direct = false;        // stored or deflated, not encrypted, not ZIP64: read without libzip

  bool operator==(const Member&) const = default;
};

// NoLibrary: the archive needs libzip, which cannot be loaded (ZipLibrary::Problem says why).
enum class OpenStatus { Ok, NotFound, NotZip, Truncated, Damaged, OutOfMemory, ReadError, NoLibrary };
// Best: the central directory read here when the archive is plain, else libzip. Library: libzip in
// any case (to compare the two).
enum class ReadWith { Best, Library };
enum class ExtractStatus { Ok, CrcError, Damaged, Truncated, Unsupported, ReadError, WriteError, DiskFull, Exists };

class ZipReader {
 public:
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // Reads the archive open on `fd`, which stays the caller's.
  static OpenStatus Open(int fd, std::unique_ptr<ZipReader>& reader, ReadWith how = ReadWith::Best);

  const std::vector<Member>& members() const { return members_; }
  // Whether libzip read it (else its members all have `direct` set and libzip is never called).
  bool throughLibrary() const { return archive_ != nullptr; }

  // Writes the member's data to the host descriptor, checking its CRC at the end.
  ExtractStatus ExtractTo(const Member& member, int fd) const;
  // The same for a member with `direct` set, on any thread, each with its own inflater.
  ExtractStatus ExtractDirect(const Member& member, int fd, MemberInflater& inflater) const;

 private:
  ZipReader(zip* archive, int fd, uint64_t size);
  zip* archive_;                              // nullptr when the directory was read here
  int fd_;                                    // the archive, for the direct reads
  uint64_t size_;                             // its size
  std::unique_ptr<MemberInflater> inflater_;  // the calling thread's
  std::vector<Member> members_;
};

}  // namespace archivers
