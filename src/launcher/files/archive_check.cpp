#include "files/archive_check.h"

#include <cstdint>

#include "config/config_line.h"
#include "config/fixed_text.h"
#include "machine/machine.h"
#include "text/ascii.h"

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEntrySignature = 0x02014b50;
constexpr uint16_t kEndSize = 22;
constexpr uint16_t kEntrySize = 46;
constexpr uint16_t kTailSize = 1024;  // the end record, with room for a short archive comment

uint8_t buffer[kTailSize];

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | (static_cast<uint32_t>(Get16(p + 2)) << 16); }

uint32_t crcTable[256];

void FillCrcTable() {
  if (crcTable[1] != 0) return;
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    crcTable[i] = c;
  }
}

// Size and CRC-32 of a loose file; false when it cannot be read.
bool LooseFile(const char* name, uint32_t& size, uint32_t& crc) {
  FillCrcTable();
  uint16_t handle = 0;
  if (machine::OpenFile(name, machine::kReadAccess, handle) != 0) return false;
  uint32_t value = 0xFFFFFFFFu;
  size = 0;
  bool ok = true;
  for (;;) {
    uint16_t done = 0;
    if (machine::ReadFile(handle, buffer, kTailSize, done) != 0) {
      ok = false;
      break;
    }
    if (done == 0) break;
    for (uint16_t i = 0; i < done; ++i) value = crcTable[(value ^ buffer[i]) & 0xFF] ^ (value >> 8);
    size += done;
  }
  machine::CloseFile(handle);
  crc = value ^ 0xFFFFFFFFu;
  return ok;
}

bool ReadAt(uint16_t handle, uint32_t offset, uint16_t count) {
  uint32_t position = 0;
  uint16_t done = 0;
  if (machine::SeekFile(handle, static_cast<int32_t>(offset), 0, position) != 0) return false;
  return machine::ReadFile(handle, buffer, count, done) == 0 && done == count;
}

struct Entry {
  Text<12> name;  // lower case; longer names or names with a directory are never loose in a store
  bool plain = false;
  uint32_t crc = 0;
  uint32_t size = 0;
};

// Walks the central directory, handing each member to `visit` (which returns false to stop there).
// False when the archive cannot be read to its end, when it has no member, or when `visit` stopped.
template <typename Visit>
bool EachMember(std::string_view archive, Visit visit) {
  LongText path(archive);
  uint16_t handle = 0;
  if (machine::OpenFile(path.CStr(), machine::kReadAccess, handle) != 0) return false;
  bool result = false;
  uint32_t end = 0;
  do {
    if (machine::SeekFile(handle, 0, 2, end) != 0 || end < kEndSize) break;
    uint16_t tail = static_cast<uint16_t>(end < kTailSize ? end : kTailSize);
    if (!ReadAt(handle, end - tail, tail)) break;
    int at = tail - kEndSize;
    while (at >= 0 && Get32(buffer + at) != kEndSignature) --at;
    if (at < 0) break;
    uint16_t count = Get16(buffer + at + 10);
    uint32_t offset = Get32(buffer + at + 16);
    result = count > 0;
    for (uint16_t i = 0; i < count && result; ++i) {
      if (!ReadAt(handle, offset, kEntrySize) || Get32(buffer) != kEntrySignature) {
        result = false;
        break;
      }
      Entry entry;
      entry.crc = Get32(buffer + 16);
      entry.size = Get32(buffer + 24);
      uint16_t nameLength = Get16(buffer + 28);
      uint32_t next = offset + kEntrySize + nameLength + Get16(buffer + 30) + Get16(buffer + 32);
      if (nameLength > 0 && nameLength <= 12 && ReadAt(handle, offset + kEntrySize, nameLength)) {
        entry.plain = true;
        for (uint16_t k = 0; k < nameLength; ++k) {
          char c = static_cast<char>(buffer[k]);
          if (c == '/' || c == '\\' || c == ':') entry.plain = false;
          entry.name.Append(ascii::Lower(c));
        }
      }
      offset = next;
      result = visit(entry);
    }
  } while (false);
  machine::CloseFile(handle);
  return result;
}

// Whether the loose file `name` has the member's size and CRC-32.
bool LooseMatches(const Entry& entry, std::string_view name) {
  LongText looseName(name);
  uint32_t size = 0, crc = 0;
  return LooseFile(looseName.CStr(), size, crc) && size == entry.size && crc == entry.crc;
}

}  // namespace

bool MembersAllLoose(std::string_view archive) { return MembersAllLooseIn(archive, ""); }

bool MembersAllLooseIn(std::string_view archive, std::string_view directory) {
  return EachMember(archive, [&](const Entry& entry) {
    LongText loose(directory);
    loose.Append(entry.name.View());
    return entry.plain && LooseMatches(entry, loose.View());
  });
}

bool ArchiveHoldsFile(std::string_view archive, std::string_view member, std::string_view loose) {
  LongText wanted = LowerCase(member);
  bool found = false;
  bool readable = EachMember(archive, [&](const Entry& entry) {
    if (entry.plain && entry.name.View() == wanted.View()) found = LooseMatches(entry, loose);
    return true;
  });
  return readable && found;
}

bool MemberNamesAllIn(std::string_view archive, std::string_view other) {
  return EachMember(archive, [&](const Entry& entry) {
    Entry wanted = entry;
    bool present = false;
    bool readable = EachMember(other, [&](const Entry& candidate) {
      if (candidate.plain && candidate.name.View() == wanted.name.View()) present = true;
      return true;
    });
    return wanted.plain && readable && present;
  });
}

bool SameContent(std::string_view first, std::string_view second) {
  LongText a(first), b(second);
  uint32_t sizeA = 0, crcA = 0, sizeB = 0, crcB = 0;
  return LooseFile(a.CStr(), sizeA, crcA) && LooseFile(b.CStr(), sizeB, crcB) && sizeA == sizeB && crcA == crcB;
}

bool ArchiveHasMember(std::string_view archive, std::string_view member) {
  LongText wanted = LowerCase(member);
  bool found = false;
  bool readable = EachMember(archive, [&](const Entry& entry) {
    if (entry.plain && entry.name.View() == wanted.View()) found = true;
    return true;
  });
  return readable && found;
}

bool ListMembers(std::string_view archive, NameList& names) {
  names.count = 0;
  return EachMember(archive, [&](const Entry& entry) {
    if (!entry.plain || names.count >= kNameListSize) return false;  // a member left out of the list
    names.names[names.count++] = entry.name;
    return true;
  });
}
