// The pieces of a DIR listing: the entry lines, numbers with thousands separators, and the
// attribute filter and sort order of /A and /O.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_files.h"

namespace shell {

// 1234567 as "1,234,567".
std::string GroupedNumber(uint64_t value);

// The DOS date and time of a directory listing: "12-22-26" and " 6:58p".
std::string ListingDate(uint16_t date);
std::string ListingTime(uint16_t time);

// One line of the normal listing: "GAME     EXE       123,456 12-22-26   6:58p", or with "<DIR>".
std::string ListingLine(const hostdos::dos::FindResult& entry);

// /A[:]LETTERS: D H S R A, each may be negated with '-'. An empty spec admits everything.
struct AttributeFilter {
  uint8_t required = 0;
  uint8_t excluded = 0;
  bool Admits(uint8_t attributes) const { return (attributes & required) == required && (attributes & excluded) == 0; }
};
// False for a letter DIR does not know.
bool ParseAttributeFilter(std::string_view spec, AttributeFilter& filter);

// /O[:]LETTERS: N name, E extension, S size, D date and time, G directories first; '-' reverses the
// key after it. An empty spec is "GN".
bool ParseSortOrder(std::string_view spec, std::string& order);
void SortEntries(std::vector<hostdos::dos::FindResult>& entries, std::string_view order);

}  // namespace shell
