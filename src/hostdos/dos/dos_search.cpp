#include "dos/dos_search.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "dos/dos_paths.h"

namespace hostdos::dos {

namespace {

constexpr uint8_t kMagic[2] = {'F', 'S'};
constexpr size_t kNameBytes = 13;  // 8.3 and its terminating zero

// The record's layout.
struct State {
  uint8_t magic[2];
  uint8_t directory[2];  // number of the directory's DOS path in `directories`
  uint8_t mask;
  char pattern[kNameBytes];
  char last[kNameBytes];
};
static_assert(sizeof(State) == kSearchStateSize);

// DOS paths of the directories searched so far ("C:\ZANTOLIX"); a search refers to one by number.
std::vector<std::string> directories;

// The listings of the last few searches, so that a search read through to its end lists its directory
// once; a FindFirst lists afresh.
struct Listing {
  uint16_t directory = 0;
  uint8_t mask = 0;
  std::string pattern;
  std::vector<FindResult> matches;
  uint64_t used = 0;
  bool valid = false;
};
std::array<Listing, 4> listings;
uint64_t useCounter = 0;

uint16_t DirectoryNumber(const std::string& dosDirectory) {
  auto found = std::find(directories.begin(), directories.end(), dosDirectory);
  if (found != directories.end()) return static_cast<uint16_t>(found - directories.begin());
  if (directories.size() >= UINT16_MAX) directories.clear();  // a program that searched 65535 folders
  directories.push_back(dosDirectory);
  return static_cast<uint16_t>(directories.size() - 1);
}

Listing& List(uint16_t directory, uint8_t mask, const std::string& pattern, bool fresh, uint16_t& error) {
  error = kOk;
  for (Listing& listing : listings) {
    if (!fresh && listing.valid && listing.directory == directory && listing.mask == mask &&
        listing.pattern == pattern) {
      listing.used = ++useCounter;
      return listing;
    }
  }
  Listing& slot = *std::min_element(listings.begin(), listings.end(),
                                    [](const Listing& a, const Listing& b) { return a.used < b.used; });
  slot = Listing{directory, mask, pattern, {}, ++useCounter, true};
  error = FindAll(directories[directory] + "\\" + pattern, mask, slot.matches);
  if (error && error != kNoMoreFiles) slot.valid = false;
  return slot;
}

// The first match whose name comes after `last` (the listing is in name order).
uint16_t NextAfter(const Listing& listing, const std::string& last, FindResult& result) {
  auto next = std::upper_bound(listing.matches.begin(), listing.matches.end(), last,
                               [](const std::string& name, const FindResult& match) { return name < match.name; });
  if (next == listing.matches.end()) return kNoMoreFiles;
  result = *next;
  return kOk;
}

void Remember(State& state, const FindResult& result) {
  std::memset(state.last, 0, sizeof state.last);
  std::strncpy(state.last, result.name.c_str(), sizeof state.last - 1);
}

}  // namespace

uint16_t SearchFirst(std::string_view pattern, uint8_t mask, uint8_t* bytes, FindResult& result) {
  State state{};
  std::memcpy(bytes, &state, sizeof state);  // a failed search leaves no search in the record
  Location where;
  uint16_t error = Resolve(pattern, where);
  if (error) return error;
  if (where.name.empty()) return kNoMoreFiles;
  if (where.name.size() >= kNameBytes) return kNoMoreFiles;  // no 8.3 name matches a longer pattern
  std::string dosDirectory = std::string(1, static_cast<char>('A' + where.drive)) + ":";
  if (!where.dosDir.empty()) dosDirectory += "\\" + where.dosDir;
  std::memcpy(state.magic, kMagic, sizeof kMagic);
  uint16_t number = DirectoryNumber(dosDirectory);
  std::memcpy(state.directory, &number, sizeof number);
  state.mask = mask;
  std::strncpy(state.pattern, where.name.c_str(), sizeof state.pattern - 1);
  Listing& listing = List(number, mask, where.name, true, error);
  if (!error) error = NextAfter(listing, std::string(), result);
  if (error) return error;
  Remember(state, result);
  std::memcpy(bytes, &state, sizeof state);
  return kOk;
}

uint16_t SearchNext(uint8_t* bytes, FindResult& result) {
  State state;
  std::memcpy(&state, bytes, sizeof state);
  uint16_t number = 0;
  std::memcpy(&number, state.directory, sizeof number);
  if (std::memcmp(state.magic, kMagic, sizeof kMagic) != 0 || number >= directories.size()) return kNoMoreFiles;
  state.pattern[kNameBytes - 1] = state.last[kNameBytes - 1] = '\0';
  uint16_t error = kOk;
  Listing& listing = List(number, state.mask, state.pattern, false, error);
  if (error) return kNoMoreFiles;
  error = NextAfter(listing, state.last, result);
  if (error) return error;
  Remember(state, result);
  std::memcpy(bytes, &state, sizeof state);
  return kOk;
}

}  // namespace hostdos::dos
