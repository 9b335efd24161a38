#include "files/archive_check.h"

#include <cstdint>

#include "config/config_line.h"
#include "config/fixed_text.h"
#include "machine/machine.h"
#include "text/ascii.h"
#include "zipformat/crc32.h"
#include "zipformat/zip_records.h"

namespace {

using zipformat::kEndSize;
using zipformat::kEntrySize;
constexpr uint16_t kTailSize = 1024;  // the end record, with room for a short archive comment

uint8_t buffer[kTailSize];

// Size and CRC-32 of a loose file; false when it cannot be read.
bool LooseFile(const char* name, uint32_t& size, uint32_t& crc) {
  uint16_t handle = 0;
  if (machine::OpenFile(name, machine::kReadAccess, handle) != 0) return false;
  zipformat::Crc32 value;
  size = 0;
  bool ok = true;
  for (;;) {
    uint16_t done = 0;
    if (machine::ReadFile(handle, buffer, kTailSize, done) != 0) {
      ok = false;
      break;
    }
    if (done == 0) break;
    value.Update(buffer, done);
    size += done;
  }
  machine::CloseFile(handle);
  crc = value.Value();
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
    while (at >= 0 && zipformat::Get32(buffer + at) != zipformat::kEndSignature) --at;
    if (at < 0) break;
    zipformat::EndRecord record = zipformat::ReadEndRecord(buffer + at);
    uint16_t count = record.count;
    uint32_t offset = record.directoryOffset;
    result = count > 0;
    for (uint16_t i = 0; i < count && result; ++i) {
      zipformat::EntryRecord fields;
      if (!ReadAt(handle, offset, kEntrySize) ||
          (fields = zipformat::ReadEntryRecord(buffer)).signature != zipformat::kEntrySignature) {
        result = false;
        break;
      }
      Entry entry;
      entry.crc = fields.crc;
      entry.size = fields.size;
      uint16_t nameLength = fields.nameLength;
      uint32_t next = offset + static_cast<uint32_t>(fields.Length());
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

bool MemberNamesAllLooseIn(std::string_view archive, std::string_view directory) {
  uint16_t index = 0;
  return EachMember(archive, [&](const Entry& entry) {
    Entry member = entry;
    // A second member of a name never comes out beside the first: the walk before it looks for one.
    uint16_t earlier = 0;
    bool repeated = false;
    EachMember(archive, [&](const Entry& other) {
      repeated = earlier++ < index && other.name.View() == member.name.View();
      return !repeated && earlier < index;
    });
    ++index;
    LongText loose(directory);
    loose.Append(member.name.View());
    return member.plain && !repeated && FileExists(loose.View());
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
