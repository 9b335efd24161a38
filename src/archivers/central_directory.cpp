#include "central_directory.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstring>

#include "dos/dos_errors.h"
#include "file_io.h"
#include "zipformat/zip_records.h"

namespace archivers {

using namespace zipformat;

namespace {

// The tail of the file in which libzip looks for the end record: the longest comment, the record and
// a ZIP64 locator before it.
constexpr uint64_t kTailSearched = kLongestComment + kEndSize + kZip64LocatorSize;

// Flags that need more than this reading: encrypted, strongly encrypted, the directory encrypted.
constexpr uint32_t kEncryptionFlags = 0x0001 | 0x0040 | 0x2000;
constexpr uint32_t kUtf8Flag = 0x0800;

// Extra fields that libzip leaves alone and archivers commonly write: extended timestamps, Unix
// owners (new and old), NTFS times. Any other (ZIP64 sizes, Unicode names or comments, AES) may change
// what libzip reports, so its archive is left to libzip.
bool HarmlessExtra(uint32_t id) { return id == 0x5455 || id == 0x7875 || id == 0x5855 || id == 0x000a; }

// The extra field holds whole fields only, each of them harmless.
bool PlainExtra(const unsigned char* p, size_t length) {
  while (length > 0) {
    if (length < 4) return false;
    uint32_t id = Get16(p), size = Get16(p + 2);
    if (size > length - 4 || !HarmlessExtra(id)) return false;
    p += 4 + size;
    length -= 4 + size;
  }
  return true;
}

// Text that libzip takes for ASCII: printable characters, tabs and line ends.
bool Ascii(const unsigned char* p, size_t length) {
  return std::all_of(p, p + length,
                     [](unsigned char c) { return (c > 31 && c < 128) || c == '\r' || c == '\n' || c == '\t'; });
}

// Where the only end record of the tail lies, or SIZE_MAX when there is none or more than one (libzip
// weighs several against each other).
size_t OnlyEndRecord(const std::vector<unsigned char>& tail) {
  size_t found = SIZE_MAX;
  const unsigned char* const last = tail.data() + tail.size();
  for (const unsigned char* at = tail.data(); last - at >= 4;) {
    at = static_cast<const unsigned char*>(std::memchr(at, 'P', static_cast<size_t>(last - at - 3)));
    if (at == nullptr) break;
    if (Get32(at) == kEndSignature) {
      if (found != SIZE_MAX) return SIZE_MAX;
      found = static_cast<size_t>(at - tail.data());
    }
    ++at;
  }
  return found;
}

// Reads the directory's entries into `members`; false on the first one in doubt.
bool ReadEntries(const unsigned char* directory, size_t length, uint32_t count, uint64_t directoryOffset,
                 std::vector<Member>& members) {
  members.clear();
  members.reserve(count);
  uint32_t lastTime = 0, lastDate = 0;
  time_t lastLocal = 0;
  bool haveLast = false;
  const unsigned char* p = directory;
  size_t left = length;
  for (uint32_t i = 0; i < count; ++i) {
    if (left < kEntrySize) return false;
    const EntryRecord entry = ReadEntryRecord(p);
    if (entry.signature != kEntrySignature) return false;
    size_t nameLength = entry.nameLength, extraLength = entry.extraLength, commentLength = entry.commentLength;
    size_t entrySize = entry.Length();
    if (entrySize > left) return false;
    uint32_t madeBy = entry.madeBy, flags = entry.flags, method = entry.method;
    uint32_t time = entry.time, date = entry.date;
    uint32_t crc = entry.crc, compressed = entry.compressedSize, size = entry.size;
    uint32_t firstDisk = entry.firstDisk, external = entry.external, offset = entry.headerOffset;
    const unsigned char* name = p + kEntrySize;
    const unsigned char* extra = name + nameLength;
    if ((flags & kEncryptionFlags) != 0 || (method != 0 && method != 8) || (method == 0 && compressed != size))
      return false;
    // All-ones values call for ZIP64 fields; another first disk for a second file.
    if (compressed == 0xFFFFFFFF || size == 0xFFFFFFFF || offset == 0xFFFFFFFF || firstDisk != 0) return false;
    // libzip turns a NUL in a name into a space, and refuses a name or comment flagged as UTF-8 that
    // is not (here: anything but ASCII is left to it).
    if (nameLength == 0 || std::memchr(name, 0, nameLength) != nullptr) return false;
    if ((flags & kUtf8Flag) != 0 && !(Ascii(name, nameLength) && Ascii(extra + extraLength, commentLength)))
      return false;
    if (!PlainExtra(extra, extraLength)) return false;
    // The local header and the data come before the directory.
    if (static_cast<uint64_t>(offset) + kLocalHeaderSize + compressed > directoryOffset) return false;

    Member& member = members.emplace_back();
    member.index = i;
    member.name.assign(reinterpret_cast<const char*>(name), nameLength);
    member.size = size;
    member.compressedSize = compressed;
    member.crc = crc;
    member.method = static_cast<uint16_t>(method);
    member.flags = static_cast<uint16_t>(flags);
    member.supported = true;
    // Members made together share their times: each distinct one is converted once.
    if (!haveLast || time != lastTime || date != lastDate) {
      lastLocal = DosTimeToLocal(static_cast<uint16_t>(time), static_cast<uint16_t>(date));
      lastTime = time;
      lastDate = date;
      haveLast = true;
    }
    member.mtime = lastLocal;
    member.dosAttributes = DosAttributesOf(static_cast<uint8_t>(madeBy >> 8), external);
    member.headerOffset = offset;
    member.direct = true;
    p += entrySize;
    left -= entrySize;
  }
  return left == 0;
}

}  // namespace

std::vector<CentralEntry> CentralEntries(int fd, uint64_t size) {
  if (size < kEndSize) return {};
  const uint64_t tailSize = std::min<uint64_t>(size, kEndSize + kLongestComment);
  std::vector<unsigned char> tail(static_cast<size_t>(tailSize));
  if (::pread(fd, tail.data(), tail.size(), static_cast<off_t>(size - tailSize)) != static_cast<ssize_t>(tailSize))
    return {};
  for (size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
    const EndRecord end = ReadEndRecord(tail.data() + at);
    if (end.signature != kEndSignature) continue;
    uint32_t count = end.count, directorySize = end.directorySize, offset = end.directoryOffset;
    if (count == 0xFFFF || offset == 0xFFFFFFFF || static_cast<uint64_t>(offset) + directorySize > size) return {};
    std::vector<unsigned char> directory(directorySize);
    if (::pread(fd, directory.data(), directorySize, offset) != static_cast<ssize_t>(directorySize)) return {};
    std::vector<CentralEntry> entries;
    for (size_t pos = 0; entries.size() < count && pos + kEntrySize <= directory.size();) {
      const EntryRecord entry = ReadEntryRecord(directory.data() + pos);
      if (entry.signature != kEntrySignature) return {};
      CentralEntry found;
      found.flags = entry.flags;
      found.method = entry.method;
      found.headerOffset = entry.headerOffset;
      found.entryOffset = offset + pos;
      size_t nameLength = entry.nameLength;
      if (pos + kEntrySize + nameLength > directory.size()) return {};
      found.name.assign(reinterpret_cast<const char*>(directory.data() + pos + kEntrySize), nameLength);
      found.plain = entry.compressedSize != 0xFFFFFFFF && entry.size != 0xFFFFFFFF && found.headerOffset != 0xFFFFFFFF;
      entries.push_back(found);
      pos += entry.Length();
    }
    return entries;
  }
  return {};
}

std::string ArchiveComment(int fd, uint64_t size) {
  if (size < kEndSize) return "";
  const uint64_t tailSize = std::min<uint64_t>(size, kEndSize + kLongestComment);
  std::vector<unsigned char> tail(static_cast<size_t>(tailSize));
  if (::pread(fd, tail.data(), tail.size(), static_cast<off_t>(size - tailSize)) != static_cast<ssize_t>(tailSize))
    return "";
  for (size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
    const EndRecord end = ReadEndRecord(tail.data() + at);
    if (end.signature != kEndSignature) continue;
    size_t length = std::min<size_t>(end.commentLength, tail.size() - at - kEndSize);
    return std::string(reinterpret_cast<const char*>(tail.data() + at + kEndSize), length);
  }
  return "";
}

uint16_t DeflateLevelBits(int level) {
  if (level >= 8) return 2;
  if (level == 1) return 6;
  if (level == 2) return 4;
  return 0;
}

bool SetDeflateLevelBits(int fd, uint64_t size, const std::set<std::string>& names, uint16_t bits) {
  std::vector<CentralEntry> entries = CentralEntries(fd, size);
  if (entries.empty()) return false;
  for (const CentralEntry& entry : entries) {
    if ((entry.method != 0 && entry.method != 8) || names.count(entry.name) == 0) continue;
    uint16_t level = entry.method == 8 ? bits : 0;
    unsigned char local[8];
    if (::pread(fd, local, sizeof local, static_cast<off_t>(entry.headerOffset)) != sizeof local ||
        Get32(local) != kLocalSignature)
      return false;
    // Each header keeps its other flags.
    for (auto [at, flags] :
         {std::pair<uint64_t, uint32_t>{entry.entryOffset + kEntryFlagsAt, entry.flags},
          std::pair<uint64_t, uint32_t>{entry.headerOffset + kLocalFlagsAt, Get16(local + kLocalFlagsAt)}}) {
      unsigned char bytes[2] = {static_cast<unsigned char>((flags & ~6u) | level),
                                static_cast<unsigned char>(flags >> 8)};
      if (::pwrite(fd, bytes, 2, static_cast<off_t>(at)) != 2) return false;
    }
  }
  return true;
}

uint8_t DosAttributesOf(uint8_t opsys, uint32_t external) {
  using namespace hostdos::dos;
  if (opsys == ZIP_OPSYS_DOS || opsys == ZIP_OPSYS_WINDOWS_NTFS || opsys == ZIP_OPSYS_VFAT)
    return static_cast<uint8_t>(external & (kReadOnly | kHidden | kSystem));
  if (opsys == ZIP_OPSYS_UNIX) {
    mode_t mode = external >> 16;
    return (mode != 0 && (mode & S_IWUSR) == 0) ? kReadOnly : 0;
  }
  return 0;
}

time_t DosTimeToLocal(uint16_t time, uint16_t date) {
  tm local{};
  local.tm_isdst = -1;
  local.tm_year = ((date >> 9) & 127) + 1980 - 1900;
  local.tm_mon = ((date >> 5) & 15) - 1;
  local.tm_mday = date & 31;
  local.tm_hour = (time >> 11) & 31;
  local.tm_min = (time >> 5) & 63;
  local.tm_sec = (time << 1) & 62;
  return mktime(&local);
}

bool ReadPlainDirectory(int fd, uint64_t size, std::vector<Member>& members) {
  if (size < kEndSize) return false;
  const uint64_t tailStart = size - std::min(size, kTailSearched);
  std::vector<unsigned char> tail(static_cast<size_t>(size - tailStart));
  if (ReadAt(fd, tail.data(), tail.size(), tailStart) != static_cast<ssize_t>(tail.size())) return false;
  size_t end = OnlyEndRecord(tail);
  if (end == SIZE_MAX || tail.size() - end < kEndSize) return false;
  const unsigned char* record = tail.data() + end;
  const EndRecord fields = ReadEndRecord(record);
  uint32_t disk = fields.disk, directoryDisk = fields.directoryDisk;
  uint32_t countHere = fields.countHere, count = fields.count;
  uint32_t directorySize = fields.directorySize, directoryOffset = fields.directoryOffset;
  uint32_t commentLength = fields.commentLength;
  const uint64_t endOffset = tailStart + end;
  if (tail.size() - end != kEndSize + commentLength) return false;  // the comment ends the file
  if (disk != 0 || directoryDisk != 0 || countHere != count || count == 0xFFFF) return false;
  if (directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) return false;
  if (static_cast<uint64_t>(directoryOffset) + directorySize != endOffset) return false;
  // A ZIP64 locator before the record (the tail holds it: the record is at least that far in).
  if (end >= kZip64LocatorSize && Get32(record - kZip64LocatorSize) == kZip64LocatorSignature) return false;
  if (directoryOffset >= tailStart)
    return ReadEntries(tail.data() + (directoryOffset - tailStart), directorySize, count, directoryOffset, members);
  std::vector<unsigned char> directory(directorySize);
  if (ReadAt(fd, directory.data(), directory.size(), directoryOffset) != static_cast<ssize_t>(directory.size()))
    return false;
  return ReadEntries(directory.data(), directory.size(), count, directoryOffset, members);
}

}  // namespace archivers
