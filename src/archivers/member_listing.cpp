#include "member_listing.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "dos/dos_errors.h"
#include "dos/dos_names.h"

namespace archivers {

namespace dos = hostdos::dos;

namespace {

int Ratio(uint64_t size, uint64_t compressed) {
  if (size == 0 || compressed >= size) return 0;
  return static_cast<int>(100 - (compressed * 100 + size / 2) / size);
}

std::string Attributes(uint8_t attributes) {
  std::string text = "----";
  if (attributes & dos::kHidden) text[0] = 'h';
  if (attributes & dos::kSystem) text[1] = 's';
  text[2] = (attributes & dos::kReadOnly) ? 'r' : 'w';
  return text;
}

}  // namespace

std::string MethodName(const Member& member) {
  switch (member.method) {
    case 0: return "Stored";
    case 1: return "Shrunk";
    case 6: return "Imploded";
    case 8: {
      static const char* const kLevels[] = {"DeflatN", "DeflatX", "DeflatF", "DeflatS"};
      return kLevels[(member.flags >> 1) & 3];
    }
    default: return "Unknown";
  }
}

bool MemberSelected(const Member& member, const std::vector<std::string>& patterns) {
  if (patterns.empty()) return true;
  // The stored name as directory and name, "/" and "\" alike.
  std::string stored = dos::UpperName(member.name);
  for (char& c : stored)
    if (c == '\\') c = '/';
  size_t slash = stored.find_last_of('/');
  std::string directory = slash == std::string::npos ? "" : stored.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? stored : stored.substr(slash + 1);
  return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& given) {
    // A pattern with a path ("save\*.*") matches in that stored directory only; one without, in any.
    std::string pattern = dos::UpperName(given);
    for (char& c : pattern)
      if (c == '\\') c = '/';
    size_t cut = pattern.find_last_of('/');
    if (cut != std::string::npos && pattern.substr(0, cut + 1) != directory) return false;
    return dos::MatchesPattern(cut == std::string::npos ? pattern : pattern.substr(cut + 1), name);
  });
}

size_t ListMembers(const std::vector<Member>& members, const std::vector<std::string>& patterns, const Report& report) {
  report("");
  report(" Length  Method   Size  Ratio   Date    Time    CRC-32  Attr  Name");
  report(" ------  ------   ----- -----   ----    ----   -------- ----  ----");
  uint64_t length = 0, size = 0;
  size_t count = 0;
  for (const Member& member : members) {
    if (!MemberSelected(member, patterns)) continue;
    tm local{};
    localtime_r(&member.mtime, &local);
    char line[160];
    std::snprintf(line, sizeof line, "%7llu  %-7s %6llu %3d%%  %02d-%02d-%02d  %02d:%02d  %08x %s  %s",
                  static_cast<unsigned long long>(member.size), MethodName(member).c_str(),
                  static_cast<unsigned long long>(member.compressedSize), Ratio(member.size, member.compressedSize),
                  local.tm_mon + 1, local.tm_mday, local.tm_year % 100, local.tm_hour, local.tm_min, member.crc,
                  Attributes(member.dosAttributes).c_str(),
                  (member.encrypted ? "*" + Printable(member.name) : Printable(member.name)).c_str());
    report(line);
    length += member.size;
    size += member.compressedSize;
    ++count;
  }
  report(" ------          ------  ---                                  -------");
  char line[128];
  std::snprintf(line, sizeof line, "%7llu          %6llu %3d%%                                 %7zu",
                static_cast<unsigned long long>(length), static_cast<unsigned long long>(size), Ratio(length, size),
                count);
  report(line);
  return count;
}

}  // namespace archivers
