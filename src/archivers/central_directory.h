// The central directory of a ZIP file, read here: a plain archive's members without libzip (one read
// of the end record and the directory; anything in doubt is left to libzip), and for an archive that
// libzip reads, what libzip does not give of its entries.
#pragma once

#include <cstdint>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "zip_reader.h"

namespace archivers {

// The members of the archive open on `fd`, `size` bytes long, when it is plain and consistent: one
// end record, which its comment takes to the end of the file, on one disk and without ZIP64; the
// directory right before it holding exactly the entries it counts; every member stored or
// deflated, not encrypted, its name, extra field and header inside the file and read the same way
// by libzip. False on any doubt, with `members` unspecified: the archive is then libzip's to read.
bool ReadPlainDirectory(int fd, uint64_t size, std::vector<Member>& members);

// What libzip does not give of the central directory's entries, in their order (libzip's indices).
struct CentralEntry {
  uint16_t flags = 0;         // the general-purpose flags
  uint16_t method = 0;        // the compression method
  uint32_t headerOffset = 0;  // where the local header starts
  uint64_t entryOffset = 0;   // where the entry itself starts in the file
  std::string name;           // the stored name, raw
  bool plain = false;         // no field of it needs ZIP64
};

// The entries of the archive open on `fd`, `size` bytes long, for an archive that libzip reads: the
// last end record of the tail and the entries it counts. Empty when the directory cannot be read this
// simple way (ZIP64).
std::vector<CentralEntry> CentralEntries(int fd, uint64_t size);

// The deflate level as PKZIP marks it in bits 1-2 of the general-purpose flags: 0 normal (-en), 2
// maximum (-ex), 4 fast (-ef), 6 super fast (-es).
uint16_t DeflateLevelBits(int level);

// Sets those bits in the central directory entries and the local headers of the deflated members
// named in `names` (stored names) of the archive open for reading and writing on `fd`, `size` bytes
// long, and clears them for the stored ones. False when the directory cannot be read the simple way (the flags then
// stay as they are) or a write failed.
bool SetDeflateLevelBits(int fd, uint64_t size, const std::set<std::string>& names, uint16_t bits);

// The archive's comment (from the last end record of the archive open on `fd`, `size` bytes long),
// "" when it has none or it cannot be read.
std::string ArchiveComment(int fd, uint64_t size);

// A member's read-only, hidden and system attributes from the system that made it (the high byte of
// "version made by") and its external attributes: DOS-like systems keep them, Unix a mode.
uint8_t DosAttributesOf(uint8_t opsys, uint32_t external);

// A DOS time and date as libzip gives it: the local time, daylight saving as mktime decides.
time_t DosTimeToLocal(uint16_t time, uint16_t date);

}  // namespace archivers
