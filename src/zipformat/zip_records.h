#pragma once
// The records of a ZIP file as the format lays them out (little-endian throughout): the end of
// central directory record, the central directory's entries and the local headers. Read here from
// bytes already in memory, by the launcher's archive checks and the archivers alike. The standard
// library only, so that the launcher may include it beside the machine interface.

#include <cstddef>
#include <cstdint>

namespace zipformat {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEntrySignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr size_t kEndSize = 22;           // the end record without its comment
constexpr size_t kEntrySize = 46;         // a directory entry without its name, extra field and comment
constexpr size_t kLocalHeaderSize = 30;   // a local header without its name and extra field
constexpr size_t kZip64LocatorSize = 20;  // the ZIP64 locator right before the end record
constexpr size_t kLongestComment = 65535;
constexpr size_t kLocalFlagsAt = 6;  // where a local header keeps its general-purpose flags
constexpr size_t kEntryFlagsAt = 8;  // where a directory entry keeps them

constexpr uint16_t Get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
constexpr uint32_t Get32(const unsigned char* p) { return Get16(p) | (static_cast<uint32_t>(Get16(p + 2)) << 16); }

// The end of central directory record at `p` (kEndSize bytes, from its signature).
struct EndRecord {
  uint32_t signature = 0;
  uint16_t disk = 0, directoryDisk = 0;  // this disk's number, the directory's first disk
  uint16_t countHere = 0, count = 0;     // entries on this disk, entries in all
  uint32_t directorySize = 0, directoryOffset = 0;
  uint16_t commentLength = 0;
};

constexpr EndRecord ReadEndRecord(const unsigned char* p) {
  EndRecord r;
  r.signature = Get32(p);
  r.disk = Get16(p + 4);
  r.directoryDisk = Get16(p + 6);
  r.countHere = Get16(p + 8);
  r.count = Get16(p + 10);
  r.directorySize = Get32(p + 12);
  r.directoryOffset = Get32(p + 16);
  r.commentLength = Get16(p + 20);
  return r;
}

// A central directory entry at `p` (kEntrySize bytes, from its signature); its name follows.
struct EntryRecord {
  uint32_t signature = 0;
  uint16_t madeBy = 0, flags = 0, method = 0, time = 0, date = 0;
  uint32_t crc = 0, compressedSize = 0, size = 0;
  uint16_t nameLength = 0, extraLength = 0, commentLength = 0, firstDisk = 0;
  uint32_t external = 0, headerOffset = 0;
  // The whole entry: the fixed part, the name, the extra field and the comment.
  constexpr size_t Length() const { return kEntrySize + nameLength + extraLength + commentLength; }
};

constexpr EntryRecord ReadEntryRecord(const unsigned char* p) {
  EntryRecord r;
  r.signature = Get32(p);
  r.madeBy = Get16(p + 4);
  r.flags = Get16(p + 8);
  r.method = Get16(p + 10);
  r.time = Get16(p + 12);
  r.date = Get16(p + 14);
  r.crc = Get32(p + 16);
  r.compressedSize = Get32(p + 20);
  r.size = Get32(p + 24);
  r.nameLength = Get16(p + 28);
  r.extraLength = Get16(p + 30);
  r.commentLength = Get16(p + 32);
  r.firstDisk = Get16(p + 34);
  r.external = Get32(p + 38);
  r.headerOffset = Get32(p + 42);
  return r;
}

// A local header at `p` (kLocalHeaderSize bytes, from its signature); its name and extra field follow,
// then the member's data.
struct LocalHeader {
  uint32_t signature = 0;
  uint16_t flags = 0;
  uint16_t nameLength = 0, extraLength = 0;
  // From the header's start to the member's data.
  constexpr size_t Length() const { return kLocalHeaderSize + nameLength + extraLength; }
};

constexpr LocalHeader ReadLocalHeader(const unsigned char* p) {
  LocalHeader r;
  r.signature = Get32(p);
  r.flags = Get16(p + kLocalFlagsAt);
  r.nameLength = Get16(p + 26);
  r.extraLength = Get16(p + 28);
  return r;
}

}  // namespace zipformat
