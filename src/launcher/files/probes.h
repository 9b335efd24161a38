// The existence probes: one DOS find-first each, sharing one search record.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/fixed_text.h"

// The DOS error of the last probe or start of the command interpreter; 0 for success.
extern uint16_t lastDosError;

// Find-first with mask 39: ordinary, read-only, hidden and system files, never directories.
// A pattern is true when at least one file matches. The path is cut to 79 characters.
bool FileExists(std::string_view path);

// Find-first with mask 16: directories, and (as DOS finds them too) ordinary files.
bool DirExists(std::string_view path);

// True only for a directory (its attributes say so), never for an ordinary file of the name.
bool IsDirectory(std::string_view path);

// The names of the files (mask 39) matching a pattern, lower-cased, at most kNameListSize, after the
// first `skip` in name order: taken before files are deleted or moved, so that no search walks a
// directory that changes under it. A caller with more files lists again, skipping those it left.
constexpr uint8_t kNameListSize = 64;
struct NameList {
  Text<12> names[kNameListSize];
  uint8_t count = 0;
};
void ListFiles(std::string_view pattern, NameList& list, uint16_t skip = 0);

// Calls act(name) for every file the pattern finds, however many: act deletes or moves the file, or
// leaves it, and returns whether it is still there. The walk lists again past the files left, which
// come first in name order, until a listing is not full.
template <typename Act>
void ForEachListedFile(std::string_view pattern, Act act) {
  static NameList list;
  uint16_t kept = 0;
  do {
    ListFiles(pattern, list, kept);
    for (uint8_t i = 0; i < list.count; ++i) {
      if (act(list.names[i].View())) ++kept;
    }
  } while (list.count == kNameListSize);
}
