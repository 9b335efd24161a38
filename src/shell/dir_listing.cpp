#include "dir_listing.h"

#include <algorithm>
#include <cstdio>

#include "dos/dos_errors.h"
#include "text/ascii.h"

namespace shell {

namespace dos = hostdos::dos;

std::string GroupedNumber(uint64_t value) {
  std::string digits = std::to_string(value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string ListingDate(uint16_t date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", (date >> 5) & 15, date & 31, (1980 + (date >> 9)) % 100);
  return text;
}

std::string ListingTime(uint16_t time) {
  int hour = time >> 11;
  char text[16];
  std::snprintf(text, sizeof text, "%2d:%02d%c", hour % 12 == 0 ? 12 : hour % 12, (time >> 5) & 63,
                hour < 12 ? 'a' : 'p');
  return text;
}

std::string ListingLine(const dos::FindResult& entry) {
  std::string_view name = entry.name;
  size_t dot = name == "." || name == ".." ? std::string_view::npos : name.find('.');
  std::string base(name.substr(0, dot));
  std::string extension(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
  char line[96];
  if (entry.attributes & dos::kDirectory)
    std::snprintf(line, sizeof line, "%-8s %-3s <DIR>         %s  %s", base.c_str(), extension.c_str(),
                  ListingDate(entry.date).c_str(), ListingTime(entry.time).c_str());
  else
    std::snprintf(line, sizeof line, "%-8s %-3s%14s %s  %s", base.c_str(), extension.c_str(),
                  GroupedNumber(entry.size).c_str(), ListingDate(entry.date).c_str(), ListingTime(entry.time).c_str());
  return line;
}

bool ParseAttributeFilter(std::string_view spec, AttributeFilter& filter) {
  filter = {};
  bool negate = false;
  for (char c : spec) {
    uint8_t bit = 0;
    switch (c) {
      case '-': negate = true; continue;
      case 'D':
      case 'd': bit = dos::kDirectory; break;
      case 'H':
      case 'h': bit = dos::kHidden; break;
      case 'S':
      case 's': bit = dos::kSystem; break;
      case 'R':
      case 'r': bit = dos::kReadOnly; break;
      case 'A':
      case 'a': bit = dos::kArchive; break;
      default: return false;
    }
    (negate ? filter.excluded : filter.required) |= bit;
    negate = false;
  }
  return true;
}

bool ParseSortOrder(std::string_view spec, std::string& order) {
  order.clear();
  for (char c : spec) {
    char upper = ascii::Upper(c);
    if (upper != '-' && upper != 'N' && upper != 'E' && upper != 'S' && upper != 'D' && upper != 'G') return false;
    order += upper;
  }
  if (order.empty()) order = "GN";
  return true;
}

void SortEntries(std::vector<dos::FindResult>& entries, std::string_view order) {
  auto split = [](const std::string& name) {
    size_t dot = name == "." || name == ".." ? std::string::npos : name.find('.');
    return std::make_pair(name.substr(0, dot), dot == std::string::npos ? std::string() : name.substr(dot + 1));
  };
  // Negative when a comes first.
  auto compare = [&](const dos::FindResult& a, const dos::FindResult& b) {
    bool reverse = false;
    for (char key : order) {
      if (key == '-') {
        reverse = true;
        continue;
      }
      long result = 0;
      switch (key) {
        case 'N': result = split(a.name).first.compare(split(b.name).first); break;
        case 'E': result = split(a.name).second.compare(split(b.name).second); break;
        case 'S': result = a.size < b.size ? -1 : a.size > b.size ? 1 : 0; break;
        case 'D': {
          uint32_t x = (uint32_t{a.date} << 16) | a.time, y = (uint32_t{b.date} << 16) | b.time;
          result = x < y ? -1 : x > y ? 1 : 0;
          break;
        }
        case 'G': {
          int x = (a.attributes & dos::kDirectory) ? 0 : 1, y = (b.attributes & dos::kDirectory) ? 0 : 1;
          result = x - y;
          break;
        }
        default: break;
      }
      if (result != 0) return reverse ? -result : result;
      reverse = false;
    }
    return 0L;
  };
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const dos::FindResult& a, const dos::FindResult& b) { return compare(a, b) < 0; });
}

}  // namespace shell
